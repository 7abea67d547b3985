/*
 * Drives the menu scene by switching panels on and off in answer to text commands. Main_menu and
 * Inapp_manager look the text up in their tables, and the step found changes the panels, asks for
 * ads through ads_allowed and, where wrapped by clicking, ends with the click sound. Grants behind
 * a pop-up give their goods, save, and close the pop-up through a delayed call that also guards
 * against a double tap. State from other scenes arrives in the static val and in the preferences,
 * which the first frame reads to choose what to show.
 */
#include "menus/Main_Menu_Manager.h"


#include "foundation/AdsManagerWrapper.h"
#include "foundation/PrefKeys.h"
#include "menus/Bike_Customization.h"
#include "menus/Coins.h"
#include "menus/Level_Unlock.h"
#include "foundation/SoundSetting.h"
#include "platform/Game.h"

namespace tf {

namespace {

// Skips an empty reference, so the commands can name any panel without testing whether the scene
// assigned it.
void show_object(const Ref<SceneObject>& o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

void Main_Menu_Manager::on_create() { Instance = this; }

// The pop-up closers are delayed calls, so a clock left stopped by an earlier scene would keep
// them from firing.
void Main_Menu_Manager::on_activate() { engine().time.set_time_scale(1.0f); }

// ---------------------------------------------------------------- entry and every frame

void Main_Menu_Manager::on_first_frame() {
    log::debug("Main_Menu_Manager: entry panel {}", val);
    // Only the chosen panel is switched on: the others keep what the scene gives them.
    if (val == 2) show_object(levelSelectionPanel, true);
    else if (val == 1) show_object(ModeSelection, true);
    else if (val == 0) show_object(mainPanel, true);
    top_banner();
    show_object(lodingPanel, false);
    apply_unlock_everything_rule();
    // Remove_Ads and Unlock_EveryThing store this flag, so a bought ad offer is hidden again on
    // each entry.
    if (prefs().get_int(keys::adsbuyed) == 1) show_object(unlockAds, false);
    // "nextlevel" (which nothing sets to 1 today) opens the level list once; "testing" is cleared.
    if (prefs().get_int(keys::nextlevel) == 1) {
        // Opens on top of the choice made from val, whose panel is not switched off here.
        show_object(levelSelectionPanel, true);
        prefs().set_int(keys::nextlevel, 0);
    }
    prefs().set_int(keys::testing, 0);
}

void Main_Menu_Manager::on_frame() {
    // The balance is read anew each frame, so a coin grant reaches the labels without having to
    // update them.
    const std::string coins = std::to_string(prefs().get_int(keys::TotalCoins));
    // The list holds pointers so that the loop works on the label members themselves instead of
    // copies of the references.
    for (const Ref<Text>* label : {&totalCoinText1, &totalCoinText2, &totalCoinText3})
        if (*label) (*label)->text = coins;
}

// ---------------------------------------------------------------- helpers

AdsManagerWrapper* Main_Menu_Manager::ads_allowed() {
    // Checked on each request, so ads stop as soon as removeads is stored. Null stands for both
    // removed ads and no ad service, which leaves callers one test.
    if (prefs().get_int(keys::removeads) != 0) return nullptr;
    return AdsManagerWrapper::Instance.get();
}

void Main_Menu_Manager::top_banner() {
    if (AdsManagerWrapper* ads = ads_allowed()) ads->ShowBanner(ad_position::top, AdSize::smart_banner);
}

void Main_Menu_Manager::apply_unlock_everything_rule() {
    // Both purchases are needed to retire the offer: with inapp at 1, bikes bought and levels not,
    // it still shows; with both bought it is hidden.
    bool all_taken = prefs().get_int(keys::bikebuyed) != 0 && prefs().get_int(keys::levelbuyed) != 0;
    show_object(unlockEveryThing, prefs().get_int(keys::inapp) == 1 && !all_taken);
}

void Main_Menu_Manager::click() {
    if (clickEffect) clickEffect->Play();
}

// ---------------------------------------------------------------- commands

namespace {
using M = Main_Menu_Manager;
// Most commands play the click sound after their steps.
CommandTable<M>::Step clicking(void (M::*steps)()) {
    // Captures the member pointer by value, because the step is kept in a static table long after
    // this call has returned.
    return [steps](M& m) {
        (m.*steps)();
        m.click();
    };
}
}  // namespace

// Main_menu's commands, compared exactly (case and spaces count).
const CommandTable<M>& Main_Menu_Manager::menu_commands() {
    // Built once, on the first call, and shared: each step gets the menu as an argument, so the
    // table holds no instance. Several names may share steps, as the two LSDB commands do.
    static const CommandTable<M> table{
        {"shop", clicking(&M::cmd_shop)},
        {"closeshop", clicking(&M::cmd_closeshop)},
        {"garage", clicking(&M::cmd_nothing)},
        {"LSDB", clicking(&M::cmd_banner_only)},
        {"LSDBclose", clicking(&M::cmd_banner_only)},
        {"bikeselection", clicking(&M::cmd_bikeselection)},
        {"backtomain", clicking(&M::cmd_backtomain)},
        {"levelselection", clicking(&M::cmd_levelselection)},
        {"backtolevelselection", clicking(&M::cmd_backtolevelselection)},
        {"loading", &M::cmd_loading},  // clicks within its steps
        {"setting", clicking(&M::cmd_setting)},
        {"closesetting", clicking(&M::cmd_closesetting)},
        {"exit", clicking(&M::cmd_exit)},
        {"yes", clicking(&M::cmd_yes)},
        {"no", clicking(&M::cmd_no)},
        {"rateus", clicking(&M::cmd_rateus)},
        {"moregames", clicking(&M::cmd_moregames)},
    };
    return table;
}

void Main_Menu_Manager::Main_menu(std::string s) { menu_commands().run(*this, s); }


void Main_Menu_Manager::cmd_shop() {
    top_banner();
    // The coin offer joins the shop only when inapp is 1; the shop panel opens either way.
    if (prefs().get_int(keys::inapp) == 1) show_object(unlockCoins, true);
    show_object(shopPanel, true);
}

void Main_Menu_Manager::cmd_closeshop() {
    top_banner();
    show_object(shopPanel, false);
}

void Main_Menu_Manager::cmd_banner_only() { top_banner(); }

void Main_Menu_Manager::cmd_bikeselection() {
    if (AdsManagerWrapper* ads = ads_allowed()) ads->ShowInterstitial();
    show_object(unlockBikes, true);
    show_object(mainPanel, false);
    show_object(bikeSelectionPanel, true);
}

void Main_Menu_Manager::cmd_backtomain() {
    top_banner();
    // Bikes or levels may have been bought since the menu was entered, so the rule is applied
    // again on the way back.
    apply_unlock_everything_rule();
    show_object(mainPanel, true);
    show_object(bikeSelectionPanel, false);
    show_object(bikeStage, false);
}

void Main_Menu_Manager::cmd_levelselection() {
    top_banner();
    if (prefs().get_int(keys::inapp) == 1 && prefs().get_int(keys::levelbuyed) == 0) show_object(unlockLevels, true);
    // Mode selection is what opens here; the level list itself follows from Classic_levels.
    show_object(ModeSelection, true);
    show_object(bikeSelectionPanel, false);
    show_object(bikeStage, false);
}

void Main_Menu_Manager::cmd_backtolevelselection() {
    if (prefs().get_int(keys::inapp) == 1 && prefs().get_int(keys::bikebuyed) == 0) show_object(unlockBikes, false);
    // The way back from the level list leads to the bike choice, which needs its stage and its
    // panel on together, as cmd_levelselection switched both off.
    show_object(bikeStage, true);
    show_object(levelSelectionPanel, false);
    show_object(bikeSelectionPanel, true);
}

void Main_Menu_Manager::cmd_loading() {
    // The delay counts game time, so the time scale must run first.
    engine().time.set_time_scale(1.0f);
    // Played before the panel and the load are set up; the table entry is not wrapped in clicking,
    // which would play the sound a second time.
    click();
    show_object(lodingPanel, true);
    // Leaves the loading panel on screen for 1.5 s of game time before StartGamplay asks for the
    // scene.
    call_later(&Main_Menu_Manager::StartGamplay, 1.5f);
    if (AdsManagerWrapper* ads = ads_allowed()) ads->ShowCpinterstitial();
}

void Main_Menu_Manager::cmd_setting() {
    top_banner();
    show_object(SettingPanel, true);
}

void Main_Menu_Manager::cmd_closesetting() {
    top_banner();
    show_object(SettingPanel, false);
}

void Main_Menu_Manager::cmd_exit() {
    if (AdsManagerWrapper* ads = ads_allowed()) {
        ads->ShowInterstitial();
        // The banner takes the large corner form while the exit question is open; cmd_no asks for
        // the top banner again.
        ads->ShowBanner(ad_position::bottom_right, AdSize::medium_rectangle);
    }
    show_object(exitPanel, true);
}

void Main_Menu_Manager::cmd_yes() { app_services().quit(); }

void Main_Menu_Manager::cmd_no() {
    top_banner();
    show_object(exitPanel, false);
}

void Main_Menu_Manager::cmd_rateus() { app_services().open_store_page("app"); }

void Main_Menu_Manager::cmd_moregames() { app_services().open_store_page("developer"); }

// Inapp_manager's commands (the offer pop-ups' close buttons); no click sound.
const CommandTable<M>& Main_Menu_Manager::inapp_commands() {
    // The coin and everything closers are also the targets of the grants' delayed calls, so
    // closing by button and closing after a grant do the same thing.
    static const CommandTable<M> table{
        {"closecoinspanel", &M::HidecoinsPanel},
        {"closelevelpanel", &M::cmd_closelevelpanel},
        {"closebikepanel", &M::cmd_closebikepanel},
        {"closeULE", &M::HideEverythingPanel},
    };
    return table;
}

void Main_Menu_Manager::Inapp_manager(std::string s) { inapp_commands().run(*this, s); }

// Asks the same tables that run the commands, so a command added there is recognised here without
// further work.
bool Main_Menu_Manager::has_menu_command(std::string_view s) { return menu_commands().has(s); }
bool Main_Menu_Manager::has_inapp_command(std::string_view s) { return inapp_commands().has(s); }

// ---------------------------------------------------------------- dedicated operations

void Main_Menu_Manager::StartGamplay() { engine().load_scene("Gameplay"); }

void Main_Menu_Manager::Classic_levels() {
    log::debug("Main_Menu_Manager: shooting levels");
    show_object(mainPanel, false);
    show_object(bikeSelectionPanel, false);
    show_object(bikeStage, false);
    show_object(levelSelectionPanel, true);
    click();
}

void Main_Menu_Manager::stunt_mode_level_selection() { engine().load_scene("LevelSelection_StuntMode"); }

void Main_Menu_Manager::Sound() {
    click();
    toggle_sound_setting();
}

void Main_Menu_Manager::Reward_set(int r) {
    prefs().set_int(keys::reward, r);
    // The label is filled from the stored value and not from r, so it shows what later readers of
    // the key will get.
    if (rewartText) rewartText->text = std::to_string(prefs().get_int(keys::reward));
}

void Main_Menu_Manager::Set_level_name(std::string s) {
    prefs().set_string(keys::levelname, s);
    if (levelNameText) levelNameText->text = prefs().get_string(keys::levelname);
}

void Main_Menu_Manager::UpdateSelectionImages(int) {}

// ---------------------------------------------------------------- the shooting-level choice

void Main_Menu_Manager::Level_selection(int i) {
    // Stored before the highlight, which reads the choice back from this key; with no level panel
    // assigned, the choice is still recorded and the click still plays.
    prefs().set_int(keys::level, i);
    if (Level_Unlock* lu = Level_unlock.get()) {
        // Clears the material on the whole list first, including the mark Level_Unlock sets on its
        // first frame, so the new choice is the only one highlighted.
        for (const Ref<Button>& b : lu->levelUnlock)
            if (Image* img = Level_Unlock::image_of(b)) img->material = nullptr;
        // A choice outside the list highlights nothing.
        if (Image* img = Level_Unlock::image_of(lu->button_at(prefs().get_int(keys::level))))
            img->material = UiShinnerMaterial;
    }
    click();
}

// ---------------------------------------------------------------- offer grants

// A grant whose closer is still pending has just been given: a second tap on the same accept
// button before the pop-up closes must not give it again.
void Main_Menu_Manager::Shop(int p) {
    int balance = add_coins(p);
    prefs().save();
    log::debug("buy coins {}", balance);
    click();
}

void Main_Menu_Manager::shop_AllCoins() {
    // The closer scheduled below runs after 0.2 s. A second tap at 0.1 s finds it pending and
    // returns before another 30000 coins are added; once it has run, the grant can be given again.
    if (is_call_pending(&Main_Menu_Manager::HidecoinsPanel)) return;
    int balance = add_coins(30000);
    prefs().save();
    log::debug("buy coins {}", balance);
    click();
    call_later(&Main_Menu_Manager::HidecoinsPanel, 0.2f);
}

void Main_Menu_Manager::Remove_Ads() {
    if (is_call_pending(&Main_Menu_Manager::HideadsPanel)) return;
    // Two flags with separate readers: ads_allowed tests removeads, and the first frame tests
    // adsbuyed to hide the offer. Setting one alone would leave either the ads or the pop-up in
    // place.
    prefs().set_int(keys::removeads, 1);
    prefs().set_int(keys::adsbuyed, 1);
    prefs().save();
    // Goes to the service directly, because ads_allowed returns null from the moment removeads is
    // set and the banner on screen would stay.
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->HideBanner();
    call_later(&Main_Menu_Manager::HideadsPanel, 0.2f);
}

void Main_Menu_Manager::Unlock_EveryThing() {
    // Guards the whole bundle, so a second tap within the 0.2 s adds no further 1500 coins.
    if (is_call_pending(&Main_Menu_Manager::HideEverythingPanel)) return;
    prefs().set_int(keys::removeads, 1);
    prefs().set_int(keys::adsbuyed, 1);
    int balance = add_coins(1500);
    log::debug("buy coins {}", balance);
    click();
    // Ad removal is part of this bundle, so its separate offer is closed along with it.
    show_object(unlockAds, false);
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->HideBanner();
    // A missing garage or level panel is logged and passed over; the remaining parts of the bundle
    // are still granted.
    if (Bike_Customization* bc = BC.get()) bc->Unlock_Bikes();
    else log::error("Main_Menu_Manager.BC: no garage, the bikes of unlock everything are not granted");
    // Unlock_Levels stores the full level count and levelbuyed, one of the two flags that retire
    // the everything offer. It is reached through LU, a separate reference from the Level_unlock
    // used for highlighting, so the scene has to assign both.
    if (Level_Unlock* lu = LU.get()) lu->Unlock_Levels();
    else log::error("Main_Menu_Manager.LU: no level panel, the levels of unlock everything are not granted");
    // The stunt list takes its locks from this key: at 29, levels 0 to 29 pass its test, and
    // replaying a lower one keeps the value.
    prefs().set_int(keys::StuntLevel, 29);
    // Comes after the last write, so the ad flags, the coins and the stunt level are covered by
    // one save.
    prefs().save();
    call_later(&Main_Menu_Manager::HideEverythingPanel, 0.2f);
}

void Main_Menu_Manager::HidecoinsPanel() { show_object(unlockCoins, false); }
void Main_Menu_Manager::HideadsPanel() { show_object(unlockAds, false); }
void Main_Menu_Manager::HideEverythingPanel() { show_object(unlockEveryThing, false); }
void Main_Menu_Manager::cmd_closelevelpanel() { show_object(unlockLevels, false); }
void Main_Menu_Manager::cmd_closebikepanel() {
    show_object(unlockBikes, false);
    // cmd_bikeselection opens the bike pop-up without switching the stage on, so closing the
    // pop-up is what brings the stage into view.
    show_object(bikeStage, true);
}

// The three delayed closers are registered as operations too, so scene actions can call them by
// name as well as the timers.
TF_COMPONENT(Main_Menu_Manager) {
    TF_FIELD(mainPanel);
    TF_FIELD(ModeSelection);
    TF_FIELD(bikeSelectionPanel);
    TF_FIELD(bikeStage);
    TF_FIELD(levelSelectionPanel);
    TF_FIELD(SettingPanel);
    TF_FIELD(shopPanel);
    TF_FIELD(lodingPanel);
    TF_FIELD(exitPanel);
    TF_FIELD(unlockEveryThing);
    TF_FIELD(unlockBikes);
    TF_FIELD(unlockLevels);
    TF_FIELD(unlockAds);
    TF_FIELD(unlockCoins);
    TF_FIELD(totalCoinText1);
    TF_FIELD(totalCoinText2);
    TF_FIELD(totalCoinText3);
    TF_FIELD(rewartText);
    TF_FIELD(levelNameText);
    TF_FIELD(clickEffect);
    TF_FIELD(BC);
    TF_FIELD(LU);
    TF_FIELD(Level_unlock);
    TF_FIELD(UiShinnerMaterial);
    TF_OP(Main_menu);
    TF_OP(Inapp_manager);
    TF_OP(StartGamplay);
    TF_OP(Classic_levels);
    TF_OP(stunt_mode_level_selection);
    TF_OP(Sound);
    TF_OP(Reward_set);
    TF_OP(Set_level_name);
    TF_OP(UpdateSelectionImages);
    TF_OP(Level_selection);
    TF_OP(Shop);
    TF_OP(shop_AllCoins);
    TF_OP(Remove_Ads);
    TF_OP(Unlock_EveryThing);
    TF_OP(HidecoinsPanel);
    TF_OP(HideadsPanel);
    TF_OP(HideEverythingPanel);
}

}  // namespace tf

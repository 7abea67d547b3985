#pragma once
// The main menu of the menu scene: opens the panel that `val` picks on entry (0 main panel, 1 mode
// selection, 2 shooting-level selection; level scenes write it just before returning), runs the
// panels' commands, keeps the coin labels, toggles the sound, starts the shooting level behind the
// loading panel, records the shooting-level choice and grants the offers.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Game.h"

namespace tf {

class Text;
class AudioSource;
class Material;
class Bike_Customization;
class Level_Unlock;
class AdsManagerWrapper;

class Main_Menu_Manager : public Component {
public:
    TF_STATIC(Main_Menu_Manager, int, val, 0);
    TF_STATIC(Main_Menu_Manager, Ref<Main_Menu_Manager>, Instance);

    // Panels and offer pop-ups.
    Ref<SceneObject> mainPanel, ModeSelection, bikeSelectionPanel, bikeStage, levelSelectionPanel, SettingPanel,
        shopPanel, lodingPanel, exitPanel;
    Ref<SceneObject> unlockEveryThing, unlockBikes, unlockLevels, unlockAds, unlockCoins;

    // Labels and sound.
    Ref<Text> totalCoinText1, totalCoinText2, totalCoinText3, rewartText, levelNameText;
    Ref<AudioSource> clickEffect;

    // What the level choice and the offer grants work on.
    Ref<Bike_Customization> BC;
    Ref<Level_Unlock> LU, Level_unlock;
    std::shared_ptr<Material> UiShinnerMaterial;

    void on_create() override;
    void on_activate() override;
    void on_first_frame() override;
    void on_frame() override;

    void Main_menu(std::string s);
    void Inapp_manager(std::string s);
    void StartGamplay();
    void Classic_levels();
    void stunt_mode_level_selection();
    void Sound();
    void Reward_set(int r);
    void Set_level_name(std::string s);
    void UpdateSelectionImages(int val);

    // The shooting-level choice.
    void Level_selection(int i);

    // Offer grants and their delayed closers.
    void Shop(int p);
    void shop_AllCoins();
    void Remove_Ads();
    void Unlock_EveryThing();
    void HidecoinsPanel();
    void HideadsPanel();
    void HideEverythingPanel();

    // The click sound; the garage and the level panel play it too.
    void click();

    // Whether a text is one of Main_menu's or Inapp_manager's commands (matched exactly).
    static bool has_menu_command(std::string_view s);
    static bool has_inapp_command(std::string_view s);

private:
    // The ad rule: the ad service, when it exists and ads have not been removed.
    static AdsManagerWrapper* ads_allowed();
    void top_banner();
    void apply_unlock_everything_rule();

    // The steps of each command, which the command tables name.
    void cmd_shop();
    void cmd_closeshop();
    void cmd_banner_only();
    void cmd_nothing() {}
    void cmd_bikeselection();
    void cmd_backtomain();
    void cmd_levelselection();
    void cmd_backtolevelselection();
    void cmd_loading();
    void cmd_setting();
    void cmd_closesetting();
    void cmd_exit();
    void cmd_yes();
    void cmd_no();
    void cmd_rateus();
    void cmd_moregames();
    void cmd_closelevelpanel();
    void cmd_closebikepanel();
    static const CommandTable<Main_Menu_Manager>& menu_commands();
    static const CommandTable<Main_Menu_Manager>& inapp_commands();
};

}  // namespace tf

/*
 * Runs the garage: browsing, buying and painting bikes by swapping the texture of three materials.
 * index is the bike on display and chosen_ the last owned one shown; the materials wear index
 * while the garage is active and chosen_ once it is left. Ownership is kept in bikebuyed during
 * play and in numbered preferences between runs, and on_first_frame merges the two. The browse and
 * buy methods change index or ownership, and on_frame derives the buttons and the price colour
 * from them.
 */
#include "menus/Bike_Customization.h"

#include <algorithm>
#include <limits>

#include "foundation/PrefKeys.h"
#include "menus/Coins.h"
#include "menus/Main_Menu_Manager.h"
#include "platform/Game.h"

namespace tf {

namespace {
const glm::vec4 pure_red{1.0f, 0.0f, 0.0f, 1.0f};

// Skips references that are empty, so callers need no null checks of their own.
template <class G>
void show(const Ref<G>& g, bool on) {
    if (g) g->object().set_active(on);
}

void click() {
    if (Main_Menu_Manager* mm = Main_Menu_Manager::Instance.get()) mm->click();
}

// Steps past either end wrap round, whatever the browse button's step.
int wrap(int k, int n) { return n <= 0 ? 0 : ((k % n) + n) % n; }
}  // namespace

void Bike_Customization::on_create() { Instance = this; }

// Bike 0 counts as owned whatever its flag says; an index outside bikebuyed is simply not owned.
bool Bike_Customization::owned(int k) const {
    return k == 0 || (k > 0 && k < static_cast<int>(bikebuyed.size()) && bikebuyed[static_cast<std::size_t>(k)]);
}

void Bike_Customization::set_owned(int k) {
    if (k >= 0 && k < static_cast<int>(bikebuyed.size())) bikebuyed[static_cast<std::size_t>(k)] = true;
}

void Bike_Customization::paint(int k) {
    if (k < 0 || k >= bike_count()) return;
    const std::shared_ptr<Texture>& t = bikeTexture[static_cast<std::size_t>(k)];
    for (const std::shared_ptr<Material>* m : {&bikeBlack, &bikeRef, &bikeBody})
        if (*m) (*m)->set_texture("_BaseMap", t);
}

void Bike_Customization::on_first_frame() {
    if (bikebuyed.size() != bikeTexture.size() || NamesText.size() != bikeTexture.size())
        log::error("Bike_Customization on '{}': {} textures, {} owned flags and {} names; bikes without all three "
                   "count as not owned and unnamed",
                   object().name, bikeTexture.size(), bikebuyed.size(), NamesText.size());
    // Later code relies on one flag per texture: missing flags become false, surplus ones are
    // dropped.
    bikebuyed.resize(bikeTexture.size(), false);
    index = prefs().get_int(keys::bikechange);
    if (index < 0 || index >= bike_count()) {
        // With no textures even 0 fails the range check, so that case resets without a warning.
        if (index != 0) log::warn("Bike_Customization: stored bike {} is not in the garage; bike 0 is shown", index);
        index = 0;
    }
    // Stored flags only add ownership: a bike marked as owned in the scene stays owned when its
    // key is missing or 0.
    for (int k = 0; k < static_cast<int>(bikebuyed.size()); ++k)
        if (prefs().get_int(keys::numbered(keys::bikeunlock, k)) == 1) bikebuyed[static_cast<std::size_t>(k)] = true;
    // Must follow the merge above, or a stored bike whose ownership is known only from the
    // preferences would fall back to bike 0.
    chosen_ = owned(index) ? index : 0;
    paint(index);
    if (moneyText) moneyText->text = "0";
    // The garage opens on the stored bike, so its label names that bike, not the scene's first.
    show_name();
    log::debug("Bike_Customization: level {}", prefs().get_int(keys::level));
    // Until this is set, index and chosen_ do not yet reflect the preferences, so activation and
    // deactivation leave the paint alone.
    garage_started_ = true;
}

void Bike_Customization::on_activate() {
    // Back in the garage: the bike on display wears its own paint again.
    if (garage_started_) paint(index);
}

// A bike that was only looked at must not keep its paint on the materials: browsing from owned
// bike 2 to unowned bike 3 and leaving repaints them with texture 2.
void Bike_Customization::on_deactivate() {
    if (garage_started_) paint(chosen_);
}

void Bike_Customization::show_usable() {
    show(playButton, true);
    show(buyButton, false);
    show(sadEmoji, false);
    if (moneyText) moneyText->colour = goldColor;
}

void Bike_Customization::on_frame() {
    object().rotate(glm::vec3(0.0f, static_cast<float>(rotatespeed) * engine().time.dt, 0.0f));
    if (index == 0) {
        chosen_ = 0;
        show_usable();
        return;
    }
    if (owned(index)) {
        show_usable();
        chosen_ = index;
        // Written only when it changes: the purchase itself already stored the ownership.
        const std::string key = keys::numbered(keys::bikeunlock, index);
        if (prefs().get_int(keys::bikechange) != index) prefs().set_int(keys::bikechange, index);
        if (prefs().get_int(key) != 1) prefs().set_int(key, 1);
        return;
    }
    show(buyButton, true);
    show(playButton, false);
    // The cost grows with the index: at a price of 500, bike 3 costs 1500, and exactly 1500 coins
    // are enough. The product is taken in long long so that a large price cannot overflow int.
    bool affordable = prefs().get_int(keys::TotalCoins) >= static_cast<long long>(index) * price;
    if (buyButton) buyButton->interactable = affordable;
    show(buyText, affordable);
    show(sadEmoji, !affordable);
    if (moneyText) moneyText->colour = affordable ? goldColor : pure_red;
}

void Bike_Customization::show_name() {
    if (CurrentnameText && index >= 0 && index < static_cast<int>(NamesText.size()))
        CurrentnameText->text = NamesText[static_cast<std::size_t>(index)];
}

void Bike_Customization::show_bike() {
    paint(index);
    // Passing an unowned bike keeps the previous chosen_, which is what on_deactivate paints.
    if (owned(index)) chosen_ = index;
    show_name();
    if (moneyText) moneyText->text = owned(index) ? "0" : std::to_string(static_cast<long long>(index) * price);
}

void Bike_Customization::Next_bike(int i) {
    click();
    // From the last bike any step leads to bike 0. Earlier a step may overshoot and wraps: with 5
    // bikes, index 3 and step 2 give wrap(5, 5) = 0.
    index = index < bike_count() - 1 ? wrap(index + i, bike_count()) : 0;
    show_bike();
}

void Bike_Customization::previous_bike(int i) {
    click();
    if (index <= 0) {
        index = bike_count() > 0 ? bike_count() - 1 : 0;
        log::debug("Bike_Customization: back to the last bike");
    } else {
        // Going below 0 wraps to the end: with 5 bikes, index 1 and step 2 give wrap(-1, 5) = 4.
        // The first bike is handled above and goes to the last one whatever the step.
        index = wrap(index - i, bike_count());
    }
    show_bike();
}

void Bike_Customization::bike_Buy() {
    click();
    if (!owned(index)) {
        long long cost = static_cast<long long>(price) * index;
        // The cost is clamped to 0 through the largest int before it is narrowed and negated, so a
        // negative price adds no coins and a huge one cannot overflow. Bike 3 at a price of 500
        // passes -1500.
        add_coins(-static_cast<int>(std::clamp<long long>(cost, 0, std::numeric_limits<int>::max())));
        if (moneyText) moneyText->text = "0";
    }
    show(playButton, true);
    show(buyButton, false);
    // Has to come after the charge, which is skipped for a bike that is already owned.
    set_owned(index);
    // Stored at once, so leaving the garage in the purchase frame cannot lose the bike.
    if (index > 0 && index < bike_count()) {
        prefs().set_int(keys::numbered(keys::bikeunlock, index), 1);
        prefs().set_int(keys::bikechange, index);
        chosen_ = index;
    }
    prefs().save();
}

void Bike_Customization::functions() {
    // Reads the bare key, which is separate from the numbered ones such as bikeunlock3.
    if (prefs().get_int(keys::bikeunlock) == 1) {
        show(playButton, true);
        show(buyButton, false);
    }
}

void Bike_Customization::Unlock_Bikes() {
    // A second tap before the pop-up closes grants nothing more.
    if (is_call_pending(&Bike_Customization::HidebikePanel)) return;
    prefs().set_int(keys::bikebuyed, 1);
    // This can run before on_first_frame has matched the flags to the textures; without the resize
    // the loop could write past the end.
    bikebuyed.resize(bikeTexture.size(), false);
    for (int k = 0; k < bike_count(); ++k) {
        prefs().set_int(keys::numbered(keys::bikeunlock, k), 1);
        bikebuyed[static_cast<std::size_t>(k)] = true;
    }
    prefs().save();
    call_later(&Bike_Customization::HidebikePanel, 0.2f);
}

// Ownership is already saved when this delayed call runs, so a missing menu manager costs only the
// switch from pop-up to bike stage.
void Bike_Customization::HidebikePanel() {
    Main_Menu_Manager* mm = Main_Menu_Manager::Instance.get();
    if (!mm) return;
    if (mm->unlockBikes) mm->unlockBikes->set_active(false);
    if (mm->bikeStage) mm->bikeStage->set_active(true);
}

TF_COMPONENT(Bike_Customization) {
    TF_FIELD(bikeBlack);
    TF_FIELD(bikeRef);
    TF_FIELD(bikeBody);
    TF_FIELD(bikeTexture);
    TF_FIELD(bikebuyed);
    TF_FIELD(NamesText);
    TF_FIELD(price);
    // A value set in the scene gives way to the stored bikechange on the first frame.
    TF_FIELD(index);
    TF_FIELD(playButton);
    TF_FIELD(buyButton);
    TF_FIELD(buyText);
    TF_FIELD(moneyText);
    TF_FIELD(CurrentnameText);
    TF_FIELD(sadEmoji);
    TF_FIELD(goldColor);
    TF_FIELD(rotatespeed);
    TF_OP(Next_bike);
    TF_OP(previous_bike);
    TF_OP(bike_Buy);
    TF_OP(functions);
    TF_OP(Unlock_Bikes);
    TF_OP(HidebikePanel);
}

}  // namespace tf

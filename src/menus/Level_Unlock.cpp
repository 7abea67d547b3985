/*
 * Keeps the level buttons in step with one stored count, keys::levelUnlock: buttons with an index
 * below it are made usable. The first frame opens them and marks the level stored as chosen; a
 * rewarded video raises the count by one through Reward, and Unlock_Levels sets it to the length
 * of the list. Both save the count before they repaint the buttons. Video offers are looked up by
 * the count itself, so the one shown belongs to the first level still closed.
 */
#include "menus/Level_Unlock.h"

#include "foundation/AdsManagerWrapper.h"
#include "foundation/PrefKeys.h"
#include "menus/Main_Menu_Manager.h"
#include "platform/Game.h"

namespace tf {

namespace {
// A fresh install counts two open levels wherever a count is needed.
constexpr int default_open_levels = 2;

// Takes a signed index and gives null for one that is negative or too large, so stored counts can
// be passed in unchecked and callers test only the pointer.
template <class T>
T* element(const std::vector<Ref<T>>& list, int k) {
    if (k < 0 || k >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(k)].get();
}
}  // namespace

void Level_Unlock::on_create() { Instance = this; }

Ref<Button> Level_Unlock::button_at(int k) const { return Ref<Button>(element(levelUnlock, k)); }

Image* Level_Unlock::image_of(const Ref<Button>& b) {
    return b ? b->object().get_component<Image>() : nullptr;
}

bool Level_Unlock::video_available() const {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    return ads && ads->IsRewardedVideoAvailable();
}

// With a count of 2, levels 0 and 1 are open and the offer at index 2 appears; a count past the
// end of VideoButtons shows nothing.
void Level_Unlock::show_video_offer() {
    int next = prefs().get_int(keys::levelUnlock, default_open_levels);
    if (SceneObject* offer = element(VideoButtons, next)) offer->set_active(true);
}

SceneObject* Level_Unlock::open(Button& b, const glm::vec4& colour) {
    b.interactable = true;
    SceneObject* mark = b.object().child(1);
    if (mark)
        if (Image* img = mark->get_component<Image>()) img->colour = colour;
    return mark;
}

void Level_Unlock::on_first_frame() {
    // Stored counts past the list (or below it) touch no button.
    for (int k = 0; k < prefs().get_int(keys::levelUnlock) && k < static_cast<int>(levelUnlock.size()); ++k) {
        Button* b = element(levelUnlock, k);
        if (!b) continue;
        if (SceneObject* mark = open(*b, color)) log::debug("Level_Unlock: open {}", mark->name);
    }
    // A stored level outside the list gives an empty button and then a null image, so nothing is
    // marked.
    if (Image* img = image_of(button_at(prefs().get_int(keys::level)))) img->material = LastUnlockedLevelShiner;
    if (video_available()) show_video_offer();
}

void Level_Unlock::UnlockNextLevel() {
    if (video_available()) {
        // The video's reward can arrive after this panel is gone.
        Ref<Level_Unlock> self(this);
        AdsManagerWrapper::Instance->ShowRewardedVideo([self] {
            if (self) self->Reward();
        });
    } else if (VideoNotAvailablePanel) {
        VideoNotAvailablePanel->set_active(true);
    }
    start_sequence(availability_watcher());
}

// Checks 3 s after the start and then every 5 s, the 2 s after one check plus the 3 s before the
// next, so at 3, 8 and 13 s.
Sequence Level_Unlock::availability_watcher() {
    for (;;) {
        co_await wait(3.0);
        if (video_available()) {
            show_video_offer();
            log::debug("Level_Unlock: video offer for level {}", prefs().get_int(keys::levelUnlock, default_open_levels));
        }
        co_await wait(2.0);
    }
}

void Level_Unlock::Reward() {
    // With nothing stored, the default 2 becomes 3 and buttons 0 to 2 end up open.
    int count = prefs().get_int(keys::levelUnlock, default_open_levels) + 1;
    prefs().set_int(keys::levelUnlock, count);
    // A level earned by a video must survive the app being killed right after.
    prefs().save();
    log::debug("Level_Unlock: {} levels open", count);
    // A level opened here looks open at once, as the panel's start would show it, not still locked.
    for (int k = 0; k < count && k < static_cast<int>(levelUnlock.size()); ++k) {
        if (Button* b = element(levelUnlock, k)) open(*b, color);
        // Levels below the new count need no video any more; the offer for the next level is left
        // to show_video_offer.
        if (SceneObject* offer = element(VideoButtons, k)) offer->set_active(false);
    }
    if (Main_Menu_Manager* mm = Main_Menu_Manager::Instance.get()) mm->UpdateSelectionImages(prefs().get_int(keys::level, 1));
}

void Level_Unlock::Unlock_Levels() {
    // A second tap before the pop-up closes grants nothing more.
    if (is_call_pending(&Level_Unlock::HidelevelPanel)) return;
    int count = static_cast<int>(levelUnlock.size());
    prefs().set_int(keys::levelUnlock, count);
    // The menu tests this flag before showing the all-levels pop-up again.
    prefs().set_int(keys::levelbuyed, 1);
    prefs().save();
    for (int k = 0; k < count; ++k)
        if (Button* b = element(levelUnlock, k)) open(*b, color);
    // This pending call is what the test at the top looks for, so it closes the pop-up and blocks
    // a repeated grant in the meantime.
    call_later(&Level_Unlock::HidelevelPanel, 0.2f);
}

void Level_Unlock::HidelevelPanel() {
    if (Main_Menu_Manager* mm = Main_Menu_Manager::Instance.get())
        if (mm->unlockLevels) mm->unlockLevels->set_active(false);
}

TF_COMPONENT(Level_Unlock) {
    TF_FIELD(levelUnlock);
    TF_FIELD(VideoButtons);
    TF_FIELD(VideoNotAvailablePanel);
    TF_FIELD(color);
    TF_FIELD(LastUnlockedLevelShiner);
    TF_OP(UnlockNextLevel);
    TF_OP(Reward);
    TF_OP(Unlock_Levels);
    TF_OP(HidelevelPanel);
}

}  // namespace tf

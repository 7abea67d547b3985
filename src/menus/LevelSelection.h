#pragma once
// The stunt level selection: switches the game into the stunt mode, shows a banner and, until it
// has been taken, an offer pop-up, lets the player pick a level and starts it or returns to the
// menu. `selected_level` is the stunt level chosen in the current visit.
#include <memory>
#include <string>
#include <vector>

#include "platform/Game.h"

namespace tf {

class InappPopUps;
class Image;
class Texture;
class AudioSource;
class AudioManager;

class LevelSelection : public Component {
public:
    TF_STATIC(LevelSelection, int, selected_level, 0);

    Ref<InappPopUps> inapp_offer;
    std::vector<Ref<SceneObject>> levels;  // level buttons, by level number from 0
    std::vector<Ref<SceneObject>> panels;  // 0 the normal state, 1 the locked-level notice
    std::vector<Ref<Image>> backGroundImages;
    std::shared_ptr<Texture> StuntModeBg;
    Ref<AudioSource> sound_source, music_source;
    Ref<AudioManager> audioManager;
    Ref<SceneObject> playBtn;
    Ref<SceneObject> myNewLoading;

    void on_first_frame() override;

    void selectedLevel(int val);
    void levelLocked();
    void btnEvent(std::string name);
    void RemoveAdsOffer();

    // Whether the player has chosen a level in this visit of the screen: the frontier button's
    // delayed default must not replace that choice.
    bool chosen_on_this_visit() const { return chosen_; }

private:
    void show_panel(std::size_t index);
    void click();
    void ok_command();
    void select_command();
    void exit_command();
    bool chosen_ = false;
};

}  // namespace tf

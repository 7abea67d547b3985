#pragma once
// The controller of the two level scenes ("Gameplay" and "Stunt mod"): picks the level to play,
// dresses its environment, shows the level box, keeps the elapsed-time label and dispatches the
// level's commands (pause, resume, retry, next, complete, fail, home, ...).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Game.h"

namespace tf {

class Text;
class AudioSource;
class Material;
class Texture;

class Game_controller : public Component {
public:
    TF_STATIC(Game_controller, Ref<Game_controller>, instance);

    // Level selection.
    std::vector<Ref<SceneObject>> Levels;
    std::vector<Ref<SceneObject>> leveels_track;
    // The level being played: the saved one, held to the list (see playable_level). Everything
    // of this level's start reads it rather than the saved key, which may lie past the list.
    int level = 0;

    // Panels and objects.
    Ref<SceneObject> gamePlayManue, startPanel, pauseManue, settingManue, completeManue, failManue;
    Ref<SceneObject> victoryStage, MapCamera, currentLevelBox, Player, playerSounds;
    // The completion panel's "next" button: hidden on the last level, which has no next one.
    Ref<SceneObject> nextButton;

    // Labels and audio.
    Ref<Text> timertext, TotalCoins, CurrentLevelText;
    Ref<AudioSource> clickEffect, CoinManagerAudioSource;

    // Environment.
    Ref<SceneObject> snowEffect, playerSnow, rainVfx, playerRainVfx;
    std::shared_ptr<Material> rockMaterial, treeMaterial, bushesMaterial, groundMaterial;
    std::shared_ptr<Texture> rocTexture1, rocTexture2, rocTexture3;
    std::shared_ptr<Texture> treeTexture1, treeTexture2, treeTexture3;
    std::shared_ptr<Texture> bushesTexture1, bushesTexture2, bushesTexture3;
    std::shared_ptr<Texture> groundTexture1, groundTexture2, groundTexture3;
    glm::vec4 fogColor1{1.0f}, fogColor2{1.0f}, fogColor3{1.0f}, fogColor4{1.0f};
    std::shared_ptr<Material> skyBox1, skyBox2, skyBox3, skyBox4;

    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;

    void Main_Manue(std::string s);
    static const CommandTable<Game_controller>& commands();
    void Sound();
    void Timer_For_Shooting_mode();
    void Timer_For_Shooting_mode_reset();

    // The elapsed-time text for e seconds: minutes, ":", seconds with two decimals ("1:5.50").
    static std::string elapsed_label(double e);
    // The stunt track element of a stunt level, or -1 above the table.
    static int stunt_track(int stunt_level);
    // The index of `Levels` a saved level plays: past the end of the list, the last level; below
    // 0, the first.
    int playable_level(int saved) const;
    // A result panel is up: the level has had its one result, and further "complete" or "fail"
    // commands are ignored (they would show both panels and book the coins twice).
    bool result_shown() const;

private:
    // The commands of Main_Manue, one member each.
    void pause_command();
    void resume_command();
    void setting_command();
    void closesetting_command();
    void home_command();
    void level_selection_simple_command();
    void level_selection_stunt_command();
    void retry_command();
    void retry_stunt_command();
    void next_command();
    void next_stunt_command();
    void collect_command();
    void complete_command();
    void fail_command();
    void exit_command();
    // What a ride does while the player is away, and the first steps of "pause".
    void freeze_ride();
    void focus_changed(bool focused);

    void start_stunt_branch();
    void start_shooting_branch();
    void dress_environment(int lvl);
    void apply_texture_set(int set, bool through_base_map);
    void click();
    void top_banner();
    void corner_rectangle();
    void show_interstitial();
    void set_active(const Ref<SceneObject>& o, bool on);
    Sequence level_box();

    double starttime = 0.0;
};

}  // namespace tf

#pragma once
// Small general-purpose components for scene data: loading a scene from a button, switching an
// object on and off from actions, and running bound actions once after a delay.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Static.h"
#include "platform/ui/ActionList.h"

namespace tf {

// Loads scenes for buttons: Load("Gameplay"). With `autoLoad` set, loads that scene `delay`
// seconds of game time after its first frame.
class SceneSwitcher : public Component {
public:
    std::string autoLoad;
    float delay = 0.0f;

    void on_first_frame() override;
    void Load(std::string scene);
    void LoadAuto();
    void Quit();
};

// Shows and hides its own object (actions can target objects that are switched off).
class ObjectToggle : public Component {
public:
    void Show();
    void Hide();
    void Toggle();
};

// Runs its actions when a key goes down while it is active (Escape pausing a level, the phone's
// back button). One press runs one binding: of the active bindings of that key, the one with the
// highest `priority` (the topmost panel; the first in the scene among equals). A binding switched on
// by another's actions in the same frame does not also take it. While a full-screen ad is on screen
// no binding runs.
class KeyBinding : public Component {
public:
    std::string key;
    int priority = 0;
    ActionList actions;

    void on_frame() override;
    void on_late_frame() override;

private:
    // The bindings that won this frame's presses, one per key; each runs its actions in its late
    // call, once every binding has had its say.
    TF_STATIC(KeyBinding, std::vector<Ref<KeyBinding>>, chosen);
    TF_STATIC(KeyBinding, std::uint64_t, chosen_frame, 0);
};

// Shows a stored setting on a Text of its own object, every frame: `when_equal` while the
// preference `key` holds `value`, `otherwise` else (a toggle's caption telling whether sound is on).
class PreferenceLabel : public Component {
public:
    std::string key;
    int value = 1;
    std::string whenEqual;
    std::string otherwise;

    void on_activate() override { on_frame(); }  // right from the frame it shows
    void on_frame() override;
};

// Switches its own object off once it has been on screen for `seconds` of game time (a hint that
// has said its piece). Time while the object is hidden (a pause, a cut-scene) does not count.
class HideAfter : public Component {
public:
    float seconds = 8.0f;

    void on_frame() override;

private:
    float shown_ = 0.0f;
};

// Runs its actions once, `delay` seconds after its first frame (game time, or real time).
class TimedActions : public Component {
public:
    float delay = 0.0f;
    bool realTime = false;
    ActionList actions;

    void on_first_frame() override;
    void Run();

private:
    Sequence run_later();
};

}  // namespace tf

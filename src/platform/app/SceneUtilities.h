#pragma once
// Small general-purpose components for scene data: loading a scene from a button, switching an
// object on and off from actions, and running bound actions once after a delay.
#include <cstdint>
#include <string>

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
// back button). One press runs one binding: a binding switched on by another's actions in the same
// frame does not also take it. While a full-screen ad is on screen no binding runs.
class KeyBinding : public Component {
public:
    std::string key;
    ActionList actions;

    void on_frame() override;

private:
    // The key press already taken this frame, by any binding.
    TF_STATIC(KeyBinding, std::uint64_t, handled_frame, 0);
    TF_STATIC(KeyBinding, std::string, handled_key);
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

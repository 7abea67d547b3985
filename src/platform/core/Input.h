#pragma once
// Keyboard, pointer and gamepad state for one frame. The window (or the scenario runner) feeds raw
// state in with set_key/set_pointer...; the engine calls begin_frame at the start of each frame,
// which turns the raw state into this frame's held / went-down / went-up answers.
// Presses and releases are latched, not sampled: a key tapped between two frames is held for the
// next frame and up in the one after, so a quick tap is always one down and one up. Changes that
// come faster than frames are played out one per frame, in order.
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <glm/glm.hpp>

namespace tf {

class Input {
public:
    // Keys by lowercase name: "a".."z", "0".."9", "space", "escape", "return", "left", "right",
    // "up", "down", "lshift", "f1".. etc.
    void set_key(std::string_view key, bool down);
    bool key(std::string_view key) const;        // held
    bool key_down(std::string_view key) const;   // went down this frame
    bool key_up(std::string_view key) const;     // went up this frame

    // Gamepad buttons ("a", "b", "x", "y", "start", "back", "lb", "rb", "dpad_left"...) and axes
    // ("left_x", "left_y", "right_x", "right_y", "trigger_left", "trigger_right"), -1..1.
    void set_button(std::string_view button, bool down);
    bool button(std::string_view button) const;
    bool button_down(std::string_view button) const;
    void set_axis(std::string_view axis, float value);
    float axis(std::string_view axis) const;

    // Pointer (mouse or first touch), in window pixels with the origin at the top left.
    void set_pointer(glm::vec2 position, bool down);
    glm::vec2 pointer_position() const { return pointer_; }
    bool pointer_held() const { return pointer_now_; }
    bool pointer_went_down() const { return pointer_now_ && !pointer_before_; }
    bool pointer_went_up() const { return !pointer_now_ && pointer_before_; }
    // False until a pointer position has been fed (headless runs have none), or after the window
    // reports the pointer left it: UI hover calls only follow a pointer that is there.
    bool pointer_present() const { return pointer_present_; }
    void set_pointer_present(bool present) { pointer_present_ = present; }

    void begin_frame();
    void clear();

private:
    // The changes of one set of switches (keys, or buttons) not yet seen by a frame.
    struct Latch {
        std::unordered_set<std::string> held, before;
        std::unordered_map<std::string, std::deque<bool>> pending;
        void set(std::string_view name, bool down);
        void advance();
    };
    Latch keys_, buttons_;
    std::unordered_map<std::string, float> axes_;
    glm::vec2 pointer_{0.0f};
    bool pointer_now_ = false, pointer_before_ = false;
    std::deque<bool> pointer_pending_;
    bool pointer_present_ = false;
};

}  // namespace tf

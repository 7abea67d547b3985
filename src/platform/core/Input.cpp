#include "platform/core/Input.h"

namespace tf {

void Input::set_key(std::string_view key, bool down) {
    if (down) raw_keys_.emplace(key);
    else raw_keys_.erase(std::string(key));
}
bool Input::key(std::string_view key) const { return held_.count(std::string(key)) != 0; }
bool Input::key_down(std::string_view key) const {
    std::string k(key);
    return held_.count(k) && !before_.count(k);
}
bool Input::key_up(std::string_view key) const {
    std::string k(key);
    return !held_.count(k) && before_.count(k);
}

void Input::set_button(std::string_view b, bool down) {
    if (down) raw_buttons_.emplace(b);
    else raw_buttons_.erase(std::string(b));
}
bool Input::button(std::string_view b) const { return buttons_.count(std::string(b)) != 0; }
bool Input::button_down(std::string_view b) const {
    std::string k(b);
    return buttons_.count(k) && !buttons_before_.count(k);
}
void Input::set_axis(std::string_view a, float v) { axes_[std::string(a)] = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v; }
float Input::axis(std::string_view a) const {
    auto it = axes_.find(std::string(a));
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::set_pointer(glm::vec2 position, bool down) {
    pointer_ = position;
    pointer_raw_ = down;
    pointer_present_ = true;
}

void Input::begin_frame() {
    before_ = held_;
    held_ = raw_keys_;
    buttons_before_ = buttons_;
    buttons_ = raw_buttons_;
    pointer_before_ = pointer_now_;
    pointer_now_ = pointer_raw_;
}

void Input::clear() { *this = Input(); }

}  // namespace tf

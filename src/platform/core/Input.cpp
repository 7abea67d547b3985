/*
 * Holds the state that frames ask about and the queues of raw changes behind it. set_key,
 * set_button and set_pointer append to a queue; begin_frame then applies at most one waiting
 * change per key, button and pointer and keeps the previous frame's state beside the new one. The
 * went-down and went-up answers compare those two, so they stay the same until the next
 * begin_frame.
 */
#include "platform/core/Input.h"

#include <iterator>

namespace tf {

namespace {

// A run of taps faster than the frames would otherwise queue without end while a window stalls.
constexpr std::size_t kMaxPending = 16;

// Queues a change against the last state the queue ends in; a repeat of that state is no change.
void queue(std::deque<bool>& pending, bool now, bool down) {
    bool last = pending.empty() ? now : pending.back();
    // Entries therefore alternate, and the first differs from `now`: down, down, up from a
    // released key queues only down, up.
    if (last == down || pending.size() >= kMaxPending) return;
    pending.push_back(down);
}

}  // namespace

void Input::Latch::set(std::string_view name, bool down) {
    std::string k(name);
    auto it = pending.find(k);
    std::deque<bool>& q = it != pending.end() ? it->second : pending[k];
    queue(q, held.count(k) != 0, down);
    // A repeat of the current state leaves the fresh entry empty, and advance() takes front() of
    // every entry without checking.
    if (q.empty()) pending.erase(k);
}

void Input::Latch::advance() {
    // Copied before any change is applied, or a press would show in both sets and never count as
    // new.
    before = held;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.front()) held.insert(it->first);
        else held.erase(it->first);
        it->second.pop_front();
        it = it->second.empty() ? pending.erase(it) : std::next(it);
    }
}

void Input::set_key(std::string_view key, bool down) { keys_.set(key, down); }
bool Input::key(std::string_view key) const { return keys_.held.count(std::string(key)) != 0; }
bool Input::key_down(std::string_view key) const {
    std::string k(key);
    return keys_.held.count(k) && !keys_.before.count(k);
}
bool Input::key_up(std::string_view key) const {
    std::string k(key);
    return !keys_.held.count(k) && keys_.before.count(k);
}

void Input::set_button(std::string_view b, bool down) { buttons_.set(b, down); }
bool Input::button(std::string_view b) const { return buttons_.held.count(std::string(b)) != 0; }
bool Input::button_down(std::string_view b) const {
    std::string k(b);
    return buttons_.held.count(k) && !buttons_.before.count(k);
}
// Axes skip the queue: the latest value, 1.5 stored as 1, is readable at once and stays until set
// again.
void Input::set_axis(std::string_view a, float v) { axes_[std::string(a)] = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v; }
float Input::axis(std::string_view a) const {
    auto it = axes_.find(std::string(a));
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::set_pointer(glm::vec2 position, bool down) {
    pointer_ = position;
    pointer_present_ = true;
    queue(pointer_pending_, pointer_now_, down);
}

void Input::begin_frame() {
    keys_.advance();
    buttons_.advance();
    // Copied even with nothing queued, so went-down and went-up end after one frame.
    pointer_before_ = pointer_now_;
    if (!pointer_pending_.empty()) {
        pointer_now_ = pointer_pending_.front();
        pointer_pending_.pop_front();
    }
}

// Both held and before are emptied, so keys down at this moment give no key_up.
void Input::clear() { *this = Input(); }

}  // namespace tf

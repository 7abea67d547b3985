/*
 * Gives scene data small behaviours: loading scenes, toggling objects, answering keys, captioning
 * settings and acting after a delay. Most of these components work alone. Key bindings instead
 * share one list per frame: on_frame enters the winner for each pressed key, and on_late_frame
 * runs it, so every on_frame must come before the first late call. The blocks at the end register
 * the fields and operations by name.
 */
#include "platform/app/SceneUtilities.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/PreferenceStore.h"
#include "platform/sdk/AdvertisingSdk.h"
#include "platform/ui/Text.h"

namespace tf {

void SceneSwitcher::on_first_frame() {
    // LoadAuto reads autoLoad when it fires, so a name changed during the delay is the one loaded.
    if (!autoLoad.empty()) call_later(&SceneSwitcher::LoadAuto, delay);
}
void SceneSwitcher::Load(std::string scene) { engine().load_scene(scene); }
void SceneSwitcher::LoadAuto() { engine().load_scene(autoLoad); }
void SceneSwitcher::Quit() { engine().quit_requested = true; }

void ObjectToggle::Show() { object().set_active(true); }
void ObjectToggle::Hide() { object().set_active(false); }
void ObjectToggle::Toggle() { object().set_active(!object().active_self()); }

void KeyBinding::on_frame() {
    Engine& e = engine();
    if (key.empty() || !e.input.key_down(key)) return;
    // A full-screen ad takes every input, a phone's back button too: nothing behind it may act.
    if (ads().blocks_input()) return;
    // The first binding to see a press in a new frame empties the list for all of them.
    if (chosen_frame != e.time.frame) {
        chosen_frame = e.time.frame;
        chosen.clear();
    }
    for (Ref<KeyBinding>& c : chosen)
        if (c && c->key == key) {
            // Strictly greater, so with priorities 0, 5, 5 the second replaces the first and the
            // third loses.
            if (priority > c->priority) c = this;
            return;
        }
    chosen.push_back(this);
}

void KeyBinding::on_late_frame() {
    // Without a press this frame the list is an old one, and may still hold a winner that never
    // got its late call.
    if (chosen_frame != engine().time.frame) return;
    for (Ref<KeyBinding>& c : chosen)
        if (c.get() == this) {
            c = nullptr;  // taken: actions that switch bindings on or off cannot make it run twice
            actions.invoke();
            return;
        }
}

void PreferenceLabel::on_frame() {
    Text* label = object().get_component<Text>();
    if (!label) return;
    // The fallback differs from `value` (0 for 1, 1 for 0), so a preference never stored shows
    // `otherwise`.
    const std::string& want = prefs().get_int(key, value == 0 ? 1 : 0) == value ? whenEqual : otherwise;
    if (label->text != want) label->text = want;
}

void HideAfter::on_frame() {
    // Never reset, so separate showings add up: 3 s and later 5 s reach the default 8.
    shown_ += engine().time.dt;
    if (shown_ >= seconds) object().set_active(false);
}

void TimedActions::on_first_frame() { start_sequence(run_later()); }
void TimedActions::Run() { actions.invoke(); }

Sequence TimedActions::run_later() {
    if (realTime) co_await wait_real(delay);
    else co_await wait(delay);
    Run();
}

TF_COMPONENT(SceneSwitcher) {
    t.field("auto_load", &SceneSwitcher::autoLoad);
    TF_FIELD(delay);
    t.op("load", &SceneSwitcher::Load);
    t.op("load_auto", &SceneSwitcher::LoadAuto);
    t.op("quit", &SceneSwitcher::Quit);
}

TF_COMPONENT(ObjectToggle) {
    t.op("show", &ObjectToggle::Show);
    t.op("hide", &ObjectToggle::Hide);
    t.op("toggle", &ObjectToggle::Toggle);
}

TF_COMPONENT(PreferenceLabel) {
    TF_FIELD(key);
    TF_FIELD(value);
    t.field("when_equal", &PreferenceLabel::whenEqual);
    TF_FIELD(otherwise);
}

TF_COMPONENT(KeyBinding) {
    TF_FIELD(key);
    TF_FIELD(priority);
    TF_FIELD(actions);
}

TF_COMPONENT(HideAfter) { TF_FIELD(seconds); }

TF_COMPONENT(TimedActions) {
    TF_FIELD(delay);
    t.field("real_time", &TimedActions::realTime);
    TF_FIELD(actions);
    // Calls Run directly and leaves the delayed run pending, so the actions can run more than
    // once.
    t.op("run", &TimedActions::Run);
}

}  // namespace tf

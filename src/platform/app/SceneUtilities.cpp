#include "platform/app/SceneUtilities.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

void SceneSwitcher::on_first_frame() {
    if (!autoLoad.empty()) call_later("load_auto", delay);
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
    if (handled_frame == e.time.frame && handled_key == key) return;
    handled_frame = e.time.frame;
    handled_key = key;
    actions.invoke();
}

void TimedActions::on_first_frame() { start_sequence(run_later()); }
void TimedActions::Run() { actions.invoke(); }

Sequence TimedActions::run_later() {
    if (realTime) co_await wait_real(delay);
    else co_await wait(delay);
    Run();
}

TF_COMPONENT(SceneSwitcher) {
    t.field("auto_load", &SceneSwitcher::autoLoad)
        .field("delay", &SceneSwitcher::delay)
        .op("load", &SceneSwitcher::Load)
        .op("load_auto", &SceneSwitcher::LoadAuto)
        .op("quit", &SceneSwitcher::Quit);
}

TF_COMPONENT(ObjectToggle) {
    t.op("show", &ObjectToggle::Show).op("hide", &ObjectToggle::Hide).op("toggle", &ObjectToggle::Toggle);
}

TF_COMPONENT(KeyBinding) { t.field("key", &KeyBinding::key).field("actions", &KeyBinding::actions); }

TF_COMPONENT(TimedActions) {
    t.field("delay", &TimedActions::delay)
        .field("real_time", &TimedActions::realTime)
        .field("actions", &TimedActions::actions)
        .op("run", &TimedActions::Run);
}

}  // namespace tf

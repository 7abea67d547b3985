/*
 * Records lifecycle calls and operations as text entries in one shared journal, so a scenario can
 * check the order in which the engine did things. Registration at static initialisation lets
 * scripts read and clear that journal, and the tables at the end expose the fields and operations
 * by name. Timed operations start a sequence that adds its entries as it resumes; a background
 * load leaves a progress record that each frame copies into a readable field.
 */
#include "platform/testkit/Probe.h"

#include "platform/app/Scenario.h"
#include "platform/PreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

namespace {
[[maybe_unused]] const bool probe_registered = [] {
    ScenarioRunner::register_subject("journal", [](ScenarioContext&, const std::vector<std::string>&) {
        std::string s;
        // The separator goes before every entry but the first: two entries read as "a:create
        // a:activate", and an empty journal gives an empty text.
        for (const auto& e : Probe::journal) s += (s.empty() ? "" : " ") + e;
        return Value(s);
    });
    ScenarioRunner::register_command("journal.clear", [](ScenarioContext&, const std::vector<std::string>&) {
        Probe::journal.clear();
    });
    return true;
}();
}  // namespace

void Probe::note(const char* event) { journal.push_back(label + ":" + event); }

void Probe::on_create() { note("create"); }
void Probe::on_activate() { note("activate"); }
void Probe::on_first_frame() {
    note("first");
    if (!prefKey.empty()) prefs().set_int(prefKey, prefValue);
}
void Probe::on_frame() {
    ++frames;
    // load_ is null until the first background load and is kept afterwards, so the last progress
    // stays readable.
    if (load_) loadProgress = load_->progress;
    if (record_frames) note("frame");
}
void Probe::on_late_frame() {
    ++late_frames;
    if (record_frames) note("late");
}
void Probe::on_deactivate() { note("deactivate"); }
void Probe::on_destroy() { note("destroy"); }

void Probe::Ping() {
    ++pings;
    note("ping");
}
void Probe::PingLater(float seconds) { call_later(&Probe::Ping, seconds); }

Sequence Probe::wait_game(double seconds) {
    note("wait");
    co_await wait(seconds);
    // Set only after the wait resumes. A sequence ended during the wait leaves "wait" without
    // "waited" in the journal.
    waited = true;
    note("waited");
}
Sequence Probe::wait_real(double seconds) {
    note("wait");
    // The tf:: is needed: inside the class the plain name finds this member function, not the
    // engine's wait.
    co_await tf::wait_real(seconds);
    waited = true;
    note("waited");
}
Sequence Probe::wait_then_switch_off(double seconds) {
    co_await wait(seconds);
    object().set_active(false);  // ends this very sequence: its frame is freed after the resume
    note("after-switch-off");    // still runs: the sequence is suspended only at its next wait
    co_await next_frame();
    // This entry in the journal would show that the sequence outlived the switch-off.
    note("never");
}
void Probe::WaitGame(float seconds) { start_sequence(wait_game(seconds)); }
void Probe::WaitReal(float seconds) { start_sequence(wait_real(seconds)); }
void Probe::WaitThenSwitchOffSelf(float seconds) { start_sequence(wait_then_switch_off(seconds)); }

void Probe::Toggle() {
    if (target) target->set_active(!target->active_self());
}
void Probe::SwitchOffSelf() { object().set_active(false); }
void Probe::LoadScene(std::string name) {
    engine().load_scene(name);
    after_load = true;  // the load waits for the end of the frame; this line still runs
    note("requested");
}
void Probe::LoadSceneInBackground(std::string name) {
    load_ = engine().load_scene_async(name);
    // Copied at once, so that a script does not see -1 or the previous load's value until the next
    // frame.
    loadProgress = load_->progress;
    KeepAlive();  // to watch the progress through to the end
}
void Probe::DestroyTarget(float delay) { engine().destroy(target.get(), delay); }
void Probe::DestroySelf() { engine().destroy(&object()); }
void Probe::KeepAlive() { engine().keep_alive(&object()); }
void Probe::Spawn() {
    // Without a target nothing is copied and spawned keeps the previous copy.
    if (target) spawned = engine().instantiate(*target);
}
void Probe::BecomeInstance() { instance = this; }
void Probe::UseTarget() { note(target->name.c_str()); }

TF_RECORD(ProbeEntry) {
    TF_FIELD(count);
    TF_FIELD(name);
    TF_FIELD(target);
}

TF_COMPONENT(Probe) {
    TF_FIELD(label);
    TF_FIELD(frames);
    TF_FIELD(late_frames);
    TF_FIELD(pings);
    TF_FIELD(waited);
    TF_FIELD(after_load);
    TF_FIELD(record_frames);
    TF_FIELD(target);
    TF_FIELD(partner);
    TF_FIELD(spawned);
    TF_FIELD(items);
    TF_FIELD(entries);
    // These keys differ from their member names, so both are given.
    t.field("pref_key", &Probe::prefKey);
    t.field("pref_value", &Probe::prefValue);
    t.field("load_progress", &Probe::loadProgress);
    t.op("ping", &Probe::Ping);
    t.op("ping_later", &Probe::PingLater);
    t.op("wait_game", &Probe::WaitGame);
    t.op("wait_real", &Probe::WaitReal);
    t.op("wait_then_switch_off_self", &Probe::WaitThenSwitchOffSelf);
    t.op("toggle", &Probe::Toggle);
    t.op("switch_off_self", &Probe::SwitchOffSelf);
    t.op("load_scene", &Probe::LoadScene);
    t.op("load_scene_in_background", &Probe::LoadSceneInBackground);
    t.op("destroy_target", &Probe::DestroyTarget);
    t.op("destroy_self", &Probe::DestroySelf);
    t.op("keep_alive", &Probe::KeepAlive);
    t.op("spawn", &Probe::Spawn);
    t.op("become_instance", &Probe::BecomeInstance);
    t.op("use_target", &Probe::UseTarget);
}

}  // namespace tf

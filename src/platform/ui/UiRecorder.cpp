/*
 * Writes down the calls that actions make on the component, and registers the names those actions
 * use.
 */
#include "platform/ui/UiRecorder.h"

#include <spdlog/fmt/fmt.h>

#include "platform/core/Reflection.h"

namespace tf {

// The g format drops trailing zeros: 0.5 is noted as "Number(0.5)" and 2.0 as "Number(2)".
void UiRecorder::Number(float v) { note(fmt::format("Number({:g})", v)); }

void UiRecorder::Target(SceneObject* o) { note("Target(" + (o ? o->path() : std::string("none")) + ")"); }

void UiRecorder::HideSelf() {
    // Noted first, so the call is on record before hiding has any effect.
    note("HideSelf()");
    object().set_active(false);
}

TF_COMPONENT(UiRecorder) {
    TF_FIELD(calls);
    TF_FIELD(count);
    t.op("plain", &UiRecorder::Plain);
    t.op("text", &UiRecorder::Text);
    t.op("number", &UiRecorder::Number);
    t.op("whole", &UiRecorder::Whole);
    t.op("flag", &UiRecorder::Flag);
    t.op("target", &UiRecorder::Target);
    t.op("hide_self", &UiRecorder::HideSelf);
    t.op("clear", &UiRecorder::Clear);
}

}  // namespace tf

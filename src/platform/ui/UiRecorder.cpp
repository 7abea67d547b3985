#include "platform/ui/UiRecorder.h"

#include <spdlog/fmt/fmt.h>

#include "platform/core/Reflection.h"

namespace tf {

void UiRecorder::Number(float v) { note(fmt::format("Number({:g})", v)); }

void UiRecorder::Target(SceneObject* o) { note("Target(" + (o ? o->path() : std::string("none")) + ")"); }

void UiRecorder::HideSelf() {
    note("HideSelf()");
    object().set_active(false);
}

TF_COMPONENT(UiRecorder) {
    t.field("calls", &UiRecorder::calls)
        .field("count", &UiRecorder::count)
        .op("plain", &UiRecorder::Plain)
        .op("text", &UiRecorder::Text)
        .op("number", &UiRecorder::Number)
        .op("whole", &UiRecorder::Whole)
        .op("flag", &UiRecorder::Flag)
        .op("target", &UiRecorder::Target)
        .op("hide_self", &UiRecorder::HideSelf)
        .op("clear", &UiRecorder::Clear);
}

}  // namespace tf

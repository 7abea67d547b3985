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
        .op("Plain", &UiRecorder::Plain)
        .op("Text", &UiRecorder::Text)
        .op("Number", &UiRecorder::Number)
        .op("Whole", &UiRecorder::Whole)
        .op("Flag", &UiRecorder::Flag)
        .op("Target", &UiRecorder::Target)
        .op("HideSelf", &UiRecorder::HideSelf)
        .op("Clear", &UiRecorder::Clear);
}

}  // namespace tf

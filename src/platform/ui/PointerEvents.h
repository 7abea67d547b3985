#pragma once
// Pointer calls bound in scene data: each pointer moment runs its list of actions (same format as a
// button's), e.g. a pitch button: "on_down" calls Rotate with 1, "on_up" calls Rotate with 0.
#include "platform/core/Component.h"
#include "platform/ui/ActionList.h"
#include "platform/ui/PointerHandler.h"

namespace tf {

class PointerEvents : public Component, public PointerHandler {
public:
    ActionList on_enter, on_leave, on_down, on_up, on_click;

    void on_pointer_enter(const PointerEvent&) override { on_enter.invoke(); }
    void on_pointer_leave(const PointerEvent&) override { on_leave.invoke(); }
    void on_pointer_down(const PointerEvent&) override { on_down.invoke(); }
    void on_pointer_up(const PointerEvent&) override { on_up.invoke(); }
    void on_pointer_click(const PointerEvent&) override { on_click.invoke(); }
};

// A plain list of bound actions that other code (or scene data) triggers with its invoke operation.
class EventList : public Component {
public:
    ActionList actions;
    void invoke() { actions.invoke(); }
};

}  // namespace tf

/*
 * Ties a component to its engine: enabling, delayed calls and sequences are checked here and then
 * handed to the Engine, which does the work. The anchor made in the constructor points back to the
 * component and is cleared in the destructor. Delayed calls go by an operation's registered name,
 * and a name the type does not know is logged and dropped.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tf {

Component::Component() : anchor_(std::make_shared<Anchor>()) { anchor_->component = this; }

Component::~Component() { anchor_->component = nullptr; }

const std::string& Component::class_name() const { return type_->name; }

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is kept in any case. For a component not yet created or on an inactive object,
    // Engine::activate_tree reads it later and activates the component then.
    if (destroyed_ || !object_ || !object_->in_world() || !object_->active_in_scene() || !created_) return;
    Engine* e = engine_if_running();
    if (!e) return;
    if (on && !activated_) e->activate_component(*this);
    else if (!on && activated_) e->deactivate_component(*this);
}

void Component::call_later(std::string_view op, float seconds) {
    const OpInfo* info = type_ ? type_->op(op) : nullptr;
    if (!info) {
        log::error("{} on '{}': no operation named '{}' to call later", class_name(), object_ ? object_->name : "?", op);
        return;
    }
    engine().schedule_call(*this, *info, seconds);
}

const std::string* Component::op_name_of(std::type_index member_type, std::string_view key) const {
    if (const OpInfo* info = type_ ? type_->op_for_member(member_type, key) : nullptr) return &info->name;
    log::error("{} on '{}': a delayed call names a member that is not a registered operation (TF_OP)", class_name(),
               object_ ? object_->name : "?");
    return nullptr;
}

bool Component::is_call_pending(std::string_view op) const { return engine().call_pending(*this, op); }

void Component::start_sequence(Sequence seq) { engine().start_sequence(*this, std::move(seq)); }

void Component::stop_sequences() {
    if (Engine* e = engine_if_running()) e->stop_sequences(*this);
}

}  // namespace tf

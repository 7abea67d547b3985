#include "platform/physics/PhysicsProbe.h"

#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace tf {

void PhysicsProbe::note(const char* what, const Collider& other) {
    if (!journal.empty()) journal += ' ';
    journal += what;
    journal += ':';
    journal += other.object().name;
}

void PhysicsProbe::on_trigger_enter(Collider& other) {
    ++enters;
    note("enter", other);
}
void PhysicsProbe::on_trigger_stay(Collider&) { ++stays; }
void PhysicsProbe::on_trigger_leave(Collider& other) {
    ++leaves;
    note("leave", other);
}
void PhysicsProbe::on_contact(const Contact& c) {
    ++contacts;
    if (c.other) note("contact", *c.other);
}
void PhysicsProbe::Clear() {
    enters = stays = leaves = contacts = plays = 0;
    journal.clear();
}

TF_COMPONENT(PhysicsProbe) {
    t.field("enters", &PhysicsProbe::enters)
        .field("stays", &PhysicsProbe::stays)
        .field("leaves", &PhysicsProbe::leaves)
        .field("contacts", &PhysicsProbe::contacts)
        .field("plays", &PhysicsProbe::plays)
        .field("journal", &PhysicsProbe::journal)
        .op("play_audio", &PhysicsProbe::PlayAudio)
        .op("clear", &PhysicsProbe::Clear);
}

}  // namespace tf

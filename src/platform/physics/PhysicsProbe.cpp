/*
 * Records physics callbacks as counters and journal text, both of which are reflected so that they
 * can be read from outside. Callbacks only add to them, until Clear resets everything.
 */
#include "platform/physics/PhysicsProbe.h"

#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace tf {

// Copies the object's name as it is now, so later renaming or destruction leaves the entry intact.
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
    // A contact without a collider is counted but not written, so contacts can exceed the
    // journal's entries.
    if (c.other) note("contact", *c.other);
}
void PhysicsProbe::Clear() {
    enters = stays = leaves = contacts = plays = 0;
    journal.clear();
}

TF_COMPONENT(PhysicsProbe) {
    TF_FIELD(enters);
    TF_FIELD(stays);
    TF_FIELD(leaves);
    TF_FIELD(contacts);
    TF_FIELD(plays);
    TF_FIELD(journal);
    t.op("play_audio", &PhysicsProbe::PlayAudio);
    t.op("clear", &PhysicsProbe::Clear);
}

}  // namespace tf

#pragma once
// A component for physics fixtures and tests: counts the trigger and contact calls its object
// receives and keeps them as a readable journal ("enter:Other leave:Other ..."; stays are only
// counted). Its PlayAudio stands in for the game's stunt sound player (tests subscribe it to the
// bike kit's high_in_the_air).
#include <string>

#include "platform/core/Component.h"

namespace tf {

class PhysicsProbe : public Component {
public:
    int enters = 0, stays = 0, leaves = 0, contacts = 0, plays = 0;
    std::string journal;

    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void on_contact(const Contact& contact) override;
    void PlayAudio() { ++plays; }
    void Clear();

private:
    void note(const char* what, const Collider& other);
};

}  // namespace tf

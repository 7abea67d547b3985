#pragma once
// The car-destroyed event and its poll: every frame the ten vehicle roots are looked at, and each
// vehicle whose one-frame `destroy` pulse is up raises the event once.
#include <vector>

#include "platform/Game.h"

namespace tf {

class Event_manager : public Component {
public:
    // The car-destroyed event; its subscribers' callbacks (`CarDestroy`) take no arguments.
    using CarDestroy = Event<>::Handler;
    TF_STATIC(Event_manager, Event<>, carDestroy);

    std::vector<Ref<SceneObject>> Cars;

    void on_frame() override;

    static constexpr std::size_t kPolledCars = 10;
};

}  // namespace tf

#pragma once
// Fireworks and confetti in three bursts, 0.5 s, 1 s and 1.7 s after the bike passes.
#include <cstddef>
#include <vector>

#include "platform/Game.h"

namespace tf {

class Fire_work : public Component {
public:
    Ref<SceneObject> fireWork1;
    std::vector<Ref<SceneObject>> confiti;

    void on_trigger_enter(Collider& other) override;
    void First();
    void Second();
    void Third();

private:
    // Shows confiti[first] and confiti[first + 1]; entries the list lacks are skipped.
    void show_pair(std::size_t first);
};

}  // namespace tf

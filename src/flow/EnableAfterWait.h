#pragma once
// Each time its object is switched on, switches on a list of objects after a wait.
#include <vector>

#include "platform/Game.h"

namespace tf {

class EnableAfterWait : public Component {
public:
    std::vector<Ref<SceneObject>> Objecxts;
    float time = 0.0f;

    void on_activate() override;

private:
    Sequence show_later();
};

}  // namespace tf

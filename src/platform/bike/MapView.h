#pragma once
// The mini-map's view: keeps its camera straight above the target (the object tagged "Player" when
// none is set), `height` metres up, the top of the picture along the target's heading (or north,
// +Z, with `turn` off). The map's rectangle and what it shows are the camera's own viewport and
// culling mask.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tf {

class MapView : public Component {
public:
    Ref<SceneObject> target;
    float height = 100.0f;
    bool turn = true;

    void on_late_frame() override;
};

}  // namespace tf

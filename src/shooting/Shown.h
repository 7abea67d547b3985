#pragma once
// Showing or hiding a referenced object that may be absent from the scene.
#include "platform/Game.h"

namespace tf {

inline void set_shown(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get(); p && p->active_self() != on) p->set_active(on);
}

}  // namespace tf

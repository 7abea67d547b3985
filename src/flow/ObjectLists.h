#pragma once
// Switching lists of scene objects on and off: entries that are empty or already destroyed are
// skipped and the rest of the list is still processed, as scene data often leaves gaps.
#include <vector>

#include "platform/Game.h"

namespace tf {

inline void set_all_active(const std::vector<Ref<SceneObject>>& list, bool on) {
    for (const Ref<SceneObject>& o : list)
        if (SceneObject* p = o.get()) p->set_active(on);
}

}  // namespace tf

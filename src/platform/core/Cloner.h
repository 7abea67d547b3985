#pragma once
// Deep copies of object subtrees (template copies). Registered fields are copied; handles that
// point inside the copied subtree are redirected to the copies, handles pointing outside are kept.
#include <memory>

#include "platform/core/SceneObject.h"

namespace tf {

class RefRemap;

class Cloner {
public:
    static std::unique_ptr<SceneObject> clone(const SceneObject& original);
    // Copies made in this process: a copy allocates, so the benchmarks tell frames that made one
    // (spent shells, effects) from the steady ones.
    static long long copies_made() { return copies_; }

private:
    static std::unique_ptr<SceneObject> copy_tree(const SceneObject& src, RefRemap& map);
    static void remap_tree(SceneObject& o, const RefRemap& map);
    static inline long long copies_ = 0;
};

}  // namespace tf

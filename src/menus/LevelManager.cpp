#include "menus/LevelManager.h"

#include "platform/core/Reflection.h"

namespace tf {

// The record lists become scene fields once the registry reads records.
TF_COMPONENT(LevelManager) {}

}  // namespace tf

#include "shooting/fail.h"

#include "platform/core/Reflection.h"

namespace tf {

TF_COMPONENT(fail) {}

}  // namespace tf

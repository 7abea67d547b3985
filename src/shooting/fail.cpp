/*
 * Registers `fail` with an empty field list, as the type holds no data.
 */
#include "shooting/fail.h"

#include "platform/Game.h"

namespace tf {

TF_COMPONENT(fail) {}

}  // namespace tf

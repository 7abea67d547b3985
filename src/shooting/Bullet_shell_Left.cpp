/*
 * Registers the left shell component, which adds no fields to SpentShell.
 */
#include "shooting/Bullet_shell_Left.h"

#include "platform/Game.h"

namespace tf {

TF_COMPONENT(Bullet_shell_Left) { t.inherits<SpentShell>(); }

}  // namespace tf

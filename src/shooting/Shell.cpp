/*
 * Registers the shell with the fields and operations of SpentShell.
 */
#include "shooting/Shell.h"

#include "platform/Game.h"

namespace tf {

TF_COMPONENT(Shell) { t.inherits<SpentShell>(); }

}  // namespace tf

#include "shooting/Shell.h"

#include "platform/core/Reflection.h"

namespace tf {

TF_COMPONENT(Shell) { t.inherits<SpentShell>(); }

}  // namespace tf

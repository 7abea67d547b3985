#pragma once
// A marker component without behaviour; scenes attach it to failure objects.
#include "platform/Game.h"

namespace tf {

class fail : public Component {};

}  // namespace tf

#pragma once
// Coin collection. Its `instance` is never assigned.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class CoinCollectionScript : public Component {
public:
    TF_STATIC(CoinCollectionScript, Ref<CoinCollectionScript>, instance);
};

}  // namespace tf

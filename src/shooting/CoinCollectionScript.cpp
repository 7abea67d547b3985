#include "shooting/CoinCollectionScript.h"

#include "platform/Game.h"

namespace tf {

Ref<CoinCollectionScript> CoinCollectionScript::instance = Ref<CoinCollectionScript>::labelled("CoinCollectionScript::instance");

TF_COMPONENT(CoinCollectionScript) {
    register_static_reset([] {
        CoinCollectionScript::instance = nullptr;
    });
}

}  // namespace tf

#include "monetisation/RewardedLevel_.h"

#include "platform/Game.h"

namespace tf {

Ref<RewardedLevel_> RewardedLevel_::instance = Ref<RewardedLevel_>::labelled("RewardedLevel_::instance");

void RewardedLevel_::on_create() { instance = this; }

TF_COMPONENT(RewardedLevel_) {
    register_static_reset([] {
        RewardedLevel_::instance = nullptr;
    });
}

}  // namespace tf

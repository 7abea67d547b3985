#pragma once
// The rewarded level unlock.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class RewardedLevel_ : public Component {
public:
    TF_STATIC(RewardedLevel_, Ref<RewardedLevel_>, instance);
    void on_create() override { instance = this; }
};

}  // namespace tf

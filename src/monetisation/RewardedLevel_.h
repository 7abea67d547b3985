#pragma once
// The rewarded level unlock.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class RewardedLevel_ : public Component {
public:
    static Ref<RewardedLevel_> instance;
    void on_create() override;
};

}  // namespace tf

#pragma once
// The companion of the first-time shine: a dimmed, still shine shown on the same first entry.
#include "platform/Game.h"

namespace tf {

class Image;

class Shine_2nd : public Component {
public:
    Ref<Image> shineImage;
    int shineFirstClassicMode = 0, shineFirstStuntMode = 0;

    void on_first_frame() override;
    void SetIt();

    static constexpr float dimmed_alpha = 0.3f;
};

}  // namespace tf

#pragma once
// Fills a loading image from empty to full at a constant rate.
#include "platform/Game.h"

namespace tf {

class Image;

class FillImage : public Component {
public:
    Ref<Image> LoadingImage;  // the image on this object, found on the first frame
    float t = 0.0f;           // fill progress before clamping
    float difference = 0.1f;  // per second

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace tf

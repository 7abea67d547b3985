#pragma once
// The first-time shine of a level list: shown on the first entry of a list in each play mode, and
// no longer from the next entry on.
#include "platform/Game.h"

namespace tf {

class Image;

class Shine_First : public Component {
public:
    Ref<Image> shineImage;
    int shineFirstClassicMode = 0, shineFirstStuntMode = 0;

    void on_first_frame() override;
    void SetIt();
    void SetItStuntode();

    static constexpr float seen_after = 2.0f;
};

// Whether the first-time shine of the current play mode is still to be shown; reads the two flags
// into the given fields.
bool first_time_shine_due(int& classic_flag, int& stunt_flag);
// Shows the shine's object and sets its rotator and alpha; returns its image.
Image* show_shine(Component& shine, bool rotating, float alpha);

}  // namespace tf

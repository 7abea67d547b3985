#pragma once
// What the advertising stand-in shows on screen, as plain rectangles and texts for the renderer to
// draw and the pointer to click: banners as strips at their position, a full-screen interstitial
// with a close button, a rewarded video with its countdown. Everything is marked "TEST AD".
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdk/AdTypes.h"

namespace tf {

struct OverlayRect {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top left
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

struct AdPanel {
    enum class Kind { banner, interstitial, rewarded };
    Kind kind = Kind::banner;
    std::string unit;
    OverlayRect rect;
    std::string label = "TEST AD";
    std::string text;
    bool closable = false;
    OverlayRect close_button;
    std::string close_text;
    float countdown = 0.0f;  // rewarded: seconds left until the reward
};

const char* ad_panel_kind_name(AdPanel::Kind k);

// Where a banner of `size` at position code `position` (codes outside 0..6 go to the top) sits on
// a screen of `screen` pixels. Layouts use it to keep what the player needs out from under ads.
OverlayRect banner_rect(AdSize size, int position, glm::vec2 screen);

}  // namespace tf

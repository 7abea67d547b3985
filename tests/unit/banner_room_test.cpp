// The shooting level's interface against the banners it asks for: while riding the top banner is
// up, while paused the corner rectangle. Nothing the player reads or taps may sit under the banner
// that is up, at 16:9 (1280x720) and at the phone's aspect (1560x720).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/ui/UiLayout.h"

namespace tf {
namespace {

bool overlaps(const UiRect& r, const OverlayRect& b) {
    return r.min.x < b.x + b.w && b.x < r.max().x && r.min.y < b.y + b.h && b.y < r.max().y;
}

std::string describe(const OverlayRect& b) {
    return "banner " + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h);
}

class BannerRoom : public ::testing::Test {
protected:
    void SetUp() override {
        set_current_engine(&engine);
        engine.set_build({{"Gameplay", "scenes/gameplay.json"}});
        std::string error;
        ASSERT_TRUE(engine.load_scene_now("Gameplay", &error)) << error;
        for (const char* panel : {"Canvas/Pause", "Canvas/Settings", "Canvas/Complete", "Canvas/Fail"})
            engine.find_object(panel)->set_active(false);
    }
    void TearDown() override { set_current_engine(nullptr); }

    // Window rectangles of what is drawn under `root`: its buttons, or every drawn element.
    std::vector<std::pair<std::string, UiRect>> drawn_under(const char* root, glm::vec2 window, bool buttons_only) {
        const SceneObject* top = engine.find_object(root);
        std::vector<std::pair<std::string, UiRect>> out;
        for (const CanvasLayout& c : layout_ui(engine, window))
            for (const UiDrawItem& item : c.items) {
                if (buttons_only && !item.button) continue;
                bool inside = false;
                for (const SceneObject* o = item.object; o && !inside; o = o->parent()) inside = o == top;
                if (inside) out.emplace_back(item.object->path(), item.rect.scaled(c.scale));
            }
        return out;
    }

    Engine engine{TRAILFIRE_ASSETS_DIR};
};

const glm::vec2 kWindows[] = {{1280, 720}, {1560, 720}};

TEST_F(BannerRoom, TheHudsTopBarAndPauseButtonStayBelowTheTopBanner) {
    for (glm::vec2 w : kWindows) {
        OverlayRect banner = banner_rect(AdSize::smart_banner, ad_position::top, w);
        auto items = drawn_under("Canvas/HUD/TopBar", w, false);
        auto pause = drawn_under("Canvas/HUD/PauseButton", w, false);
        items.insert(items.end(), pause.begin(), pause.end());
        ASSERT_GE(items.size(), 5u);  // the bar, the timer, the coin icon and total, the pause button
        for (const auto& [path, r] : items) {
            EXPECT_FALSE(overlaps(r, banner)) << path << " at " << w.x << "x" << w.y << " lies under the " << describe(banner);
            EXPECT_LE(r.max().y, w.y / 3) << path << " has left the top of the screen";
        }
    }
}

TEST_F(BannerRoom, PanelButtonsStayClearOfBothBanners) {
    // The corner rectangle is up in the pause panel and the settings opened from it; the result
    // panels come while the top banner is; either may still be up when a panel shows.
    for (const char* panel : {"Canvas/Pause", "Canvas/Settings", "Canvas/Complete", "Canvas/Fail"}) {
        engine.find_object("Canvas/HUD")->set_active(false);
        engine.find_object(panel)->set_active(true);
        for (glm::vec2 w : kWindows) {
            auto buttons = drawn_under(panel, w, true);
            ASSERT_GE(buttons.size(), 2u) << panel;
            for (const OverlayRect& banner : {banner_rect(AdSize::smart_banner, ad_position::top, w),
                                              banner_rect(AdSize::medium_rectangle, ad_position::bottom_right, w)})
                for (const auto& [path, r] : buttons) {
                    EXPECT_FALSE(overlaps(r, banner)) << path << " at " << w.x << "x" << w.y << " lies under the "
                                                      << describe(banner);
                    EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max().x <= w.x && r.max().y <= w.y) << path << " is off screen";
                }
        }
        engine.find_object(panel)->set_active(false);
    }
}

}  // namespace
}  // namespace tf

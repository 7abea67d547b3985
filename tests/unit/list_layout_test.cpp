// The level lists and the first scene as a player meets them, at 16:9 (1280x720) and at the
// phone's aspect (1560x720): every button on screen and clear of the top banner the lists ask for,
// no two buttons on top of each other (a button's own badges excepted), and each dialog's buttons
// on screen when it is up.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/ui/UiLayout.h"

namespace tf {
namespace {

struct Drawn {
    const SceneObject* object;
    UiRect rect;
};

bool overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

bool under(const SceneObject* o, const SceneObject* top) {
    for (; o; o = o->parent())
        if (o == top) return true;
    return false;
}

struct ListScene {
    const char* name;
    const char* file;
    std::size_t buttons;               // drawn on entry: the levels, play, back, offers
    std::vector<const char*> dialogs;  // shown one at a time over the list
};

const ListScene kScenes[] = {
    {"Loading", "scenes/loading.json", 0, {"Canvas/Terms"}},
    {"LevelSelection_StuntMode", "scenes/level_selection_stunt.json", 33,
     {"Canvas/Panels/Locked", "Canvas/Rewarded/Panel", "Canvas/Rewarded/NoVideo", "Canvas/Offers/Backdrop"}},
    {"LevelSelection", "scenes/level_selection.json", 13,
     {"Canvas/Locked", "Canvas/Rewarded/Panel", "Canvas/Rewarded/NoVideo"}},
    {"LevelSelection_CareerMode", "scenes/level_selection_career.json", 25, {"Canvas/Locked"}},
};

void PrintTo(const ListScene& s, std::ostream* os) { *os << s.name; }

const glm::vec2 kListWindows[] = {{1280, 720}, {1560, 720}};

class ListLayout : public ::testing::TestWithParam<ListScene> {
protected:
    void SetUp() override {
        set_current_engine(&engine);
        engine.set_build({{GetParam().name, GetParam().file}});
        std::string error;
        ASSERT_TRUE(engine.load_scene_now(GetParam().name, &error)) << error;
    }
    void TearDown() override { set_current_engine(nullptr); }

    std::vector<Drawn> buttons(glm::vec2 window, const SceneObject* top = nullptr) {
        std::vector<Drawn> out;
        for (const CanvasLayout& c : layout_ui(engine, window))
            for (const UiDrawItem& item : c.items)
                if (item.button && (!top || under(item.object, top))) out.push_back({item.object, item.rect.scaled(c.scale)});
        return out;
    }

    void expect_on_screen(const std::vector<Drawn>& items, glm::vec2 w) {
        OverlayRect b = banner_rect(AdSize::smart_banner, ad_position::top, w);
        UiRect banner{{b.x, b.y}, {b.w, b.h}};
        for (const Drawn& d : items) {
            const UiRect& r = d.rect;
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max().x <= w.x && r.max().y <= w.y)
                << d.object->path() << " is off screen at " << w.x << "x" << w.y;
            EXPECT_FALSE(overlaps(r, banner)) << d.object->path() << " lies under the top banner at " << w.x << "x" << w.y;
        }
    }

    Engine engine{TRAILFIRE_ASSETS_DIR};
};

TEST_P(ListLayout, ButtonsAreOnScreenApartAndClearOfTheBanner) {
    // The lists open their offer strips on every entry, beside the levels.
    for (const char* path : {"Canvas/UnlockAll", "Canvas/UnlockAll/Cross", "Canvas/InAppPanel", "Canvas/InAppPanel/Box/Close"})
        if (SceneObject* o = engine.find_object(path)) o->set_active(true);
    for (glm::vec2 w : kListWindows) {
        std::vector<Drawn> items = buttons(w);
        ASSERT_EQ(items.size(), GetParam().buttons) << w.x << "x" << w.y;
        expect_on_screen(items, w);
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const Drawn &a = items[i], &b = items[j];
                if (under(a.object, b.object) || under(b.object, a.object)) continue;
                EXPECT_FALSE(overlaps(a.rect, b.rect))
                    << a.object->path() << " and " << b.object->path() << " overlap at " << w.x << "x" << w.y;
            }
    }
}

TEST_P(ListLayout, EveryLevelBadgeIsOnScreen) {
    // The lock and the video badge stand in for the button while shown; the stars and the number
    // are read on it.
    SceneObject* grid = engine.find_object("Canvas/Buttons");
    if (!grid) return;  // the first scene has no levels
    for (const auto& b : grid->children()) {
        if (b->name.rfind("Video", 0) == 0) b->set_active(true);  // the career list's video offers
        for (const auto& part : b->children())
            if (part->name == "Lock" || part->name == "Video" || part->name == "Stars") part->set_active(true);
    }
    for (glm::vec2 w : kListWindows) expect_on_screen(buttons(w), w);
}

TEST_P(ListLayout, DialogButtonsAreOnScreen) {
    for (const char* path : GetParam().dialogs) {
        SceneObject* d = engine.find_object(path);
        ASSERT_NE(d, nullptr) << path;
        for (SceneObject* o = d; o; o = o->parent()) o->set_active(true);
        for (glm::vec2 w : kListWindows) {
            std::vector<Drawn> items = buttons(w, d);
            ASSERT_GE(items.size(), 1u) << path;
            expect_on_screen(items, w);
        }
        d->set_active(false);
    }
}

TEST(ModeChoice, EveryModeButtonIsOnScreenAndClearOfTheBanner) {
    // The menu's mode choice leads to the shooting levels, the stunt, career and classic lists.
    Engine engine{TRAILFIRE_ASSETS_DIR};
    set_current_engine(&engine);
    engine.set_build({{"Main Manue", "scenes/main_menu.json"}});
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Main Manue", &error)) << error;
    SceneObject* modes = engine.find_object("Canvas/ModeSelection");
    ASSERT_NE(modes, nullptr);
    modes->set_active(true);
    for (glm::vec2 w : kListWindows) {
        OverlayRect b = banner_rect(AdSize::smart_banner, ad_position::top, w);
        UiRect banner{{b.x, b.y}, {b.w, b.h}};
        int seen = 0;
        for (const CanvasLayout& c : layout_ui(engine, w))
            for (const UiDrawItem& item : c.items) {
                if (!item.button || !under(item.object, modes)) continue;
                UiRect r = item.rect.scaled(c.scale);
                ++seen;
                EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max().x <= w.x && r.max().y <= w.y) << item.object->path();
                EXPECT_FALSE(overlaps(r, banner)) << item.object->path() << " lies under the top banner";
            }
        EXPECT_GE(seen, 5) << w.x << "x" << w.y;
    }
    set_current_engine(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ListLayout, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf

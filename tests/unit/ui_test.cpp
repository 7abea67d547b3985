// UI model: clamped fills, anchored layout, draw order and hit testing, bound actions and pointer
// calls through the engine's input.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/looks/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRecorder.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WorldCanvas.h"

namespace tf {
namespace {

class UiTest : public EngineFixture {
protected:
    UiTest() : EngineFixture("ui") {}
    void SetUp() override {
        set_current_engine(&engine);
        engine.set_build({{"Menu", "scenes/menu.json"},
                          {"Other", "scenes/other.json"},
                          {"BadOperation", "scenes/bad_operation.json"},
                          {"BadArgument", "scenes/bad_argument.json"},
                          {"BadAlign", "scenes/bad_align.json"}});
    }
    void TearDown() override { set_current_engine(nullptr); }

    void load_menu() {
        std::string error;
        ASSERT_TRUE(engine.load_scene_now("Menu", &error)) << error;
        engine.run_frame(1.0f / 60.0f);
    }
    UiSystem& ui() { return *engine.system<UiSystem>(); }
    SceneObject& at(const char* path) {
        SceneObject* o = engine.find_object(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    UiRecorder& recorder() { return *at("Recorder").get_component<UiRecorder>(); }
    // Window pixels of an object's centre (the fixture's canvas scale at 1280x720 is 2/3).
    glm::vec2 centre_of(const char* path) {
        UiRect r;
        float s = 1.0f;
        EXPECT_TRUE(ui_rect_of(at(path), ui().window_size, r, &s));
        return r.centre() * s;
    }
    void pointer(glm::vec2 p, bool down) {
        engine.input.set_pointer(p, down);
        engine.run_frame(1.0f / 60.0f);
    }
};

TEST(UnitInterval, ClampsEveryWriteAndLandsExactlyOnFull) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {7.0f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (const Case& c : cases) {
        Image img;
        img.fill_amount = c.in;
        EXPECT_EQ(img.fill(), c.out) << c.in;
    }
    // Damage bars: 20 hits of 0.05 and 5 of 0.2 fill them exactly; one short of that does not.
    for (auto [step, hits] : {std::pair{0.05f, 20}, std::pair{0.2f, 5}}) {
        UnitInterval v(0.0f);
        for (int i = 0; i < hits - 1; ++i) v += step;
        EXPECT_LT(v.get(), 1.0f) << step;
        v += step;
        EXPECT_EQ(v.get(), 1.0f) << step;
        v += step;
        EXPECT_EQ(v.get(), 1.0f) << step;
    }
}

TEST(ImageFill, FilledRectFollowsDirection) {
    UiRect full{{100, 50}, {200, 40}};
    struct Case {
        FillDirection d;
        UiRect expected;
    };
    const Case cases[] = {
        {FillDirection::left_to_right, {{100, 50}, {50, 40}}},
        {FillDirection::right_to_left, {{250, 50}, {50, 40}}},
        {FillDirection::top_to_bottom, {{100, 50}, {200, 10}}},
        {FillDirection::bottom_to_top, {{100, 80}, {200, 10}}},
        {FillDirection::radial, full},
    };
    for (const Case& c : cases) {
        Image img;
        img.fill_amount = 0.25f;
        img.fill_direction = c.d;
        UiRect r = img.filled_rect(full);
        EXPECT_EQ(r.min, c.expected.min) << to_name(c.d);
        EXPECT_EQ(r.size, c.expected.size) << to_name(c.d);
    }
}

TEST(RectLayout, AnchorsPivotAndStretch) {
    UiRect parent{{0, 0}, {1920, 1080}};
    struct Case {
        glm::vec2 amin, amax, pivot, pos, size;
        UiRect expected;
    };
    const Case cases[] = {
        // centred fixed size
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}, {{760, 490}, {400, 100}}},
        // bottom-right corner with a margin
        {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {160, 160}, {{1720, 880}, {160, 160}}},
        // full-width top bar
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}, {{0, 0}, {1920, 120}}},
        // stretched with insets of 50 on each side
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {{50, 50}, {1820, 980}}},
        // a negative size never turns the rectangle inside out
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-10, 5}, {{960, 537.5f}, {0, 5}}},
    };
    for (const Case& c : cases) {
        RectLayout r;
        r.anchor_min = c.amin;
        r.anchor_max = c.amax;
        r.pivot = c.pivot;
        r.position = c.pos;
        r.size = c.size;
        UiRect got = r.place_in(parent);
        EXPECT_EQ(got.min, c.expected.min) << c.size.x;
        EXPECT_EQ(got.size, c.expected.size) << c.size.x;
    }
}

TEST(Canvas, ScaleBlendsWidthAndHeight) {
    Canvas c;  // 1920x1080, match 0.5
    EXPECT_FLOAT_EQ(c.scale_for({1920, 1080}), 1.0f);
    EXPECT_FLOAT_EQ(c.scale_for({1280, 720}), 2.0f / 3.0f);
    // A 19.5:9 phone: wider than the design, so the canvas gets extra width, not a squashed layout.
    glm::vec2 phone{2340, 1080};
    float s = c.scale_for(phone);
    EXPECT_GT(s, 1.0f);
    EXPECT_GT(c.size_for(phone).x, 1920.0f);
    EXPECT_LT(c.size_for(phone).y, 1080.0f);
    EXPECT_NEAR(c.size_for(phone).x * s, 2340.0f, 1e-2f);
    c.match = 1.0f;  // follow the height: the design height always fits
    EXPECT_FLOAT_EQ(c.size_for(phone).y, 1080.0f);
    EXPECT_FLOAT_EQ(c.scale_for({0, 0}), 1.0f);  // a minimised window does not divide by zero
}

TEST(RichText, TagsMakeRuns) {
    TextRun base;
    base.colour = glm::vec4(1.0f);
    base.font_size = 30.0f;
    auto runs = parse_rich_text("Get <b>250</b> <color=#ff0000>coins <size=50>now</size></color>", base);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Get ");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].text, "250");
    EXPECT_EQ(runs[2].text, " ");
    EXPECT_EQ(runs[3].text, "coins ");
    EXPECT_EQ(runs[3].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(runs[4].font_size, 50.0f);
    EXPECT_EQ(runs[4].colour, glm::vec4(1, 0, 0, 1));

    // Text that only looks like tags stays as written.
    struct Case {
        const char* in;
        const char* plain;
    };
    const Case cases[] = {
        {"a < b > c", "a < b > c"},
        {"x</b>y", "x</b>y"},
        {"<size=big>t</size>", "<size=big>t</size>"},
        {"<color=nope>t</color>", "<color=nope>t</color>"},
        {"<i>t</i>", "<i>t</i>"},
        {"<b>open to the end", "open to the end"},
        {"<b", "<b"},
    };
    for (const Case& c : cases) {
        RichText t;
        t.text = c.in;
        EXPECT_EQ(t.plain_text(), c.plain) << c.in;
    }
}

TEST_F(UiTest, DrawOrderAndTopmostHit) {
    load_menu();
    auto canvases = layout_ui(engine, ui().window_size);
    auto menu = std::find_if(canvases.begin(), canvases.end(), [&](const CanvasLayout& l) { return &l.canvas->object() == &at("Canvas"); });
    ASSERT_NE(menu, canvases.end());
    const CanvasLayout& c = *menu;
    EXPECT_FLOAT_EQ(c.scale, 2.0f / 3.0f);
    // Parents before children, siblings in order; the inactive button is not drawn.
    std::vector<std::string> names;
    for (const UiDrawItem& i : c.items) names.push_back(i.object->name);
    auto pos = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(pos("Background"), pos("Play"));
    EXPECT_LT(pos("Play"), pos("Label"));
    EXPECT_LT(pos("Under"), pos("Over"));
    EXPECT_EQ(pos("Hidden"), static_cast<long>(names.size()));

    glm::vec2 p = centre_of("Canvas/Over");
    EXPECT_EQ(ui().hit_test(p), &at("Canvas/Over"));
    // A child label is hit before its button; the background takes no hits.
    EXPECT_EQ(ui().hit_test(centre_of("Canvas/Play")), &at("Canvas/Play/Label"));
    EXPECT_EQ(ui().hit_test({2, 2}), nullptr);

    // A canvas with a higher sort order is on top even though it comes first in the tree.
    SceneObject* popup = engine.create_object("Popup");
    popup->add_component<Canvas>()->sort_order = 10;
    SceneObject* cover = engine.create_object("Cover", popup);
    cover->add_component<RectLayout>()->stretch_full();
    cover->add_component<Image>();
    EXPECT_EQ(ui().hit_test(p), cover);
    cover->get_component<Image>()->raycast_target = false;
    EXPECT_EQ(ui().hit_test(p), &at("Canvas/Over"));

    // A world canvas (a health bar over a car) lays out at its own size and is never tapped,
    // however high its order and whatever it covers.
    SceneObject* car = engine.create_object("Car");
    SceneObject* bar = engine.create_object("Bar", car);
    Canvas* world = bar->add_component<Canvas>();
    world->world_space = true;
    world->sort_order = 20;
    world->reference_size = {160.0f, 18.0f};
    bar->add_component<Image>();
    EXPECT_EQ(ui().hit_test(p), &at("Canvas/Over"));
    auto laid = layout_ui(engine, ui().window_size);
    auto in_world = std::find_if(laid.begin(), laid.end(), [&](const CanvasLayout& l) { return l.canvas == world; });
    ASSERT_NE(in_world, laid.end());
    EXPECT_TRUE(in_world->world);
    EXPECT_EQ(in_world->scale, 1.0f);
    ASSERT_EQ(in_world->items.size(), 1u);
    EXPECT_EQ(in_world->items[0].rect.size, glm::vec2(160.0f, 18.0f));
}

TEST_F(UiTest, WorldCanvasSitsOverItsObjectAndShrinksWithDistance) {
    // A camera at the origin turned to look along +X: a fault in the view's handedness or the
    // projection's depth puts the bar on the wrong side, flips it, or shows it from behind.
    SceneObject* eye = engine.create_object("Eye");
    eye->set_euler_angles({0.0f, 90.0f, 0.0f});
    Camera* cam = eye->add_component<Camera>();
    const glm::vec2 window{1280.0f, 720.0f};
    const glm::mat4 view = cam->view_matrix(), proj = cam->projection_matrix(window.x / window.y);
    const float focal = 360.0f / std::tan(glm::radians(30.0f));  // pixels per metre at 1 m, 60 degrees
    Canvas bar;
    bar.world_space = true;
    bar.reference_size = {100.0f, 10.0f};
    bar.world_scale = 0.01f;  // 1 m by 0.1 m
    struct Case {
        const char* what;
        glm::vec3 at;
        glm::vec2 screen_height{0.0f, 1.0f};
        float view_distance = 0.0f;
        bool visible;
        glm::vec2 centre{0.0f};
        float height = 0.0f;  // pixels
    };
    const Case cases[] = {
        {"ahead", {10, 0, 0}, {0, 1}, 0, true, {640, 360}, 0.1f * focal / 10},
        {"twice as far, half the size", {20, 0, 0}, {0, 1}, 0, true, {640, 360}, 0.1f * focal / 20},
        {"left and up of the view", {10, 1, 2}, {0, 1}, 0, true, {640 - 2 * focal / 10, 360 - focal / 10}, 0.1f * focal / 10},
        {"behind the camera", {-10, 0, 0}, {0, 1}, 0, false},
        {"on the camera's plane", {0, 0, 1}, {0, 1}, 0, false},
        {"off the side of the screen", {10, 0, 30}, {0, 1}, 0, false},
        {"far: no smaller than the least height", {40, 0, 0}, {0.02f, 0.05f}, 0, true, {640, 360}, 0.02f * 720},
        {"near: no larger than the greatest", {1, 0, 0}, {0.02f, 0.05f}, 0, true, {640, 360}, 0.05f * 720},
        {"beyond the view distance", {20, 0, 0}, {0, 1}, 15, false},
        {"within the view distance", {10, 0, 0}, {0, 1}, 15, true, {640, 360}, 0.1f * focal / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.screen_height = c.screen_height;
        bar.view_distance = c.view_distance;
        WorldCanvasPlacement p = place_world_canvas(bar, c.at, view, proj, window);
        ASSERT_EQ(p.visible, c.visible);
        if (!c.visible) continue;
        EXPECT_NEAR(p.centre.x, c.centre.x, 0.05f);
        EXPECT_NEAR(p.centre.y, c.centre.y, 0.05f);
        EXPECT_NEAR(p.scale * bar.reference_size.y, c.height, 0.01f);
    }
}

TEST_F(UiTest, AReusedLayoutCacheMatchesAFreshLayoutAsCanvasesComeAndGo) {
    // The painter and hit testing keep one cache across frames; a canvas that went away must not
    // linger, and one that came must be laid out like the rest.
    load_menu();
    UiLayoutCache cache;
    auto same_as_fresh = [&](const char* when) -> std::size_t {
        SCOPED_TRACE(when);
        std::span<const CanvasLayout> again = cache.layout(engine, ui().window_size);
        std::vector<CanvasLayout> fresh = layout_ui(engine, ui().window_size);
        EXPECT_EQ(again.size(), fresh.size());
        for (std::size_t c = 0; c < std::min(again.size(), fresh.size()); ++c) {
            EXPECT_EQ(again[c].canvas, fresh[c].canvas);
            EXPECT_EQ(again[c].scale, fresh[c].scale);
            EXPECT_EQ(again[c].items.size(), fresh[c].items.size());
            for (std::size_t i = 0; i < std::min(again[c].items.size(), fresh[c].items.size()); ++i) {
                const UiDrawItem &a = again[c].items[i], &b = fresh[c].items[i];
                EXPECT_EQ(a.graphic, b.graphic);
                EXPECT_EQ(a.button, b.button);
                EXPECT_EQ(a.colour, b.colour);
                EXPECT_EQ(a.rect.min, b.rect.min);
                EXPECT_EQ(a.rect.size, b.rect.size);
                EXPECT_EQ(a.interactable, b.interactable);
                EXPECT_EQ(a.selected, b.selected);
            }
        }
        return again.size();
    };
    const std::size_t menu_only = same_as_fresh("the menu");
    SceneObject* popup = engine.create_object("Popup");
    popup->add_component<Canvas>()->sort_order = 10;
    SceneObject* cover = engine.create_object("Cover", popup);
    cover->add_component<RectLayout>()->stretch_full();
    cover->add_component<Image>();
    cover->add_component<Button>();
    EXPECT_EQ(same_as_fresh("a popup on top"), menu_only + 1);
    popup->set_active(false);
    EXPECT_EQ(same_as_fresh("the popup gone"), menu_only);
    at("Canvas/Play").set_active(false);
    same_as_fresh("a button gone");
}

TEST_F(UiTest, NonInteractableButtonIgnoresClicksAndLooksDisabled) {
    load_menu();
    Button& locked = *at("Canvas/Locked").get_component<Button>();
    EXPECT_FALSE(locked.click());
    ui().click(at("Canvas/Locked"));
    pointer(centre_of("Canvas/Locked"), true);
    pointer(centre_of("Canvas/Locked"), false);
    EXPECT_EQ(recorder().calls.find("Plain"), std::string::npos);
    EXPECT_EQ(locked.look(), ButtonLook::disabled);
    auto canvases = layout_ui(engine, ui().window_size);
    for (const CanvasLayout& c : canvases)
        for (const UiDrawItem& i : c.items)
        if (i.object == &at("Canvas/Locked")) {
            EXPECT_FALSE(i.interactable);
            EXPECT_EQ(i.colour, i.graphic->colour * locked.disabled_colour);
        }
}

TEST_F(UiTest, PointerThroughInputClicksOnceAndOnlyWhenReleasedOver) {
    load_menu();
    glm::vec2 play = centre_of("Canvas/Play");
    pointer(play, false);
    Button& b = *at("Canvas/Play").get_component<Button>();
    EXPECT_TRUE(b.hovered());
    EXPECT_EQ(b.look(), ButtonLook::highlighted);
    pointer(play, true);
    EXPECT_EQ(b.look(), ButtonLook::pressed);
    pointer(play, true);  // held: no click yet
    EXPECT_EQ(recorder().count, 0);
    pointer(play, false);
    EXPECT_EQ(recorder().count, 3);  // three bound actions, run once
    pointer(play, false);
    EXPECT_EQ(recorder().count, 3);

    // Pressed on the button, released elsewhere: up but no click.
    pointer(play, true);
    pointer({2, 2}, true);
    EXPECT_FALSE(b.hovered());
    pointer({2, 2}, false);
    EXPECT_EQ(recorder().count, 3);

    // Pitch button: down and up run their own lists, in order.
    recorder().Clear();
    glm::vec2 pitch = centre_of("Canvas/Pitch");
    pointer(pitch, true);
    EXPECT_EQ(recorder().calls, "Number(1)");
    pointer(pitch, false);
    EXPECT_EQ(recorder().calls, "Number(1) Number(0)");
}

TEST_F(UiTest, HeadlessRunsWithoutAPointerSendNoHover) {
    load_menu();
    // The Locked button covers no corner, but a full-screen hit area would: make one and check
    // that no enter call arrives while no pointer was ever fed.
    SceneObject* full = engine.create_object("Full", &at("Canvas"));
    full->add_component<RectLayout>()->stretch_full();
    full->add_component<Image>();
    auto* ev = full->add_component<PointerEvents>();
    ev->on_enter.add(recorder(), "plain");
    for (int i = 0; i < 3; ++i) engine.run_frame(1.0f / 60.0f);
    EXPECT_EQ(recorder().count, 0);
}

TEST_F(UiTest, SliderDragSetsValueFromPointer) {
    load_menu();
    Slider& s = *at("Canvas/Volume").get_component<Slider>();
    UiRect r;
    float scale = 1.0f;
    ASSERT_TRUE(ui_rect_of(at("Canvas/Volume"), ui().window_size, r, &scale));
    glm::vec2 quarter = (r.min + glm::vec2(r.size.x * 0.25f, r.size.y * 0.5f)) * scale;
    pointer(quarter, true);
    EXPECT_NEAR(s.get_value(), 0.25f, 1e-3f);
    pointer(quarter + glm::vec2(10000, 0), true);  // dragged past the end
    EXPECT_EQ(s.get_value(), 1.0f);
    pointer(quarter, false);  // the release itself does not move it
    EXPECT_EQ(s.get_value(), 1.0f);
    EXPECT_EQ(at("Canvas/Volume/Fill").get_component<Image>()->fill(), 1.0f);
    EXPECT_NE(recorder().calls.find("Number(0.25"), std::string::npos);  // on_change got the values
    s.interactable = false;
    pointer(quarter, true);
    EXPECT_EQ(s.get_value(), 1.0f);
}

TEST_F(UiTest, ActionsSkipGoneTargetsAndFollowTemplateCopies) {
    load_menu();
    SceneObject* holder = engine.create_object("Holder");
    auto* own = holder->add_component<UiRecorder>();
    SceneObject* doomed = engine.create_object("Doomed");
    auto* gone = doomed->add_component<UiRecorder>();
    auto* list = holder->add_component<EventList>();
    list->actions.add(*gone, "plain").add(*own, "text", Value("still runs"));
    engine.destroy(doomed);
    engine.run_frame(1.0f / 60.0f);
    EXPECT_EQ(list->actions.invoke(), 1);
    EXPECT_EQ(own->calls, "Text(still runs)");

    // A copy's actions aimed inside the copied subtree aim at the copy.
    own->Clear();
    SceneObject* copy = engine.instantiate(*holder);
    copy->get_component<EventList>()->invoke();
    EXPECT_EQ(copy->get_component<UiRecorder>()->calls, "Text(still runs)");
    EXPECT_EQ(own->calls, "");
}

TEST_F(UiTest, BadBindingsNameTheFileAndPlace) {
    struct Case {
        const char* scene;
        std::vector<const char*> parts;
    };
    const Case cases[] = {
        {"BadOperation", {"scenes/bad_operation.json", "/on_click/0/operation", "no component on 'Recorder' has an operation 'Explode'"}},
        {"BadArgument", {"scenes/bad_argument.json", "/on_click/0/argument", "UiRecorder.text takes text"}},
        {"BadAlign", {"scenes/bad_align.json", "/align", "unknown value 'middle-ish'", "left, center, right"}},
    };
    log::set_echo_level(log::Level::off);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine.load_scene_now(c.scene, &error)) << c.scene;
        for (const char* part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
    log::set_echo_level(log::Level::warn);
}

}  // namespace
}  // namespace tf

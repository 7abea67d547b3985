// The window and renderer's pure parts: camera matrices, culling, text layout, radial fills, window
// sizes, input names, screenshots and the focus pause.
#include <filesystem>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/app/App.h"
#include "platform/audio/AudioSystem.h"
#include "platform/looks/SceneLooks.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/TextFlow.h"
#include "platform/render/UiPainter.h"
#include "platform/render/ViewMath.h"
#include "platform/window/GameView.h"
#include "platform/window/InputNames.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"

using namespace tf;

namespace {

// Compares rendering and window helpers with results that can be worked out by hand, without
// opening a window. Matrices are judged by where points land after the perspective divide in
// to_ndc, text by where pieces are placed under a made-up measuring function, and other helpers by
// tables of inputs and results. to_ndc needs a point whose w is not zero. The last two tests go
// further, one writing real image files and one starting a headless App, and each removes its
// temporary folder at the end.
glm::vec3 to_ndc(const glm::mat4& view_proj, const glm::vec3& world) {
    glm::vec4 c = view_proj * glm::vec4(world, 1.0f);
    return glm::vec3(c) / c.w;
}

}  // namespace

TEST(RenderViewMath, LeftHandedWorldLandsOnScreenTheRightWayRound) {
    const glm::mat4 proj = gl_projection(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
    struct Case {
        const char* what;
        glm::vec3 eye, euler, point;
        float x_sign, y_sign;  // expected sign of the NDC position (0: centred)
    };
    // In the pitched case the eye is 5 up and the target 5 ahead on the ground, so a 45 degree
    // pitch points straight at it. After a turn of 90 degrees about Y, forward is +X and right is
    // -Z.
    const Case cases[] = {
        {"ahead on +Z", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0, 0},
        {"+X is right", {0, 0, 0}, {0, 0, 0}, {3, 0, 10}, 1, 0},
        {"+Y is up", {0, 0, 0}, {0, 0, 0}, {0, 3, 10}, 0, 1},
        {"turned to +X, +X is ahead", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, 0, 0},
        {"turned to +X, -Z is right", {0, 0, 0}, {0, 90, 0}, {10, 0, -3}, 1, 0},
        {"pitched down, the ground ahead is centred", {0, 5, 0}, {45, 0, 0}, {0, 0, 5}, 0, 0},
        {"moved camera", {5, 0, -5}, {0, 0, 0}, {5, 0, 5}, 0, 0},
    };
    for (const Case& c : cases) {
        // The view matrix applies first, then the projection. For the point (3, 0, 10), x becomes
        // 3 / (10 * tan 30° * 16/9), about 0.29, well clear of the 0.05 margin used below.
        glm::vec3 ndc = to_ndc(proj * gl_view_matrix(c.eye, euler_to_quat(c.euler)), c.point);
        SCOPED_TRACE(c.what);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);  // between the clip planes: in front of the camera
        if (c.x_sign == 0) EXPECT_NEAR(ndc.x, 0.0f, 1e-4f);
        else EXPECT_GT(ndc.x * c.x_sign, 0.05f);
        if (c.y_sign == 0) EXPECT_NEAR(ndc.y, 0.0f, 1e-4f);
        else EXPECT_GT(ndc.y * c.y_sign, 0.05f);
    }
    // Behind the camera is not in front of it.
    glm::vec4 behind = proj * gl_view_matrix({0, 0, 0}, glm::quat(1, 0, 0, 0)) * glm::vec4(0, 0, -10, 1);
    // After the divide, x and y would still look centred for this point, so the sign of w is
    // tested instead.
    EXPECT_LT(behind.w, 0.0f);
}

TEST(RenderViewMath, FrustumKeepsWhatIsInViewAndCullsTheRest) {
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity and the camera looks along +Z.
    const glm::mat4 vp = gl_projection(60.0f, 1.0f, 0.3f, 100.0f) * gl_view_matrix({0, 0, 0}, glm::quat(1, 0, 0, 0));
    Frustum f(vp);
    EXPECT_TRUE(f.sphere_visible({0, 0, 10}, 1.0f));
    // The centre is behind the camera, but a radius of 1 reaches to z = 0.5, past the near plane
    // at 0.3.
    EXPECT_TRUE(f.sphere_visible({0, 0, -0.5f}, 1.0f));  // straddles the camera
    EXPECT_FALSE(f.sphere_visible({0, 0, -10}, 1.0f));   // behind
    EXPECT_FALSE(f.sphere_visible({0, 0, 150}, 1.0f));   // past the far plane
    // With a square 60 degree view, the visible half-width at depth 10 is about 5.8. The centre
    // lies about 38 outside the side plane, so a radius of 1 stays out and a radius of 60 reaches
    // in.
    EXPECT_FALSE(f.sphere_visible({50, 0, 10}, 1.0f));   // far off to the side
    EXPECT_TRUE(f.sphere_visible({50, 0, 10}, 60.0f));   // ...unless it is big enough to reach in
}

TEST(RenderTextFlow, WrapsAlignsAndBreaksLines) {
    // Every character is half the font size wide.
    MeasureText measure = [](std::string_view s, bool, float size) { return static_cast<float>(s.size()) * size * 0.5f; };
    const UiRect rect{{100, 50}, {100, 200}};  // 10 characters of size 20 per line
    auto flow = [&](const std::string& text, HAlign h, VAlign v, bool wrap) {
        return flow_text({TextRun{text, false, glm::vec4(1), 20.0f}}, rect, h, v, wrap, measure, 1.0f);
    };

    // Each character is 10 wide. "aaaa bbbb" takes 90 of the 100 available, and adding " cccc"
    // would need 140, so the third word moves down.
    auto left = flow("aaaa bbbb cccc", HAlign::left, VAlign::top, true);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].text, "aaaa bbbb");  // the space before the wrap is dropped
    EXPECT_EQ(left[1].text, "cccc");
    EXPECT_FLOAT_EQ(left[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(left[0].position.y, 50.0f);
    EXPECT_FLOAT_EQ(left[1].position.y, 70.0f);

    auto centred = flow("aaaa bbbb cccc", HAlign::center, VAlign::middle, true);
    ASSERT_EQ(centred.size(), 2u);
    // Each line is centred by its own width: 100 + (100 - 90) / 2 = 105, and 100 + (100 - 40) / 2
    // = 130 for the second.
    EXPECT_FLOAT_EQ(centred[0].position.x, 105.0f);  // 90 wide in 100
    EXPECT_FLOAT_EQ(centred[1].position.x, 130.0f);  // 40 wide
    EXPECT_FLOAT_EQ(centred[0].position.y, 50.0f + (200.0f - 40.0f) / 2);

    auto right = flow("ab\ncd", HAlign::right, VAlign::bottom, true);
    ASSERT_EQ(right.size(), 2u);
    // The right edge is at 200 and "cd" is 20 wide, giving 180. The bottom edge is at 250 and the
    // last line is 20 high, giving 230.
    EXPECT_FLOAT_EQ(right[1].position.x, 180.0f);
    EXPECT_FLOAT_EQ(right[1].position.y, 230.0f);

    // With wrapping off, the text stays whole on one line even though its 140 is wider than the
    // rectangle.
    auto unwrapped = flow("aaaa bbbb cccc", HAlign::left, VAlign::top, false);
    ASSERT_EQ(unwrapped.size(), 1u);
    EXPECT_EQ(unwrapped[0].text, "aaaa bbbb cccc");
}

TEST(RenderTextFlow, RichRunsKeepTheirLookAndShareALine) {
    // Bold measures wider here so that a lost bold flag shows up in the position: the second run
    // starts at 96 with bold widths, but would start at 80 with regular ones.
    MeasureText measure = [](std::string_view s, bool bold, float size) {
        return static_cast<float>(s.size()) * size * (bold ? 0.6f : 0.5f);
    };
    std::vector<TextRun> runs = {{"Big ", true, glm::vec4(1, 0, 0, 1), 40.0f}, {"small", false, glm::vec4(1), 20.0f}};
    auto placed = flow_text(runs, UiRect{{0, 0}, {500, 100}}, HAlign::left, VAlign::top, true, measure, 1.0f);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(placed[0].bold);
    EXPECT_EQ(placed[0].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(placed[1].position.x, 4 * 40.0f * 0.6f);  // after "Big " in bold
    EXPECT_GT(placed[1].position.y, placed[0].position.y);    // the small run sits lower, on the baseline
}

TEST(RenderTextFlow, AReusedFlowGivesWhatAFreshOneGives) {
    // The painter keeps one flow for every label, every frame: pieces and strings left from a
    // longer text must not leak into a shorter one.
    MeasureText measure = [](std::string_view s, bool, float size) { return static_cast<float>(s.size()) * size * 0.5f; };
    const UiRect rect{{0, 0}, {100, 200}};
    // The order matters: a long text comes first, shorter and blank ones follow, and the first is
    // repeated at the end. Leftovers from an earlier text would change the count or the contents
    // of a later result.
    const std::vector<std::vector<TextRun>> texts = {
        {{"aaaa bbbb cccc dddd eeee ffff", false, glm::vec4(1), 20.0f}},
        {{"Big ", true, glm::vec4(1, 0, 0, 1), 40.0f}, {"small\nnext", false, glm::vec4(1), 20.0f}},
        {{"x", false, glm::vec4(1), 20.0f}},
        {{"   ", false, glm::vec4(1), 20.0f}},
        {{"aaaa bbbb cccc dddd eeee ffff", false, glm::vec4(1), 20.0f}},
    };
    TextFlow reused;
    for (const auto& runs : texts) {
        const std::vector<PlacedText> fresh = flow_text(runs, rect, HAlign::center, VAlign::middle, true, measure);
        // A span does not own its elements, so this result is compared before the next call on the
        // same flow.
        std::span<const PlacedText> again = reused.flow(runs, rect, HAlign::center, VAlign::middle, true, measure);
        SCOPED_TRACE(runs[0].text);
        ASSERT_EQ(again.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(again[i].text, fresh[i].text);
            EXPECT_EQ(again[i].position, fresh[i].position);
            EXPECT_EQ(again[i].bold, fresh[i].bold);
            EXPECT_EQ(again[i].font_size, fresh[i].font_size);
        }
    }
}

TEST(RenderViewMath, FogSetsHowFarTheWorldIsDrawn) {
    struct Case {
        const char* what;
        bool enabled;
        Fog::Mode mode;
        float density, start, end, expected;
    };
    // For exp the distance is ln(255) / density, 5.541 / 0.01 = 554.1. For exp2 it is the square
    // root of ln(255) over density, 2.354 / 0.004 = 588.5. A density of 0.0001 would give about
    // 23540, so the far plane of 1000 wins. Zero density also yields the far plane, where the
    // formula would divide by zero.
    const Case cases[] = {
        {"off", false, Fog::Mode::exp2, 0.01f, 0, 300, 1000},
        {"linear ends at its end", true, Fog::Mode::linear, 0.0f, 20, 300, 300},
        {"linear reversed", true, Fog::Mode::linear, 0.0f, 300, 20, 300},
        {"exp: 1/255 left", true, Fog::Mode::exp, 0.01f, 0, 0, 554.13f},
        {"exp2: 1/255 left", true, Fog::Mode::exp2, 0.004f, 0, 0, 588.5f},
        {"thin fog reaches past the camera's far plane", true, Fog::Mode::exp2, 0.0001f, 0, 0, 1000},
        {"no density", true, Fog::Mode::exp, 0.0f, 0, 0, 1000},
    };
    for (const Case& c : cases) {
        Fog f;
        f.enabled = c.enabled;
        f.mode = c.mode;
        f.density = c.density;
        f.start = c.start;
        f.end = c.end;
        EXPECT_NEAR(fog_far_distance(f, 1000.0f), c.expected, 0.5f) << c.what;
    }
}

TEST(RenderTarget, RenderScaleIsClampedAndSizesRound) {
    EXPECT_EQ(scaled_size({1920, 1080}, 1.0f), glm::ivec2(1920, 1080));
    EXPECT_EQ(scaled_size({1920, 1080}, 2.0f / 3.0f), glm::ivec2(1280, 720));
    EXPECT_EQ(scaled_size({1920, 1080}, 0.1f), glm::ivec2(480, 270));  // never below a quarter
    EXPECT_EQ(scaled_size({1920, 1080}, 3.0f), glm::ivec2(1920, 1080));
    // NaN fails every ordered comparison, so it needs an answer of its own; here that is full
    // size.
    EXPECT_EQ(scaled_size({1920, 1080}, std::nanf("")), glm::ivec2(1920, 1080));
    // A quarter of 2 is 0.5, which must come out as 1, since a size of 0 would leave nothing to
    // render into.
    EXPECT_EQ(scaled_size({2, 2}, 0.25f), glm::ivec2(1, 1));
}

TEST(RenderRadialFill, SweepsClockwiseFromTheTopAlongTheOutline) {
    const glm::vec2 lo(0, 0), hi(100, 50);
    // No fill and a NaN fill both give an empty outline, so there is no shape to draw.
    EXPECT_TRUE(radial_fill_outline(lo, hi, 0.0f).empty());
    EXPECT_TRUE(radial_fill_outline(lo, hi, std::nanf("")).empty());
    struct Case {
        float fill;
        glm::vec2 last;
    };
    // The end point follows the fraction of a full turn: a quarter ends at the middle of the right
    // edge, a half at the bottom, three quarters at the left. A fill of 3.0 acts like 1.0 and ends
    // back at the top.
    for (const Case& c : {Case{0.25f, {100, 25}}, Case{0.5f, {50, 50}}, Case{0.75f, {0, 25}}, Case{1.0f, {50, 0}},
                          Case{3.0f, {50, 0}}}) {
        auto pts = radial_fill_outline(lo, hi, c.fill);
        SCOPED_TRACE(c.fill);
        ASSERT_GE(pts.size(), 3u);
        // The first point is the centre of the rectangle, and the outline points follow it. That
        // is why the edge check below starts at index 1.
        EXPECT_EQ(pts[0], glm::vec2(50, 25));
        EXPECT_NEAR(pts[1].x, 50.0f, 1e-3f);  // starts straight up
        EXPECT_NEAR(pts[1].y, 0.0f, 1e-3f);
        EXPECT_NEAR(pts.back().x, c.last.x, 1e-3f);
        EXPECT_NEAR(pts.back().y, c.last.y, 1e-3f);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const glm::vec2 p = pts[i];
            const bool on_edge = std::abs(p.x) < 1e-3f || std::abs(p.x - 100) < 1e-3f || std::abs(p.y) < 1e-3f ||
                                 std::abs(p.y - 50) < 1e-3f;
            EXPECT_TRUE(on_edge) << p.x << "," << p.y;
        }
    }
}

TEST(RenderWindow, PhoneSizeIsNineteenAndAHalfByNine) {
    WindowOptions o;
    EXPECT_EQ(requested_window_size(o), glm::ivec2(1280, 720));
    o.phone = true;
    // Phone mode keeps the height and derives the width: 720 * 19.5 / 9 = 1560. With a height of
    // 400 the result is 866.67, rounded to 867, and the requested width of 800 is ignored.
    EXPECT_EQ(requested_window_size(o), glm::ivec2(1560, 720));
    o.size = {800, 400};
    EXPECT_EQ(requested_window_size(o), glm::ivec2(867, 400));
    o.phone = false;
    o.size = {0, -5};
    EXPECT_EQ(requested_window_size(o), glm::ivec2(16, 16));  // never a zero-sized window
}

TEST(RenderInputNames, KeysButtonsAndAxesUseTheGamesNames) {
    EXPECT_EQ(key_name(SDLK_a), "a");
    EXPECT_EQ(key_name(SDLK_7), "7");
    EXPECT_EQ(key_name(SDLK_SPACE), "space");
    EXPECT_EQ(key_name(SDLK_LSHIFT), "lshift");
    EXPECT_EQ(key_name(SDLK_F1), "f1");
    EXPECT_EQ(key_name(SDLK_F12), "f12");
    EXPECT_EQ(key_name(SDLK_KP_ENTER), "return");
    // A key without a game name gives an empty string, whereas button_name gives a null pointer
    // for an unknown button, so callers must test the two differently.
    EXPECT_EQ(key_name(SDLK_CAPSLOCK), "");
    EXPECT_STREQ(button_name(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "lb");
    EXPECT_STREQ(button_name(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "dpad_left");
    EXPECT_EQ(button_name(SDL_CONTROLLER_BUTTON_INVALID), nullptr);
    EXPECT_STREQ(axis_name(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), "trigger_right");
    EXPECT_FLOAT_EQ(axis_value(32767), 1.0f);
    // The axis range is lopsided, from -32768 to 32767. Dividing both ends by 32767 would give
    // about -1.00003 here, outside the expected range.
    EXPECT_FLOAT_EQ(axis_value(-32768), -1.0f);
    EXPECT_FLOAT_EQ(axis_value(0), 0.0f);
}

TEST(RenderScreenshot, WritesTheFlippedPictureAndReportsFailure) {
    const auto dir = std::filesystem::temp_directory_path() / "tf_render_test";
    // Clears anything an interrupted earlier run left behind, so the checks on created folders and
    // names start from nothing.
    std::filesystem::remove_all(dir);
    // 2x2, GL order (bottom row first): bottom red, green; top blue, white.
    Picture p;
    p.size = {2, 2};
    p.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // GL stores the bottom row first and PNG the top row first. After the flip the rows in p are
    // blue, white and then red, green.
    flip_rows(p);
    std::string why;
    const auto file = dir / "shots" / "a.png";  // the folder is made
    ASSERT_TRUE(write_png(file, p, &why)) << why;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // With 4 bytes per pixel and 2 pixels per row, the second row starts at byte 8. Byte 2 is
    // therefore the blue of the top-left pixel, and bytes 8 and 9 are the red and green of the
    // bottom-left one.
    EXPECT_EQ(px[2], 255);  // top-left is the blue the GL picture had at its top
    EXPECT_EQ(px[8], 255);  // bottom-left red
    EXPECT_EQ(px[9], 0);
    stbi_image_free(px);

    // An empty picture is refused with a reason rather than written as an empty file.
    EXPECT_FALSE(write_png(dir / "empty.png", Picture{}, &why));
    EXPECT_FALSE(why.empty());
    std::filesystem::create_directories(dir / "blocker");
    EXPECT_FALSE(write_png(dir / "blocker", p, &why));  // a folder is in the way
    EXPECT_NE(why.find("blocker"), std::string::npos);

    // Names do not collide, even within one millisecond.
    const auto first = screenshot_name(dir);
    // The first file has to exist before the second name is asked for, so that its name is already
    // taken. Passing null for the reason is allowed.
    ASSERT_TRUE(write_png(first, p, nullptr));
    EXPECT_NE(screenshot_name(dir), first);
    std::filesystem::remove_all(dir);
}

TEST(RenderFocus, LosingFocusPausesAudioAndRegainingOnlyLiftsThatPause) {
    const auto dir = std::filesystem::temp_directory_path() / "tf_render_focus";
    AppOptions o;
    o.headless = true;
    o.assets_dir = std::filesystem::path(TRAILFIRE_TEST_FIXTURES) / "render";
    o.scene = "NoCamera";
    o.data_dir = dir;
    App app(o);
    std::string why;
    ASSERT_TRUE(app.start(&why)) << why;
    Engine& e = app.engine();
    // Raising the event by hand takes the place of a real window losing focus, which a headless
    // App does not have.
    e.focus_changed.raise(false);
    EXPECT_TRUE(audio(e).paused());
    e.focus_changed.raise(true);
    EXPECT_FALSE(audio(e).paused());

    // The game paused itself (its sound switch): coming back must not unpause it.
    audio(e).set_paused(true);
    // The audio is already paused when focus goes, so this loss adds no pause of its own and the
    // return has nothing to lift.
    e.focus_changed.raise(false);
    e.focus_changed.raise(true);
    EXPECT_TRUE(audio(e).paused());
    // The App is shut down before its data folder is deleted, so it is not still running on files
    // that disappear.
    app.shutdown();
    std::filesystem::remove_all(dir);
}

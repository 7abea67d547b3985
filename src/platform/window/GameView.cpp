/*
 * Drives one app in one window: each pass of run() drains the SDL events, applies the window
 * requests, advances the engine, draws, follows the sounds and swaps. init() has to succeed first,
 * because draw() and run() use the renderer, painter and fonts it makes. draw() leaves its time,
 * heap differences and element count in members, which run() gathers for the overlay's history and
 * for the on_frame callback. Screenshots are read back between the drawing and the swap.
 */
#include "platform/window/GameView.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiPainter.h"
#include "platform/services/AppServices.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"

namespace tf {
namespace {

// Milliseconds from a steady clock, so a change of the system time cannot make a difference
// negative; only differences mean anything.
double now_ms() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GameView::GameView(App& app, Window& window) : app_(app), window_(window) {}

GameView::~GameView() {
    // GL objects go before the context the window owns.
    painter_.reset();
    // The painter was built on this renderer's cache, so it goes before the renderer does.
    renderer_.reset();
    world_target_.reset();
}

// Takes effect at the next draw(), which works out the world's size afresh each frame.
void GameView::set_render_scale(float scale) { render_scale_ = clamp_render_scale(scale); }

// The order matters: the painter takes the renderer's cache and the fonts that the ImGui layer
// loads. After a false return painter_ is still null, so draw() must not be called.
bool GameView::init(std::string* error) {
    renderer_ = std::make_unique<SceneRenderer>();
    world_target_ = std::make_unique<RenderTarget>();
    if (!renderer_->init(error)) return false;
    if (!imgui_.init(window_, error)) return false;
    painter_ = std::make_unique<UiPainter>(renderer_->cache(), imgui_.ui_font(), imgui_.ui_bold_font());
    return true;
}

const DrawCounts& GameView::counts() const { return renderer_->counts(); }
void GameView::set_count_pixels(bool on) { renderer_->set_count_pixels(on); }

void GameView::handle_focus(bool focused) {
    if (app_.running()) app_.engine().focus_changed.raise(focused);
}

void GameView::draw() {
    const double t0 = now_ms();
    Engine& e = app_.engine();
    const glm::ivec2 size = window_.size();
    const HeapCount h0 = heap_count_this_thread();
    // At a scale of 0.5 a 1280x720 window gets a 640x360 world, drawn into world_target_ and
    // stretched. When the sizes match, the scene goes straight to the window's framebuffer and the
    // copy is skipped.
    const glm::ivec2 world = scaled_size(size, render_scale_);
    if (world == size) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_->draw(e, size);
    } else {
        world_target_->bind(world);
        renderer_->draw(e, world);
        world_target_->blit_to_window(size);
    }
    const HeapCount h1 = heap_count_this_thread();
    imgui_.begin_frame();
    // Read again so that whatever begin_frame() allocates counts towards neither the scene nor the
    // UI.
    const HeapCount h1b = heap_count_this_thread();
    // The game UI sits under the overlays: ImGui draws its background list first.
    ImDrawList& game_ui = *ImGui::GetBackgroundDrawList();
    // Room for several times the busiest screen's panels and text (about 500 corners), made in the
    // first frame: a text that grows later (a timer, a count) then takes nothing from the heap.
    constexpr int kUiVertices = 4096, kUiIndices = 6144;
    // reserve() does nothing once the capacity is there, so repeating it every frame is cheap.
    game_ui.VtxBuffer.reserve(kUiVertices);
    game_ui.IdxBuffer.reserve(kUiIndices);
    game_ui.CmdBuffer.reserve(256);  // a command for each change of picture or clip
    game_ui._Path.reserve(64);       // an outline's corners
    ui_elements_ = painter_->paint(e, glm::vec2(size), game_ui);
    const HeapCount h2 = heap_count_this_thread();
    scene_heap_ = h1 - h0;
    ui_heap_ = h2 - h1b;
    // Built after the h2 reading, which keeps the overlays' own allocations out of ui_heap_. The
    // history they show ends at the previous frame, since run() records a frame after its swap.
    overlay_.build(e);
    imgui_.end_frame();
    draw_ms_ = now_ms() - t0;
}

// Call this before the swap: afterwards the back buffer's contents are undefined.
void GameView::take_screenshot(const std::filesystem::path& file) {
    glFinish();
    Picture p = read_framebuffer(window_.size());
    std::string why;
    if (write_png(file, p, &why)) {
        log::debug("screenshot written to {}", file.string());
        std::cout << "trailfire: screenshot " << file.string() << "\n";
    } else {
        log::notice("screenshot failed: " + why);
    }
}

// asked_fullscreen_ holds the last request. If the app wants full screen and the window refuses,
// the choice still differs from the window but equals asked_fullscreen_, so nothing more is tried.
// Flipping the choice back matches the window and resets it, and the next flip asks again.
void GameView::follow_display_choices(bool toggle_fullscreen) {
    AppServices& svc = app_services();
    if (toggle_fullscreen) svc.fullscreen = !svc.fullscreen;
    if (svc.fullscreen == window_.fullscreen()) {
        asked_fullscreen_ = svc.fullscreen;
    } else if (svc.fullscreen != asked_fullscreen_) {
        asked_fullscreen_ = svc.fullscreen;  // asked once: a refusal is not retried every frame
        window_.set_fullscreen(svc.fullscreen);
    }
    if (svc.vsync != vsync_) {
        vsync_ = svc.vsync;
        window_.set_vsync(vsync_);
    }
}

int GameView::run(const LoopSettings& s) {
    asked_fullscreen_ = window_.fullscreen();
    vsync_ = app_services().vsync;
    if (s.sound) sound_.open();
    double last = now_ms();
    long long frames = 0;
    int code = 0;
    bool quit = false;
    const bool mark_first_frame = std::getenv("TRAILFIRE_MARK_FIRST_FRAME") != nullptr;
    while (!quit && app_.running()) {
        const double frame_start = now_ms();
        const HeapCount heap_start = heap_count_all_threads();
        Engine& e = app_.engine();
        WindowRequests req;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            imgui_.process(ev);
            const bool overlay_mouse = (overlay_.inspector_visible || overlay_.stats_visible) && imgui_.wants_mouse();
            // Key releases still go through, so letting go of a key held since before ImGui took
            // the keyboard is not lost.
            if ((ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) && imgui_.wants_keyboard()) {
                if (ev.type == SDL_KEYDOWN) continue;  // typing in the inspector is not driving
            }
            events_.feed(ev, e.input, req, overlay_mouse);
        }
        if (req.quit) break;
        follow_display_choices(req.toggle_fullscreen);
        if (req.toggle_stats) overlay_.stats_visible = !overlay_.stats_visible;
        if (req.toggle_inspector) overlay_.inspector_visible = !overlay_.inspector_visible;
        if (req.focus_lost) handle_focus(false);
        if (req.focus_gained) handle_focus(true);

        const glm::ivec2 size = window_.size();
        // Set before the engine frame, so UI work in that frame sees a resize at once.
        if (UiSystem* ui = e.system<UiSystem>()) ui->window_size = glm::vec2(size);

        const double now = now_ms();
        // Milliseconds become seconds: 25 ms between passes gives 0.025.
        const float dt = s.fixed_dt > 0.0f ? s.fixed_dt : static_cast<float>((now - last) / 1000.0);
        last = now;
        const double engine_start = now_ms();
        const HeapCount engine_heap_start = heap_count_this_thread();
        app_.frame(dt);
        const HeapCount engine_heap = heap_count_this_thread() - engine_heap_start;
        const double engine_ms = now_ms() - engine_start;
        // The frame may have stopped the app, so this is checked before the engine is fetched
        // again; e is not used past this point.
        if (!app_.running()) break;
        Engine& e2 = app_.engine();
        const FrameStats logic = e2.stats;
        draw();
        sound_.update(e2);
        OverlayFrame of;
        of.logic_ms = logic.logic_ms;
        of.physics_ms = logic.physics_ms;
        of.draw_ms = logic.draw_ms + draw_ms_;
        of.counts = renderer_->counts();
        of.ui_elements = ui_elements_;
        of.sound_on = sound_.active();
        of.sound_channels = sound_.playing_channels();
        ++frames;

        if (req.screenshot) take_screenshot(screenshot_name(s.screenshot_dir));
        // The small margin absorbs rounding in the summed clock: 0.9999999995 counts as 1 second.
        // A negative setting turns the timed screenshot off.
        if (s.screenshot_after >= 0.0 && e2.time.real_clock + 1e-9 >= s.screenshot_after) {
            take_screenshot(s.screenshot_file.empty() ? screenshot_name(s.screenshot_dir) : s.screenshot_file);
            quit = true;
        }
        if (s.on_frame) {
            glFinish();  // a software renderer works behind the calls; count its time in the frame
            FrameReport r;
            // Taken before the swap, so any wait for vsync is left out, unlike the overlay's
            // frame_ms below.
            r.frame_ms = now_ms() - frame_start;
            r.engine_ms = engine_ms;
            r.draw_ms = draw_ms_;
            r.engine_heap = engine_heap;
            r.scene_heap = scene_heap_;
            r.ui_heap = ui_heap_;
            r.all_heap = heap_count_all_threads() - heap_start;
            s.on_frame(r);
        }
        window_.swap();
        // tools/first_frame.py times a start from the launch to this line; the game's log may be
        // switched off by then, so it goes straight to the error stream
        if (frames == 1 && mark_first_frame) {
            std::fputs("trailfire: first frame shown\n", stderr);
            std::fflush(stderr);
        }
        of.frame_ms = now_ms() - frame_start;
        overlay_.record(of);
        if (e2.quit_requested || App::quit_signalled()) break;
        // Tested after a frame is shown, so a limit of 0 still plays one frame, as 1 does.
        if (s.max_frames >= 0 && frames >= s.max_frames) break;
    }
    return code;
}

}  // namespace tf

// Installs the windowed runner: plays the app in a window, or offscreen when there is no display.
#include <iostream>

#include <SDL2/SDL.h>

#include "platform/app/App.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/services/AppServices.h"
#include "platform/window/GameView.h"
#include "platform/window/Window.h"

namespace tf {
namespace {

int run_windowed(App& app, const WindowOptions& options) {
    const bool offscreen = app.options().offscreen || no_display_available();
    std::string why;
    auto window = Window::open(options, offscreen, &why);
    if (!window) {
        log::notice("cannot draw (" + why + "); running headless");
        return run_headless(app, app.options().frames);
    }
    LoopSettings s;
    s.screenshot_dir = app.options().data_dir / "screenshots";
    s.screenshot_after = options.screenshot_after;
    s.screenshot_file = options.screenshot_file;
    s.max_frames = app.options().frames;
    if (window->offscreen()) {
        // Nothing paces an offscreen run, so it steps at the fixed frame time and repeats exactly.
        s.fixed_dt = 1.0f / app.options().fps;
        std::cout << "trailfire: no display; drawing offscreen (" << window->renderer_name() << "); pictures go to "
                  << (s.screenshot_file.empty() ? s.screenshot_dir.string() : s.screenshot_file.string()) << "\n";
        if (s.screenshot_after < 0.0 && s.max_frames < 0)
            std::cout << "trailfire: offscreen runs until quit; --screenshot-after SECONDS or --frames N ends it\n";
    }
    // A player at a real window gets store pages in the browser; headless and offscreen runs only record them.
    app_services().launch_urls = !window->offscreen();
    app_services().fullscreen = window->fullscreen();
    app_services().vsync = options.vsync;
    GameView view(app, *window);
    if (!view.init(&why)) {
        log::notice("cannot draw (" + why + "); running headless");
        return run_headless(app, app.options().frames);
    }
    view.set_render_scale(options.render_scale);
    return view.run(s);
}

const bool installed = [] {
    set_windowed_runner(run_windowed);
    return true;
}();

}  // namespace
}  // namespace tf

#pragma once
// What the game asks of the app: quit, open a web address, vibrate, the development flag, the
// debug-log switch and the window's full-screen and vsync choices. On desktop, vibration becomes a short camera-shake request (read by the camera
// code) and a debug-log line; web addresses go to the system opener only in a windowed run.
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class AppServices {
public:
    // Ends the app after this frame through its normal exit (objects destroyed, store saved).
    void quit();

    // Opens an http or https address in the system browser. Anything else (another scheme, spaces,
    // control characters, an empty host) is refused with a log line and false. Headless runs only
    // record the address. The opener gets the address as one argument, never through a shell.
    bool open_url(std::string_view url);
    const std::vector<std::string>& opened_urls() const { return opened_; }
    // Opens one of the store pages of assets/config.json ("store_pages": {"app": ..., "developer": ...}).
    bool open_store_page(std::string_view which);

    // A short vibration: starts a camera shake of `shake_seconds`.
    void vibrate();
    float shake_seconds = 0.25f;
    float shake_strength = 0.08f;  // world units
    // Remaining shake (seconds of real time) and its current strength, for the camera.
    float shake_remaining() const;
    float shake_amount() const;
    int vibrations() const { return vibrations_; }

    bool dev_environment() const;

    // The app-wide debug-log switch (the consent screen turns it off).
    void set_debug_log(bool on);
    bool debug_log() const;

    // Whether open_url hands addresses to the system opener (set by the windowed runner).
    bool launch_urls = false;

    // The window's display choices. The windowed runner starts them from its options, flips
    // `fullscreen` on F11 and makes the window follow both every frame, so what the game reads
    // is the window's state; headless runs only keep them. reset() puts them back to a new
    // process's defaults, so a script's restart starts from the stored choices alone.
    bool fullscreen = false;
    bool vsync = true;

    void reset();

private:
    std::vector<std::string> opened_;
    double shake_until_ = -1.0;
    int vibrations_ = 0;
};

AppServices& app_services();

// The web-address check used by open_url.
bool is_openable_url(std::string_view url);

}  // namespace tf

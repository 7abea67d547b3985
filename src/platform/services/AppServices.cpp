/*
 * Turns the game's requests into engine flags, log lines or a started process, through one shared
 * object. open_store_page() looks an address up in the configuration and hands it to open_url(),
 * which checks it, records it and starts the opener only when `launch_urls` is set. vibrate()
 * stores an end time, from which the shake methods work out what is left, so nothing has to count
 * down each frame.
 */
#include "platform/services/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace tf {

namespace {

[[maybe_unused]] const bool app_services_registered = [] {
    register_static_reset([] { app_services().reset(); });
    return true;
}();

// Only `s` is lowered, so `prefix` must be given in lower case. The cast is needed because
// std::tolower is undefined for negative char values.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Hands the address to the desktop's opener as a single argument; no shell ever sees it.
bool launch_opener(const std::string& url) {
    std::string program = "xdg-open";
    // The argument list must end with a null pointer.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (rc != 0) {
        log::warn("open_url: could not start {}: error {}", program, rc);
        return false;
    }
    // Reap the opener in the background so it leaves no zombie process.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

AppServices& app_services() {
    static AppServices s;
    return s;
}

bool is_openable_url(std::string_view url) {
    std::size_t rest = 0;
    if (starts_with_nocase(url, "https://")) rest = 8;
    else if (starts_with_nocase(url, "http://")) rest = 7;
    else return false;
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters
    // A host must follow the scheme.
    std::string_view host = url.substr(rest);
    // Cuts the host out in two steps: "u@h:80/p" becomes "u@h:80", then "h:80". A remainder such
    // as ":80" is a port without a host and is refused.
    host = host.substr(0, host.find_first_of("/?#"));
    if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    return !host.empty() && host.front() != ':' && host.front() != '-';
}

void AppServices::quit() {
    if (Engine* e = engine_if_running()) e->quit_requested = true;
    log::info("quit requested");
}

bool AppServices::open_url(std::string_view url) {
    if (!is_openable_url(url)) {
        log::warn("open_url refused '{}': only http and https addresses are opened", url);
        return false;
    }
    std::string u(url);
    // Recorded before any launch, so the list also holds addresses whose opener failed to start,
    // but no refused ones.
    opened_.push_back(u);
    log::info("open_url {}", u);
    if (!launch_urls) return true;
    return launch_opener(u);
}

bool AppServices::open_store_page(std::string_view which) {
    const auto& config = app_config();
    const std::string key(which);
    // Each level is checked before it is read, because indexing a missing key of a const JSON
    // object is undefined.
    if (!config.contains("store_pages") || !config["store_pages"].is_object() || !config["store_pages"].contains(key) ||
        !config["store_pages"][key].is_string()) {
        log::error("config.json: store_pages/{}: no store page address configured", key);
        return false;
    }
    return open_url(config["store_pages"][key].get<std::string>());
}

void AppServices::vibrate() {
    ++vibrations_;
    // A new vibration restarts the shake and does not add to it: at clock 10.0 it ends at 10.25.
    if (Engine* e = engine_if_running()) shake_until_ = e->time.real_clock + shake_seconds;
    log::debug("vibrate");
}

float AppServices::shake_remaining() const {
    Engine* e = engine_if_running();
    if (!e || shake_until_ < 0.0) return 0.0f;
    double left = shake_until_ - e->time.real_clock;
    return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

float AppServices::shake_amount() const {
    // Also keeps the division below from dividing by zero. With 0.125 of 0.25 seconds left, a
    // strength of 0.08 gives 0.04.
    if (shake_seconds <= 0.0f) return 0.0f;
    // Fades out linearly over the shake.
    return shake_strength * shake_remaining() / shake_seconds;
}

bool AppServices::dev_environment() const {
    Engine* e = engine_if_running();
    return e && e->dev_environment;
}

void AppServices::set_debug_log(bool on) { log::set_enabled(on); }

bool AppServices::debug_log() const { return log::enabled(); }

void AppServices::reset() {
    bool launch = launch_urls;
    *this = AppServices();
    launch_urls = launch;  // a property of how the process runs, not of the game's state
}

}  // namespace tf

// Any bytes as a scene in the build list, started by name and played for a second headless: the
// game either plays it or refuses it with a message, never crashes. The scene sits beside the
// project's real assets (linked in), so its templates, materials and game components all work.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

struct Place {
    fs::path root, assets, scene, data;
};

const Place& place() {
    static const Place p = [] {
        std::string tmpl = (fs::temp_directory_path() / "trailfire-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        Place made{tmpl, fs::path(tmpl) / "assets", fs::path(tmpl) / "assets/scenes/fuzz.json", fs::path(tmpl) / "data"};
        fs::create_directories(made.assets / "scenes");
        for (const auto& entry : fs::directory_iterator(TRAILFIRE_ASSETS_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name != "build.json" && name != "scenes") fs::create_symlink(entry.path(), made.assets / name);
        }
        std::ofstream(made.assets / "build.json") << R"({"scenes": [{"name": "Fuzz", "file": "scenes/fuzz.json"}]})";
        std::atexit([] { fs::remove_all(place().root); });
        return made;
    }();
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::log::set_echo_level(tf::log::Level::off);
    const Place& p = place();
    std::ofstream(p.scene, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                      static_cast<std::streamsize>(size));
    fs::remove_all(p.data);  // each input starts with no progress, so a finding replays alone
    tf::reset_statics();
    tf::log::clear();

    tf::AppOptions options;
    options.headless = true;
    options.assets_dir = p.assets;
    options.data_dir = p.data;
    options.scene = "Fuzz";
    tf::App app(options);
    std::string why;
    if (app.start(&why))
        for (int frame = 0; frame < 60 && !app.engine().quit_requested; ++frame) app.frame();
    app.shutdown();
    return 0;
}

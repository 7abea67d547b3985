// Any bytes as a scene file: the reader gives a scene or one SceneError, never a crash, a hang
// or undefined behaviour. The project's assets are there so templates and materials resolve.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<tf::Engine> engine;
    static int uses = 0;
    // Assets named by inputs stay cached; a fresh engine now and then keeps memory flat.
    if (!engine || ++uses % 2000 == 0) {
        tf::log::set_enabled(false);
        engine.reset();
        engine = std::make_unique<tf::Engine>(TRAILFIRE_ASSETS_DIR);
        tf::set_current_engine(engine.get());
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        tf::SceneLoader loader(*engine);
        loader.load_scene_text(text, "scenes/fuzz.json");
    } catch (const tf::SceneError&) {
        // the one way a bad file may fail
    }
    return 0;
}

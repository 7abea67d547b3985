#pragma once
// The look of the loaded scene: fog and sky. The scene file's "fog" and "sky" sections set them
// at every load (a scene without them gets the defaults), and game code may change them during
// play; a change lasts until the next load.
//
//   "fog": {"enabled": true, "colour": "#8899aa", "density": 0.01, "start": 0, "end": 300, "mode": "exp2"}
//   "sky": "materials/SkyDay"       or  {"material": "materials/SkyDay"}
//          {"top": "#3a6fd8", "horizon": "#cfe3ff", "bottom": "#6b6b6b"}   (a gradient)
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/looks/Material.h"

namespace tf {

struct Fog {
    enum class Mode { linear = 0, exp = 1, exp2 = 2 };
    bool enabled = false;
    glm::vec4 colour{0.5f, 0.5f, 0.5f, 1.0f};
    float density = 0.01f;
    float start = 0.0f, end = 300.0f;  // linear mode
    Mode mode = Mode::exp2;
};

class SceneLooks : public EngineSystem {
public:
    explicit SceneLooks(Engine& e) : engine_(e) {}

    Fog fog;
    // The sky material: a texture in its main slot, or colours "top", "horizon", "bottom".
    std::shared_ptr<Material> sky;
    glm::vec4 ambient{0.35f, 0.38f, 0.42f, 1.0f};

    void reset();  // defaults: no fog, the default gradient sky
    // Sizes every particle effect of the new scene, switched off ones too, for the most it can
    // show at once: effects first played during the ride then allocate nothing.
    void on_scene_loaded() override;
    static std::shared_ptr<Material> default_sky();

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

// The looks of the running engine.
SceneLooks& scene_looks();
SceneLooks& scene_looks(Engine& e);

}  // namespace tf

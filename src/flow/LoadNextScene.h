#pragma once
// Loads the scene named in scene data five seconds after its scene starts, or when its button is
// pressed.
#include <string>

#include "platform/Game.h"

namespace tf {

class LoadNextScene : public Component {
public:
    std::string sceneName;

    void on_first_frame() override;
    void OnClickBtn();

    static constexpr float delay = 5.0f;
};

}  // namespace tf

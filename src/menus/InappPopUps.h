#pragma once
// Shows and hides the offer dialogues of a screen, each together with the dimming backdrop it sits
// in.
#include <vector>

#include "platform/Game.h"

namespace tf {

class InappPopUps : public Component {
public:
    std::vector<Ref<SceneObject>> dialogues;

    void PopUp(int index, bool value);
    void Cross(int index);
};

}  // namespace tf

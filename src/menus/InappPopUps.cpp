#include "menus/InappPopUps.h"

#include "platform/Game.h"

namespace tf {

void InappPopUps::PopUp(int index, bool value) {
    if (index < 0 || static_cast<std::size_t>(index) >= dialogues.size()) return;
    SceneObject* dialogue = dialogues[static_cast<std::size_t>(index)].get();
    if (!dialogue) return;
    if (SceneObject* backdrop = dialogue->parent()) backdrop->set_active(value);
    dialogue->set_active(value);
}

void InappPopUps::Cross(int index) { PopUp(index, false); }

// PopUp takes two arguments, which a bound action cannot carry: code calls it, buttons use Cross.
TF_COMPONENT(InappPopUps) {
    t.field("dialogues", &InappPopUps::dialogues).op("Cross", &InappPopUps::Cross);
}

}  // namespace tf

/*
 * Finds the level button whose shine is active and whose rotator is enabled, and stores its index
 * under the SelectedLevel preference, then copies it into the field. With no such button the
 * preference keeps its earlier value.
 */
#include "menus/SelectedLevelManager.h"

#include <algorithm>

#include "flow/Rotator.h"
#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

void SelectedLevelManager::on_first_frame() {
    const std::size_t n = std::min(shineImages.size(), shineRotator.size());
    for (std::size_t i = 0; i < n; ++i) {
        const SceneObject* shine = shineImages[i].get();
        const Rotator* rotator = shineRotator[i].get();
        // The loop runs on after a match, so the highest matching index wins: with 2 and 5 both
        // lit, 5 stays stored.
        if (!shine || !shine->active_in_scene() || !rotator || !rotator->enabled()) continue;
        prefs().set_int(keys::SelectedLevel, static_cast<int>(i));
        SelectedLevel = prefs().get_int(keys::SelectedLevel);
    }
}

TF_COMPONENT(SelectedLevelManager) {
    t.field("shineImages", &SelectedLevelManager::shineImages)
        .field("shineRotator", &SelectedLevelManager::shineRotator)
        .field("SelectedLevel", &SelectedLevelManager::SelectedLevel);
}

}  // namespace tf

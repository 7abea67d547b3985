/*
 * Turns a list entry's object name into a zero-based index, reads the grade stored under it and
 * switches on the matching number of stars; the remaining stars are left as the scene has them.
 */
#include "shooting/MyStarManager.h"

#include <charconv>

#include "foundation/PrefKeys.h"
#include "platform/Game.h"
#include "shooting/Shown.h"

namespace tf {

int MyStarManager::index_of(const std::string& name) {
    int n = 0;
    const char* end = name.data() + name.size();
    auto [p, ec] = std::from_chars(name.data(), end, n);
    // The whole name must be a number: "12" gives 11, while "12a", "0" and an empty name give -1.
    if (name.empty() || ec != std::errc() || p != end || n < 1) return -1;
    return n - 1;
}

int MyStarManager::star_count(int grade) { return grade >= 1 && grade <= 3 ? 4 - grade : 0; }

void MyStarManager::on_first_frame() {
    const SceneObject* entry = parent.get();
    levelIndex = entry ? index_of(entry->name) : -1;
    if (levelIndex < 0) return;
    const int shown = star_count(prefs().get_int(keys::PosLevel + std::to_string(levelIndex)));
    for (int i = 0; i < shown && i < static_cast<int>(stars.size()); ++i) set_shown(stars[static_cast<std::size_t>(i)], true);
}

TF_COMPONENT(MyStarManager) {
    TF_FIELD(parent);
    TF_FIELD(stars);
    TF_FIELD(levelIndex);
}

}  // namespace tf

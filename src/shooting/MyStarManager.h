#pragma once
// The stars of one level-list entry, from the level's stored grade ("PosLevel" + index):
// 1 shows three stars, 2 two, 3 one, anything else none.
#include <string>
#include <vector>

#include "platform/Game.h"

namespace tf {

class MyStarManager : public Component {
public:
    Ref<SceneObject> parent;
    std::vector<Ref<SceneObject>> stars;
    int levelIndex = -1;

    void on_first_frame() override;

    // The entry's level index from its name (the level counted from 1), or -1 for another name.
    static int index_of(const std::string& name);
    // How many stars a grade shows.
    static int star_count(int grade);
};

}  // namespace tf

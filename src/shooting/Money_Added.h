#pragma once
// The coin booking of a result panel: on the panel's first frame the level's coins go into the
// wallet; on the completion panel (named "Complete") also the level's reward, and the next
// level opens.
#include "platform/Game.h"

namespace tf {

class Text;

class Money_Added : public Component {
public:
    Ref<Text> totalCoinForCoplete;
    int moneyAdded = 0;  // the wallet total being computed (readable by scripts)

    void on_first_frame() override;

private:
    void save_booking();
};

}  // namespace tf

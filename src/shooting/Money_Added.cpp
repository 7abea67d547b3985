#include "shooting/Money_Added.h"

#include <string>

#include "foundation/PrefKeys.h"
#include "platform/Game.h"
#include "shooting/CoinWallet.h"
#include "shooting/Game_controller.h"

namespace tf {

void Money_Added::on_first_frame() {
    PreferenceStore& p = prefs();
    const int coins = p.get_int(keys::Coins);
    moneyAdded = add_coins(p.get_int(keys::TotalCoins), coins);
    p.set_int(keys::TotalCoins, moneyAdded);
    if (object().name != "Complete") return;
    log::info("complete panel");
    if (p.get_int(keys::levelbuyed) == 0) {
        // Without a level controller the saved level is the one that was played.
        Game_controller* gc = Game_controller::instance.get();
        const int played = gc ? gc->level : p.get_int(keys::level);
        p.set_int(keys::levelUnlock, add_coins(played, 2));
    }
    log::info("mission complete{}", p.get_int(keys::levelUnlock));
    const int reward = p.get_int(keys::reward);
    moneyAdded = add_coins(moneyAdded, reward);
    if (Text* label = totalCoinForCoplete.get()) label->text = std::to_string(add_coins(coins, reward));
    p.set_int(keys::TotalCoins, moneyAdded);
}

TF_COMPONENT(Money_Added) {
    t.field("totalCoinForCoplete", &Money_Added::totalCoinForCoplete).field("moneyAdded", &Money_Added::moneyAdded);
}

}  // namespace tf

#include "shooting/Money_Added.h"

#include <algorithm>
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
    if (object().name != "Complete") {
        save_booking();
        return;
    }
    log::info("complete panel");
    if (p.get_int(keys::levelbuyed) == 0) {
        // Without a level controller the saved level is the one that was played.
        Game_controller* gc = Game_controller::instance.get();
        const int played = gc ? gc->level : p.get_int(keys::level);
        // Replaying an early level must not lock levels opened since (paid for, earned by video).
        p.set_int(keys::levelUnlock, std::max(p.get_int(keys::levelUnlock, 2), add_coins(played, 2)));
    }
    log::info("mission complete{}", p.get_int(keys::levelUnlock));
    const int reward = p.get_int(keys::reward);
    moneyAdded = add_coins(moneyAdded, reward);
    if (Text* label = totalCoinForCoplete.get()) label->text = std::to_string(add_coins(coins, reward));
    p.set_int(keys::TotalCoins, moneyAdded);
    save_booking();
}

// A phone may end the app on the result panel without a normal exit; the booking must survive it.
void Money_Added::save_booking() { prefs().save(); }

TF_COMPONENT(Money_Added) {
    t.field("totalCoinForCoplete", &Money_Added::totalCoinForCoplete).field("moneyAdded", &Money_Added::moneyAdded);
}

}  // namespace tf

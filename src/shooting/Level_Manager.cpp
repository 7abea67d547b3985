/*
 * Runs one shooting level from opening to result by chaining delayed calls and a poll. The first
 * frame sets up the level and queues the opening, which queues the start panel, which in turn
 * starts the ride clock and the vehicles. From then on kills arrive through the carDestroy event,
 * while barrels, crates and the rider's death are noted in every frame and acted on at the next
 * poll. The poll also brings in later vehicles and decides between the ending cinematic and the
 * fail panel. The three coin totals are kept in step with the stored "Coins" value, which
 * Money_Added books when a result panel appears.
 */
#include "shooting/Level_Manager.h"

#include <string>

#include "foundation/PrefKeys.h"
#include "platform/Game.h"
#include "shooting/CoinWallet.h"
#include "shooting/Coin.h"
#include "shooting/Enemy_controller.h"
#include "shooting/Event_manager.h"
#include "shooting/Game_controller.h"
#include "shooting/Hardals.h"
#include "shooting/Player_controller.h"
#include "shooting/Shown.h"

namespace tf {

namespace {

// Seconds from the first frame to the end of the opening shot.
constexpr float kOpening = 13.5f;
// Used both as the delay before the complete panel and as the time taken off the ride in
// write_star_grade, so the two stay equal.
constexpr float kEnding = 16.0f;
constexpr float kFailDelay = 3.0f;

// An unset label is skipped, so a level may leave out any of its texts.
void show_text(const Ref<Text>& label, int value) {
    if (Text* t = label.get()) t->text = std::to_string(value);
}

// Whether a level's vehicles all move at the start (2 and 7 hold back their second half).
bool halves_level(int l) { return l == 2 || l == 7; }

}  // namespace

// Kills count only between activation and deactivation; the two calls must stay paired so that the
// event does not keep a subscriber that is switched off.
void Level_Manager::on_activate() { Event_manager::carDestroy.subscribe(*this, &Level_Manager::Task); }

void Level_Manager::on_deactivate() { Event_manager::carDestroy.unsubscribe(*this, &Level_Manager::Task); }

// The level being played: the level controller's, which is the saved one held to its level list,
// so a level root always runs the mission of the level it is; without a controller, the saved one.
int Level_Manager::mission_level() const {
    if (Game_controller* gc = Game_controller::instance.get()) return gc->level;
    return prefs().get_int(keys::level);
}

// Vehicles and barrels of a group are switched together; a group passed as false is hidden,
// whatever the scene had set.
void Level_Manager::set_groups(bool one, bool two) {
    set_shown(enableEnemy1, one);
    set_shown(enableHeardels1, one);
    set_shown(enableEnemy2, two);
    set_shown(enableHeardels2, two);
}

// With either object missing nothing moves, and the object keeps its placement from the scene.
void Level_Manager::place(SceneObject* what, const SceneObject* pose) {
    if (!what || !pose) return;
    // Moved without a sweep, so the rider does not cross every volume between the scene's
    // placement and the spawn.
    physics().teleport(*what, pose->position(), pose->rotation(), true);
}

void Level_Manager::on_first_frame() {
    call_later(&Level_Manager::start_cinematic, kOpening);
    show_text(taskTotalText, task);
    const int lvl = mission_level();
    Player_controller* rider = player.get();
    struct Row {
        float damage;
        bool one, two;
    };
    // Indexed by level, 0 to 9: damage per level, then which of the two groups is shown. Level 2,
    // for example, gives 0.06 with both groups, level 3 gives 0.15 with the second group only.
    static constexpr Row kRows[] = {{0.01f, true, false}, {0.01f, false, true}, {0.06f, true, true},
                                    {0.15f, false, true}, {0.18f, true, false}, {0.2f, true, false},
                                    {0.25f, false, true}, {0.3f, true, true},   {0.35f, false, true},
                                    {0.4f, true, false}};
    // A level outside the table keeps the rider's damage and the groups as the scene has them.
    if (lvl >= 0 && lvl < 10) {
        const Row& r = kRows[lvl];
        if (rider) rider->playerDamage = r.damage;
        set_groups(r.one, r.two);
    }
    calculateCarCoins = calculateBarrelsCoins = calculateCrateCoins = 0;
    set_shown(finishPoint, true);
    set_shown(playerCamra, false);
    set_shown(cinematicCamraStart, true);
    for (const Ref<Text>* label : {&totalVehicalsDdestroyText, &totalDestroyCrate, &destroyBarrelsText, &totalCoinsText,
                                   &totalVehicalsDdestroyText2, &totalDestroyCrate2, &destroyBarrelsText2,
                                   &totalCoinsText2})
        show_text(*label, 0);
    show_text(levelReward, prefs().get_int(keys::reward));
    destroyTotalCars = destroyTotalBarrals = destroyTotalCrate = 0;
    if (rider) place(&rider->object(), playerSpawnPosition.get());
    // Vehicles and spawn points pair up by index; the shorter list sets the limit, and vehicles
    // beyond it stay where they are.
    for (std::size_t i = 0; i < enemySpawnPosition.size() && i < allEnemysCars.size(); ++i)
        place(allEnemysCars[i].get(), enemySpawnPosition[i].get());
    // The later waves' riders are switched off until they join the fight: their limp bodies are
    // made now, not in the frame they appear.
    for (const Ref<SceneObject>& car : allEnemysCars)
        if (const SceneObject* o = car.get())
            o->each_component_in_children<RiderAnimation>([](RiderAnimation* r) { r->prepare_ahead(); }, true);
    // latch_pulses indexes these flags with the position in allBarrels and allCrate, so they must
    // be sized here and the lists must not grow afterwards.
    barrelSeen.assign(allBarrels.size(), false);
    crateSeen.assign(allCrate.size(), false);
    // The fail panels book "Coins": a level ended by the countdown or a failure zone must not book
    // the previous level's coins again.
    write_coins();
}

void Level_Manager::start_cinematic() {
    set_shown(cinematicCamraStart, false);
    set_shown(playerCamra, true);
    if (Game_controller* gc = Game_controller::instance.get()) set_shown(gc->startPanel, true);
    // Both calls get the same delay, so the ride clock and the vehicles start together. With
    // startWait 3 that is 16.5 s after the first frame, and the start panel goes at 17 s.
    call_later(&Level_Manager::Start_Wait, static_cast<float>(startWait));
    call_later(&Level_Manager::EnableEnemyCarsMovement, static_cast<float>(startWait));
}

void Level_Manager::Start_Wait() {
    call_later(&Level_Manager::hidestartpanel, 0.5f);
    if (Game_controller* gc = Game_controller::instance.get()) set_shown(gc->gamePlayManue, true);
    // The ride is timed from here, so the opening and the start panel do not count against the
    // star grade.
    rideStart = game_time().clock;
    rideStarted = true;
}

void Level_Manager::hidestartpanel() {
    if (Game_controller* gc = Game_controller::instance.get()) set_shown(gc->startPanel, false);
}

// Covers the half-open range from..to, cut to the list's size. Vehicles still switched off are
// enabled as well, so wave() only has to show them.
void Level_Manager::set_moving(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < allEnemysCars.size(); ++i) {
        SceneObject* car = allEnemysCars[i].get();
        if (!car) continue;
        if (auto* follower = car->get_component<PathFollower>()) follower->set_enabled(true);
        if (auto* enemy = car->get_component_in_children<Enemy_controller>(true)) enemy->set_enabled(true);
    }
}

void Level_Manager::EnableEnemyCarsMovement() {
    const int lvl = mission_level();
    if (lvl < 0 || lvl > 9) return;
    // On levels 2 and 7 the first size / 2 vehicles start now. With 5 vehicles, 0 and 1 move here
    // and 2 to 4 wait for release_second_half, which splits at the same index.
    set_moving(0, halves_level(lvl) ? allEnemysCars.size() / 2 : allEnemysCars.size());
}

void Level_Manager::release_second_half() { set_moving(allEnemysCars.size() / 2, allEnemysCars.size()); }

// Vehicle a replaces vehicle 0 and vehicle b replaces vehicle 1, each once its predecessor is gone
// and the rider's reachBool is set. The size check tests b alone, which is enough because callers
// pass a smaller than b, and b is at least 3.
void Level_Manager::wave(int a, int b) {
    Player_controller* rider = player.get();
    if (!rider || allEnemysCars.size() <= static_cast<std::size_t>(b)) return;
    // An empty reference counts as gone, just like a vehicle that is switched off.
    auto gone = [&](std::size_t i) {
        const SceneObject* car = allEnemysCars[i].get();
        return !car || !car->active_in_scene();
    };
    if (gone(0) && rider->reachBool) set_shown(allEnemysCars[static_cast<std::size_t>(a)], true);
    if (gone(1) && rider->reachBool) set_shown(allEnemysCars[static_cast<std::size_t>(b)], true);
}

// The barrels' and crates' `isDestroyed` and the rider's `wasted` are up across one frame
// boundary only; the poll reads every 0.2 s, so each frame notes them for the next poll.
void Level_Manager::latch_pulses() {
    for (std::size_t i = 0; i < allBarrels.size(); ++i) {
        const SceneObject* o = allBarrels[i].get();
        const Hardals* h = o ? o->get_component<Hardals>() : nullptr;
        // The seen flag stays set for the rest of the level, so a pulse visible in two frames
        // still adds only one pending barrel.
        if (h && h->isDestroyed && !barrelSeen[i]) {
            barrelSeen[i] = true;
            ++pendingBarrels;
        }
    }
    for (std::size_t i = 0; i < allCrate.size(); ++i) {
        const SceneObject* o = allCrate[i].get();
        const Coin* c = o ? o->get_component<Coin>() : nullptr;
        if (c && c->isDestroyed && !crateSeen[i]) {
            crateSeen[i] = true;
            ++pendingCrates;
        }
    }
    // A flag rather than a count: several pulses between two polls lead to one failure.
    if (const Player_controller* rider = player.get(); rider && rider->wasted) wastedSeen = true;
}

void Level_Manager::on_frame() {
    // Must come before the early return below, or pulses falling between two polls would be lost.
    latch_pulses();
    // Time is added up until it reaches timeStamp, and the frame after that polls. With frames of
    // 0.03 s, seven of them reach 0.21 and the eighth polls; the excess is dropped, not carried
    // over.
    if (time < timeStamp) {
        time += game_time().dt;
        write_coins();
        return;
    }
    time = 0.0f;
    const int lvl = mission_level();
    Player_controller* rider = player.get();
    // Tested before the finish line, so a rider who crosses it with the task met gets the ending
    // and not the failure.
    if (destroyTotalCars >= task) {
        if (Image* box = taskBackground.get()) box->colour = {0.0f, 1.0f, 0.0f, 1.0f};
        write_coins();
        Enable_ending_cinematic();
        set_shown(coinAudioSource, false);
    } else if (rider && rider->crossFinishLine) {
        show_text(totalCoinsText, coin_sum());
        // "Coins" has to be current before the panel opens, because Money_Added reads it on its
        // first frame.
        write_coins();
        if (Game_controller* gc = Game_controller::instance.get()) gc->Main_Manue("fail");
        set_shown(coinAudioSource, false);
    }
    if (wastedSeen) {
        // Cleared before the delayed call is queued, so later polls do not queue it again for the
        // same death.
        wastedSeen = false;
        call_later(&Level_Manager::MissionFail, kFailDelay);
    }
    switch (lvl) {
        case 0: case 5: case 4: case 9: wave(2, 3); break;
        case 1: case 6: case 3: case 8: wave(3, 4); break;
        case 2: case 7:
            wave(2, 3);
            // Until reachBool2 is set, vehicles shown by wave() can stand still: with 4 vehicles,
            // 2 and 3 belong to the held-back half.
            if (rider && rider->reachBool2) {
                set_shown(level3FinishPoint, true);
                release_second_half();
            }
            break;
        default: break;
    }
    // Each pending barrel is credited separately. Two barrels worth 10 add 20 to the total, while
    // the pop-up shows 10, the value of one.
    for (; pendingBarrels > 0; --pendingBarrels) {
        calculateBarrelsCoins = add_coins(calculateBarrelsCoins, BarrelCoins);
        show_text(destroyBarrelsText, calculateBarrelsCoins);
        show_text(destroyBarrelsText2, calculateBarrelsCoins);
        show_text(showCoins, BarrelCoins);
        set_shown(showCoinVisual, true);
        call_later(&Level_Manager::HideCoinsVisual, 1.0f);
    }
    for (; pendingCrates > 0; --pendingCrates) {
        calculateCrateCoins = add_coins(calculateCrateCoins, crateCoins);
        show_text(totalDestroyCrate, calculateCrateCoins);
        show_text(totalDestroyCrate2, calculateCrateCoins);
        show_text(showCoinsOnCreate, crateCoins);
        set_shown(showCoinVisualOnCreate, true);
        call_later(&Level_Manager::HideCoinsVisualOnCreate, 1.0f);
    }
    if (halves_level(lvl) && rider && rider->reachBool2) release_second_half();
    write_coins();
}

// Runs when the event is raised, not at the poll; reaching the task is noticed at the next poll.
void Level_Manager::Task() {
    ++destroyTotalCars;
    show_text(taskToAchiveText, destroyTotalCars);
    calculateCarCoins = add_coins(calculateCarCoins, carCoins);
    show_text(totalVehicalsDdestroyText, calculateCarCoins);
    show_text(totalVehicalsDdestroyText2, calculateCarCoins);
    show_text(showCoins, carCoins);
    set_shown(showCoinVisual, true);
    call_later(&Level_Manager::HideCoinsVisual, 1.0f);
    write_coins();
}

void Level_Manager::HideCoinsVisual() { set_shown(showCoinVisual, false); }

void Level_Manager::HideCoinsVisualOnCreate() { set_shown(showCoinVisualOnCreate, false); }

void Level_Manager::Enable_ending_cinematic() {
    if (Game_controller* gc = Game_controller::instance.get()) {
        set_shown(gc->MapCamera, false);
        set_shown(gc->victoryStage, true);
        set_shown(gc->gamePlayManue, false);
    }
    set_shown(playerCamra, false);
    set_shown(cinematicCamraStart, false);
    set_shown(cinematicCamraVictory, true);
    // The poll calls this method again as long as the task count is met, so more than one call can
    // be queued.
    call_later(&Level_Manager::Enable_complete_panel, kEnding);
}

void Level_Manager::Enable_complete_panel() {
    Game_controller* gc = Game_controller::instance.get();
    if (!gc) return;
    // Later queued calls find the result already shown and leave the grade alone, which keeps the
    // time spent on the panel out of the ride.
    if (!gc->result_shown()) write_star_grade();
    gc->Main_Manue("complete");
}

void Level_Manager::MissionFail() {
    // The clock is put back to normal speed, whatever scale was in force when the rider died.
    game_time().set_time_scale(1.0f);
    show_text(totalCoinsText, coin_sum());
    write_coins();
    if (Game_controller* gc = Game_controller::instance.get()) gc->Main_Manue("fail");
}

int Level_Manager::coin_sum() const { return add_coins(add_coins(calculateCarCoins, calculateBarrelsCoins), calculateCrateCoins); }

// Replaces the stored value with this level's sum instead of adding to it; the reward is left out,
// as Money_Added books it separately. writtenCoins starts at -1, so even a sum of 0 is written the
// first time, and unchanged sums cost no store access.
void Level_Manager::write_coins() {
    const int sum = coin_sum();
    if (sum == writtenCoins) return;
    prefs().set_int(keys::Coins, sum);
    writtenCoins = sum;
}

// One star for winning, one for at least half the health, one for 100 s or less, turned round so
// that lower is better. Health 0.6 and 120 s make 2 stars, grade 4 - 2 = 2.
int Level_Manager::star_grade(float health_left, double seconds) {
    int stars = 1;
    if (health_left >= 0.5f) ++stars;
    if (seconds <= 100.0) ++stars;
    return 4 - stars;
}

// The list shows the grade of a level's best ride: 1 is three stars, 3 one star.
void Level_Manager::write_star_grade() {
    // Without a rider or a health bar the ride counts as undamaged. The bar fills with damage, so
    // a fill of 0.3 leaves 0.7.
    float health_left = 1.0f;
    if (const Player_controller* rider = player.get())
        if (const Image* bar = rider->healthBar.get()) health_left = 1.0f - bar->fill();
    // The ending takes 16 s of the clock after the task; the ride is what came before.
    const double ride = rideStarted ? game_time().clock - rideStart - kEnding : 0.0;
    // With rideStart at 20 and the clock at 116, the ride is 116 - 20 - 16 = 80 s, which earns the
    // time star.
    const int grade = star_grade(health_left, ride);
    const std::string key = keys::PosLevel + std::to_string(mission_level());
    const int stored = prefs().get_int(key);
    // Only a valid stored grade that is as good or better blocks the write. A stored 2 survives a
    // new 3 but gives way to a 1, and a missing or out-of-range value is replaced.
    if (stored >= 1 && stored <= 3 && stored <= grade) return;
    prefs().set_int(key, grade);
}

TF_COMPONENT(Level_Manager) {
    TF_FIELD(enableEnemy1);
    TF_FIELD(enableEnemy2);
    TF_FIELD(enableHeardels1);
    TF_FIELD(enableHeardels2);
    TF_FIELD(finishPoint);
    TF_FIELD(level3FinishPoint);
    TF_FIELD(allEnemysCars);
    TF_FIELD(enemySpawnPosition);
    TF_FIELD(playerSpawnPosition);
    TF_FIELD(allBarrels);
    TF_FIELD(allCrate);
    TF_FIELD(player);
    TF_FIELD(task);
    TF_FIELD(destroyTotalCars);
    TF_FIELD(destroyTotalBarrals);
    TF_FIELD(destroyTotalCrate);
    TF_FIELD(carCoins);
    TF_FIELD(BarrelCoins);
    TF_FIELD(crateCoins);
    TF_FIELD(startWait);
    TF_FIELD(cinematicCamraStart);
    TF_FIELD(playerCamra);
    TF_FIELD(cinematicCamraVictory);
    TF_FIELD(taskToAchiveText);
    TF_FIELD(taskTotalText);
    TF_FIELD(taskBackground);
    TF_FIELD(totalVehicalsDdestroyText);
    TF_FIELD(totalVehicalsDdestroyText2);
    TF_FIELD(destroyBarrelsText);
    TF_FIELD(destroyBarrelsText2);
    TF_FIELD(totalDestroyCrate);
    TF_FIELD(totalDestroyCrate2);
    TF_FIELD(totalCoinsText);
    TF_FIELD(totalCoinsText2);
    TF_FIELD(levelReward);
    TF_FIELD(showCoinVisual);
    TF_FIELD(showCoins);
    TF_FIELD(showCoinVisualOnCreate);
    TF_FIELD(showCoinsOnCreate);
    TF_FIELD(coinAudioSource);
    TF_FIELD(calculateCarCoins);
    TF_FIELD(calculateBarrelsCoins);
    TF_FIELD(calculateCrateCoins);
    // Each method handed to call_later in this class is registered here, along with
    // Enable_ending_cinematic, which the poll calls directly.
    TF_OP(start_cinematic);
    TF_OP(Start_Wait);
    TF_OP(hidestartpanel);
    TF_OP(EnableEnemyCarsMovement);
    TF_OP(HideCoinsVisual);
    TF_OP(HideCoinsVisualOnCreate);
    TF_OP(Enable_ending_cinematic);
    TF_OP(Enable_complete_panel);
    TF_OP(MissionFail);
}

}  // namespace tf

#pragma once
// The mission of one shooting level: sets the enemy damage and the groups by level, places the
// rider and the vehicles, plays the opening, counts kills and coins, brings in the second wave and
// ends the level (task reached: ending cinematic then "complete"; finish without the task or the
// rider's death: "fail").
#include <vector>

#include "platform/Game.h"

namespace tf {

class Text;
class Image;
class Player_controller;

class Level_Manager : public Component {
public:
    // Level content.
    Ref<SceneObject> enableEnemy1, enableEnemy2, enableHeardels1, enableHeardels2;
    Ref<SceneObject> finishPoint, level3FinishPoint;
    std::vector<Ref<SceneObject>> allEnemysCars;
    std::vector<Ref<SceneObject>> enemySpawnPosition;
    Ref<SceneObject> playerSpawnPosition;
    std::vector<Ref<SceneObject>> allBarrels;
    std::vector<Ref<SceneObject>> allCrate;
    Ref<Player_controller> player;

    // Mission and coins.
    int task = 5;
    int destroyTotalCars = 0;
    int destroyTotalBarrals = 0;
    int destroyTotalCrate = 0;
    int carCoins = 0, BarrelCoins = 0, crateCoins = 0;
    int startWait = 0;

    // Presentation.
    Ref<SceneObject> cinematicCamraStart, playerCamra, cinematicCamraVictory;
    Ref<Text> taskToAchiveText, taskTotalText;
    Ref<Image> taskBackground;
    Ref<Text> totalVehicalsDdestroyText, totalVehicalsDdestroyText2;
    Ref<Text> destroyBarrelsText, destroyBarrelsText2;
    Ref<Text> totalDestroyCrate, totalDestroyCrate2;
    Ref<Text> totalCoinsText, totalCoinsText2;
    Ref<Text> levelReward;
    Ref<SceneObject> showCoinVisual;
    Ref<Text> showCoins;
    Ref<SceneObject> showCoinVisualOnCreate;
    Ref<Text> showCoinsOnCreate;
    Ref<SceneObject> coinAudioSource;

    void on_activate() override;
    void on_deactivate() override;
    void on_first_frame() override;
    void on_frame() override;

    void start_cinematic();
    void Start_Wait();
    void hidestartpanel();
    void EnableEnemyCarsMovement();
    void HideCoinsVisual();
    void HideCoinsVisualOnCreate();
    void Enable_ending_cinematic();
    void Enable_complete_panel();
    void MissionFail();

    int coin_sum() const;
    // The list's star grade for a won ride: 1 (three stars) to 3 (one star).
    static int star_grade(float health_left, double seconds);

    // Readable by scripts.
    int calculateCarCoins = 0, calculateBarrelsCoins = 0, calculateCrateCoins = 0;

private:
    void Task();
    int mission_level() const;
    void latch_pulses();
    void wave(int a, int b);
    void release_second_half();
    void set_moving(std::size_t from, std::size_t to);
    void write_coins();
    void set_groups(bool one, bool two);
    void place(SceneObject* what, const SceneObject* pose);
    void write_star_grade();

    float time = 0.0f;
    float timeStamp = 0.2f;
    // One-frame pulses seen between two polls, each credited once at the next poll.
    std::vector<bool> barrelSeen, crateSeen;
    int pendingBarrels = 0, pendingCrates = 0;
    bool wastedSeen = false;
    int writtenCoins = -1;  // the "Coins" value last written
    double rideStart = 0.0;
    bool rideStarted = false;
};

}  // namespace tf

#pragma once
// A career stage ("Level4_CareerMode"): the stage the career list picked ("SelectedLevel", held to
// the twenty stages), ridden on the shooting levels' content: stage k plays shooting level k mod
// 10, and the second ten take more damage per enemy bullet. The shooting controller runs the ride
// unchanged; this component only lends it the level, sharpens the rider and leads the result panel
// back into the career.
#include "platform/Game.h"

namespace tf {

class Text;

class CareerStage : public Component {
public:
    static constexpr int stage_count = 20;
    static constexpr int round_length = 10;

    // The win panel the shooting controller shows on "complete"; its "next" button is hidden on
    // the last stage.
    Ref<SceneObject> completePanel;
    Ref<SceneObject> nextButton;
    // The level box's label, which names the stage instead of the shooting level.
    Ref<Text> stageText;
    // How much more every enemy bullet hurts in the second ten stages.
    float secondRoundDamage = 1.5f;

    int stage = 0;  // the stage being played, 0..19

    void on_create() override;
    void on_frame() override;
    void on_destroy() override;

    // Result panel buttons.
    void Next();
    void Retry();
    void CareerList();

    // The stage the saved choice plays: below 0 the first, past the last (a video at the last
    // stage writes 20) the last.
    static int stage_of(int selected);
    // The career's progress after winning `stage` with `progress` open: one more stage open, never
    // fewer than before, never past the last.
    static int progress_after_win(int progress, int stage);

private:
    void give_back_progress();
    void record_win();
    void sharpen_rider();

    bool had_progress_ = false;
    int progress_ = 0;
    bool given_back_ = false;
    bool won_ = false;
    float sharpened_ = -1.0f;
};

}  // namespace tf

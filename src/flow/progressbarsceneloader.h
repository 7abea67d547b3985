#pragma once
// The loading overlay: survives scene loads, loads a named scene in the background and shows its
// progress on a slider; it also carries a consent panel of its own. There is one per process: a
// later one (each visit of the scene that holds it brings one) removes its overlay and passes its
// loads on to the first.
#include <memory>
#include <string>

#include "platform/Game.h"

namespace tf {

class Slider;
class Text;
struct SceneLoadProgress;

class progressbarsceneloader : public Component {
public:
    TF_STATIC(progressbarsceneloader, Ref<progressbarsceneloader>, instance);

    Ref<Slider> slider;
    std::shared_ptr<SceneLoadProgress> asyncoper;  // the load in progress; empty when none
    Ref<SceneObject> canvas1;
    Ref<Text> leveltxt;
    Ref<SceneObject> concentpanel, loadingbar;

    void on_create() override;
    void on_first_frame() override;

    void loadscene(std::string Sceneindex);
    void switchScreen();
    void disableme();

    static constexpr float switch_delay = 10.0f, hide_delay = 2.0f;

private:
    void show_progress(float progress);
    Sequence load(std::string scene);
    bool duplicate_ = false;
};

}  // namespace tf

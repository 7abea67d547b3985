#include "flow/progressbarsceneloader.h"

#include "foundation/PrefKeys.h"
#include "menus/LevelSelection.h"
#include "platform/Game.h"

namespace tf {

void progressbarsceneloader::on_create() {
    if (instance && instance.get() != this) {
        // Without this every visit would add an overlay, each with its own delayed menu load. The
        // newcomer's overlay goes; the newcomer stays with its scene only so that the scene's
        // buttons bound to it still reach the kept overlay.
        duplicate_ = true;
        for (Ref<SceneObject>* part : {&canvas1, &concentpanel, &loadingbar})
            if (*part && part->get() != &object()) engine().destroy(part->get());
        return;
    }
    instance = this;
    engine().keep_alive(&object());
}

void progressbarsceneloader::on_first_frame() {
    if (duplicate_) return;
    if (prefs().get_int(keys::UserConsent) == 1) {
        if (loadingbar) loadingbar->set_active(true);
        if (concentpanel) {
            concentpanel->set_active(false);
            call_later("switchScreen", switch_delay);
        }
    } else if (concentpanel) {
        concentpanel->set_active(true);
    }
}

void progressbarsceneloader::switchScreen() {
    log::debug("loading overlay: switching to MainMenu");
    engine().load_scene("MainMenu");
}

void progressbarsceneloader::loadscene(std::string Sceneindex) {
    if (duplicate_) {
        if (instance) instance->loadscene(std::move(Sceneindex));
        return;
    }
    show_progress(0.0f);
    if (canvas1) canvas1->set_active(true);
    if (leveltxt) leveltxt->set_text("Level:" + std::to_string(LevelSelection::selected_level + 1));
    // A newer load supersedes the one in progress; its sequence must not hide the overlay.
    stop_sequences();
    start_sequence(load(std::move(Sceneindex)));
}

Sequence progressbarsceneloader::load(std::string scene) {
    asyncoper = engine().load_scene_async(scene);
    for (;;) {
        const bool done = asyncoper->done;
        show_progress(asyncoper->progress);
        if (done) break;
        co_await next_frame();
    }
    const bool failed = asyncoper->failed;
    asyncoper.reset();
    if (failed) {
        // Left up, the overlay would cover the scene that stayed for the rest of the run.
        log::warn("loading overlay: loading scene '{}' failed; the overlay is hidden", scene);
        if (canvas1) canvas1->set_active(false);
        co_return;
    }
    call_later("disableme", hide_delay);
}

void progressbarsceneloader::show_progress(float progress) {
    if (slider) slider->set_value(progress + 0.1f * engine().time.dt);
}

void progressbarsceneloader::disableme() {
    if (canvas1 && canvas1->active_self()) canvas1->set_active(false);
}

TF_COMPONENT(progressbarsceneloader) {
    t.field("slider", &progressbarsceneloader::slider)
        .field("canvas1", &progressbarsceneloader::canvas1)
        .field("leveltxt", &progressbarsceneloader::leveltxt)
        .field("concentpanel", &progressbarsceneloader::concentpanel)
        .field("loadingbar", &progressbarsceneloader::loadingbar)
        .op("loadscene", &progressbarsceneloader::loadscene)
        .op("switchScreen", &progressbarsceneloader::switchScreen)
        .op("disableme", &progressbarsceneloader::disableme);
}

}  // namespace tf

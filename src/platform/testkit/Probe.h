#pragma once
// A component for the engine's own fixture scenes: it writes every lifecycle call it receives to a
// process-wide journal ("label:event") and offers operations that exercise the engine from scripts.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"

namespace tf {

// A plain record in a list field, as game tables keep them (level entries, prizes).
struct ProbeEntry {
    int count = 0;
    std::string name;
    Ref<SceneObject> target;
};

class Probe : public Component {
public:
    std::string label = "probe";
    int frames = 0;
    int late_frames = 0;
    int pings = 0;
    bool waited = false;
    bool after_load = false;
    bool record_frames = false;  // journal every-frame calls too
    Ref<SceneObject> target;     // object to copy, toggle or destroy
    Ref<Probe> partner;
    Ref<SceneObject> spawned;    // the last copy made by Spawn
    std::vector<Ref<SceneObject>> items;
    std::vector<ProbeEntry> entries;
    std::string prefKey;         // written (not saved) on the first frame, when set
    int prefValue = 0;
    float loadProgress = -1.0f;  // of the last LoadSceneInBackground, -1 before any

    TF_STATIC(Probe, std::vector<std::string>, journal);
    TF_STATIC(Probe, Ref<Probe>, instance);  // a process-wide static, as game classes keep them

    void on_create() override;
    void on_activate() override;
    void on_first_frame() override;
    void on_frame() override;
    void on_late_frame() override;
    void on_deactivate() override;
    void on_destroy() override;

    void Ping();
    void PingLater(float seconds);
    void WaitGame(float seconds);
    void WaitReal(float seconds);
    void WaitThenSwitchOffSelf(float seconds);
    void Toggle();
    void SwitchOffSelf();
    void LoadScene(std::string name);
    void LoadSceneInBackground(std::string name);
    void DestroyTarget(float delay);
    void DestroySelf();
    void KeepAlive();
    void Spawn();
    void BecomeInstance();
    void UseTarget();  // dereferences target: a fault when it is empty

private:
    std::shared_ptr<SceneLoadProgress> load_;
    Sequence wait_game(double seconds);
    Sequence wait_real(double seconds);
    Sequence wait_then_switch_off(double seconds);
    void note(const char* event);
};

}  // namespace tf

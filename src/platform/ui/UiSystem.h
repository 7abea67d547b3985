#pragma once
// The UI engine module: each frame it reads the pointer from tf::engine().input, hit tests it
// against the canvases (active graphics that take hits, topmost first) and sends enter, leave,
// down, up, click and drag calls to the pointer handlers of the hit object and its ancestors.
// It also keeps the input focus (the selected button). Scripts drive it directly through
// pointer_enter / pointer_leave / click.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiLayout.h"

namespace tf {

class Button;

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // The window's size in pixels (the window sets it; headless runs keep the default).
    glm::vec2 window_size{1280.0f, 720.0f};
    // Set false to leave the engine's pointer unread (a script drives the pointer calls itself).
    bool read_pointer = true;

    // The topmost object under a window position whose graphic takes hits, or nullptr.
    SceneObject* hit_test(glm::vec2 window_position) const;

    // Input focus.
    void select(Button* b);
    Button* selected() const;

    // Direct driving (scripts, tests): the pointer calls as if the pointer came over `o`, left it,
    // or pressed and released on it. click returns false when `o` is not active in the scene.
    void pointer_enter(SceneObject& o);
    void pointer_leave(SceneObject& o);
    bool click(SceneObject& o);

    SceneObject* hovered() const { return hovered_.empty() ? nullptr : hovered_.front().get(); }

    void on_frame_begin() override;
    void on_scene_loaded() override;

private:
    void update_hover(SceneObject* hit, const PointerEvent& e);
    std::vector<SceneObject*> chain_of(SceneObject* o) const;
    bool hovering_chain_of(SceneObject* hit) const;  // hovered_ is already hit and its ancestors
    PointerEvent event_at(SceneObject* target, glm::vec2 window_position) const;

    Engine& engine_;
    std::vector<Ref<SceneObject>> hovered_;  // the hit object, then its ancestors
    mutable UiLayoutCache layout_;           // hit testing lays out every frame the pointer is in
    Ref<SceneObject> pressed_;               // the object that received the down
    Ref<Component> selected_;
    bool was_held_ = false;
};

// The running engine's UI module (nullptr when none runs).
UiSystem* ui_system();

}  // namespace tf

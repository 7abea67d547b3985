#pragma once
// Keeps a vehicle's contact shadow (a `shadow` disc under it, on a child object) on the ground
// beneath it rather than at its wheels: after the frame's motion a ray goes down from the parent;
// the disc lies on what it meets, turned with the ground and headed as the vehicle, and fades and
// spreads as the vehicle rises, gone at `max_height`. With nothing below within reach it hides.
//
// The fade picks one of a few steps of the disc's material, shared by every shadow on that
// material, so shadows at one step still draw in one batch and the frame allocates nothing.
#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace tf {

class Material;
class MeshRenderer;

class ContactShadow : public Component {
public:
    static constexpr int kFadeSteps = 8;

    float max_height = 6.0f;  // metres above the ground where the shadow has faded out
    float spread = 1.8f;      // its size at that height, times its size on the ground
    float lift = 0.04f;       // above the ground, clear of its triangles

    void on_create() override;
    void on_late_frame() override;

    // How far above the ground the vehicle was at the last late call (-1: no ground in reach).
    float height() const { return height_; }

private:
    MeshRenderer* renderer_ = nullptr;
    glm::vec3 base_scale_{1.0f};
    std::shared_ptr<Material> base_;
    const std::array<std::shared_ptr<Material>, kFadeSteps>* steps_ = nullptr;
    float height_ = -1.0f;
    // What the last ray saw: the vehicle's and the ground's world stamps (0: not cast yet). A
    // vehicle that has not moved since (parked, waiting for its wave, a bike at the start line)
    // over ground that has not moved either keeps its shadow without a new ray.
    std::uint64_t caster_stamp_ = 0, ground_stamp_ = 0;
    Ref<SceneObject> ground_;
    bool had_ground_ = false;
};

}  // namespace tf

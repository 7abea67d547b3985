#pragma once
// A path of waypoints for the path follower: a smooth curve (centripetal Catmull-Rom) through the
// points, measured by distance along it. Points are in the path object's local axes; with no
// points the path runs through the object's children in child order.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tf {

class WaypointPath : public Component {
public:
    std::vector<glm::vec3> points;
    bool closed = false;        // the last point joins back to the first
    int samplesPerSegment = 16;

    float length();
    glm::vec3 point_at(float distance);    // world position; distance clamped (wrapped when closed)
    glm::vec3 tangent_at(float distance);  // unit world direction of travel
    float closest_distance(const glm::vec3& world_point);
    std::size_t waypoint_count();

    // The curve is made as the path comes into play (the scene's load, or its level's activation),
    // not when a vehicle first sets off along it in the middle of a ride.
    void on_activate() override { refresh(); }

private:
    void refresh();
    bool source_changed(int per) const;
    float wrap(float d) const;
    std::size_t segment_at(float d) const;

    std::vector<glm::vec3> source_;  // the waypoints the samples were made from (world)
    // With local points: the points and the object's world matrix they were placed with, so an
    // unmoved path is recognised without transforming every point each frame.
    std::vector<glm::vec3> built_points_;
    glm::mat4 built_world_{1.0f};
    bool built_closed_ = false;
    int built_samples_ = 0;
    std::vector<glm::vec3> samples_;
    std::vector<float> along_;       // distance of each sample from the start
};

}  // namespace tf

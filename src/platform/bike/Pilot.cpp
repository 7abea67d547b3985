#include "platform/bike/Pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/bike/MotorbikeController.h"
#include "platform/core/Cloner.h"
#include "platform/core/Log.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/BikeInput.h"

namespace tf {

namespace {

constexpr float kStep = 1.0f;          // metres between the route samples the pilot rides by
constexpr int kCurveWindow = 3;        // samples each side over which a bend is measured
constexpr float kLateralShare = 0.55f; // of the tyres' cornering grip the pilot dares use
constexpr float kBrakeShare = 0.6f;    // of the full brake it plans with, leaving room to spare
constexpr float kTopShare = 0.95f;     // of the bike's top speed
constexpr float kSlowest = 4.0f;       // m/s: even the tightest bend is ridden, not crawled
constexpr float kLostRoute = 40.0f;    // metres off the route after which it looks for it afresh
// Behind an enemy vehicle: the guns' detector reaches from 2 to 42 m ahead (44 m to the middle of
// a car whose side is in it), the vehicle's own gun sees 30 m round it (31 m to the rider's side).
// Riding in between keeps the target in reach and the rider out of its, which on the later levels,
// where three hits are a death, is the difference between winning and going down.
constexpr float kFollowGap = 37.0f;
constexpr float kOutOfReach = 32.0f;   // nearest it rides to a vehicle while that one can be waited for
constexpr float kLongestGap = 41.0f;   // furthest, still inside the detector
constexpr float kNearestGap = 10.0f;   // where a bend or a hill hides a standing vehicle, no nearer than this
constexpr float kStanding = 0.5f;      // m/s: a vehicle slower than this has stopped
// Seconds a vehicle must have stood before it counts as parked and is closed in on. The vehicles
// stand through a level's opening with their guns already live, and closing in on one then only
// gets the rider shot before the ride has begun.
constexpr float kParked = 18.0f;
constexpr float kCreepAfter = 4.0f;  // seconds held behind a parked vehicle before edging nearer
constexpr float kCreepRate = 1.0f;   // m/s it edges nearer by
constexpr float kSightWide = 7.5f;     // half the detector's width, less a margin, plus half a car
// The guns fire level from 1.05 m above the road; a vehicle's hit volume reaches from 0.15 to 3.45 m
// above its own: it can stand at most this much higher or lower than the bike (with a margin).
constexpr float kSightAbove = 0.6f, kSightBelow = 2.0f;
constexpr float kCloseIn = 4.0f;       // m/s² it plans to shed the closing speed with
// Seconds it stands behind a standing vehicle. The vehicles stand through the level's opening, when
// they cannot be hurt yet, so it waits out more than that.
constexpr float kPatience = 20.0f;
constexpr float kWatchAhead = 150.0f;  // metres ahead it starts minding a vehicle
constexpr float kWatchWide = 15.0f;    // metres either side of the route
constexpr float kPassWide = 3.5f;      // how far beside a wreck it passes
constexpr float kSwerveMost = 4.5f;    // half a road: it stays on it
// Coming back from a stunt or a jump: further off the line or its heading than this, it settles
// first, at a speed that still takes a flip's kicker, then rides on once back on the line a moment.
constexpr float kSettleOffset = 1.0f;      // metres
constexpr float kSettleHeading = 0.14f;    // radians, about 8 degrees
constexpr float kSettleSpeed = 17.5f;      // m/s, 63 km/h
constexpr float kSettledAfter = 0.6f;      // seconds on the line
constexpr float kLongJump = 0.4f;          // seconds in the air after which a landing counts
constexpr float kSettleBrake = 0.25f;      // of the full brake, at most, while settling
constexpr float kRightAngle = 1.5707964f;  // radians: an aim further round than this lies behind
// Getting nowhere while it means to ride (a bike the kit keeps standing up where it cannot get on):
// it presses the respawn control, as a player would. The stunt scene binds the last-checkpoint
// respawn to it; elsewhere it is unbound and does nothing.
constexpr float kStalledFor = 8.0f;        // seconds of game time without headway
constexpr float kHeadway = 3.0f;           // metres along the route that count as getting on
constexpr float kMeansToRide = 2.0f;       // m/s: below this target it is waiting, not stuck
constexpr float kRebase = 0.5f;            // seconds after a press in which the bike is put back
constexpr const char* kRespawnKey = "r";
constexpr long long kSearchEvery = 30;     // frames between looks for the bike or a new route
constexpr long long kWatchEvery = 120;     // frames between looks for new vehicles

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

// How much faster than the vehicle ahead to ride, `gap` metres behind it: from far off, no faster
// than it can brake away again by the following distance; near that, in proportion; too close, slower.
float close_in(float gap, float follow) {
    const float e = gap - follow;
    if (e <= 0.0f) return 0.8f * e;
    return std::min(0.8f * e, std::sqrt(2.0f * kCloseIn * e));
}

}  // namespace

Pilot::~Pilot() {
    if (on_) bike_input().push({});
}

void Pilot::set_on(bool on) {
    if (on == on_) return;
    on_ = on;
    told_no_route_ = false;
    next_bike_search_ = next_route_search_ = 0;
    if (!on) release();
    log::info("pilot {}", on ? "on" : "off");
}

void Pilot::release() {
    bike_input().push({});
    target_kmh_ = 0.0f;
}

void Pilot::on_scene_loaded() {
    bike_ = nullptr;
    route_object_ = nullptr;
    route_.clear();
    routes_.clear();
    routes_seen_ = kNeverLooked;
    watched_.clear();
    index_ = 0;
    swerve_ = 0.0f;
    set_down_ = settling_ = false;
    air_time_ = 0.0f;
    told_no_route_ = false;
    next_bike_search_ = next_route_search_ = 0;
    if (on_) release();
}

void Pilot::speed_profile(const std::vector<float>& curvature, float step, float lateral, float braking, float top,
                          std::vector<float>& out) {
    out.resize(curvature.size());
    for (std::size_t i = 0; i < curvature.size(); ++i)
        out[i] = std::clamp(std::sqrt(lateral / std::max(curvature[i], 1e-5f)), std::min(kSlowest, top), top);
    if (out.empty()) return;
    out.back() = 0.0f;  // the route ends past the finish: stop there rather than ride off the world
    for (std::size_t i = out.size() - 1; i-- > 0;)
        out[i] = std::min(out[i], std::sqrt(out[i + 1] * out[i + 1] + 2.0f * braking * step));
}

void Pilot::build_route(WaypointPath& path) {
    const float length = path.length();
    const std::size_t n = static_cast<std::size_t>(std::floor(length / kStep)) + 1;
    route_.assign(n, Sample{});
    for (std::size_t i = 0; i < n; ++i) route_[i].position = path.point_at(static_cast<float>(i) * kStep);
    auto heading = [&](std::size_t i) {
        const std::size_t a = i > 0 ? i - 1 : 0, b = std::min(i + 1, n - 1);
        glm::vec3 d = flat(route_[b].position - route_[a].position);
        return glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 0, 1);
    };
    curvature_.assign(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 t = heading(i);
        route_[i].right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), t));
        const std::size_t a = i > 0 ? i - 1 : 0, b = std::min(i + 1, n - 1);
        const float run = glm::length(flat(route_[b].position - route_[a].position));
        route_[i].slope = run > 1e-4f ? (route_[b].position.y - route_[a].position.y) / run : 0.0f;
        const std::size_t lo = i >= kCurveWindow ? i - kCurveWindow : 0, hi = std::min(i + kCurveWindow, n - 1);
        if (hi > lo) {
            const float turn = std::acos(std::clamp(glm::dot(heading(lo), heading(hi)), -1.0f, 1.0f));
            curvature_[i] = turn / (static_cast<float>(hi - lo) * kStep);
        }
    }
    float lateral = 17.0f * kLateralShare, braking = 9.0f * kBrakeShare, top = 110.0f / kKmh * kTopShare;
    if (MotorbikeController* bike = bike_.get()) {
        lateral = bike->cornering * kLateralShare;
        braking = bike->brakeDeceleration * kBrakeShare;
        top = bike->topSpeed / kKmh * kTopShare;
    }
    speed_profile(curvature_, kStep, lateral, braking, top, speeds_);
    for (std::size_t i = 0; i < n; ++i) route_[i].speed = speeds_[i];
    index_ = 0;
    swerve_ = 0.0f;
    headway_along_ = -kLostRoute;
    stalled_for_ = rebase_for_ = 0.0f;
}

MotorbikeController* Pilot::find_bike() {
    MotorbikeController* bike = bike_.get();
    if (bike && bike->object().tag == "Player" && bike->object().active_in_scene()) return bike;
    bike_ = nullptr;
    if (frames_ < next_bike_search_) return nullptr;
    next_bike_search_ = frames_ + kSearchEvery;
    engine_.visit_all<MotorbikeController>([this](MotorbikeController& c) {
        if (!bike_ && c.object().tag == "Player") bike_ = &c;
    });
    return bike_.get();
}

bool Pilot::find_route() {
    const SceneObject* current = route_object_.get();
    const bool usable = current && current->active_in_scene() && !route_.empty();
    if (frames_ < next_route_search_) return usable;
    next_route_search_ = frames_ + kSearchEvery;
    // Only the active level's route is active; of several, the nearest to the bike is its level's.
    // The scene is walked again only when something in it was switched on or off, made or
    // destroyed: a ride switches levels seldom, and a walk through the stunt scene's thirty levels
    // every half second cost it a twentieth of its frame.
    if (engine_.scene_changes() != routes_seen_) {
        routes_seen_ = engine_.scene_changes();
        routes_.clear();
        engine_.visit_all<WaypointPath>([this](WaypointPath& p) {
            if (p.object().name == "PilotRoute") routes_.emplace_back(&p);
        });
    }
    const glm::vec3 at = bike_ ? bike_->object().position() : glm::vec3(0.0f);
    WaypointPath* best = routes_.size() == 1 ? routes_.front().get() : nullptr;
    float best_d = std::numeric_limits<float>::max();
    if (routes_.size() > 1)
        for (const Ref<WaypointPath>& r : routes_) {
            WaypointPath* p = r.get();
            if (!p) continue;
            const float d = glm::distance(p->point_at(p->closest_distance(at)), at);
            if (d < best_d) best = p, best_d = d;
        }
    if (!best) {
        route_object_ = nullptr;
        route_.clear();
        if (!told_no_route_) log::info("pilot: no active \"PilotRoute\" to follow; waiting for one");
        told_no_route_ = true;
        return false;
    }
    if (&best->object() != current || route_.empty()) {
        route_object_ = &best->object();
        build_route(*best);
        watch_vehicles();
        log::info("pilot: following '{}' ({:.0f} m)", best->object().path(), best->length());
    }
    told_no_route_ = false;
    return !route_.empty();
}

void Pilot::watch_vehicles() {
    copies_seen_ = Cloner::copies_made();
    std::erase_if(watched_, [](const Watched& w) { return !w.body; });
    // Every object, hidden ones too, as visit_all walks them; the tag is asked first, so only
    // the few vehicles have their components looked through (the fight makes copies all the time,
    // and a cast of every component of the scene at each look cost it a fortieth of its frame).
    struct Walk {
        Pilot& pilot;
        void operator()(SceneObject& o) const {
            if (o.destroy_pending()) return;
            if (o.tag == "enemy")
                for (const auto& c : o.components())
                    if (!c->destroyed() && dynamic_cast<RigidBody*>(c.get())) pilot.watch(o);
            for (const auto& ch : o.children()) (*this)(*ch);
        }
    };
    const Walk walk{*this};
    for (const auto& r : engine_.roots()) walk(*r);
}

void Pilot::watch(SceneObject& body) {
    for (const Watched& w : watched_)
        if (w.body.get() == &body) return;
    watched_.push_back(Watched{&body});
}

std::size_t Pilot::nearest(const glm::vec3& p, std::size_t from, bool everywhere) const {
    const std::size_t n = route_.size();
    const std::size_t lo = everywhere ? 0 : (from > 20 ? from - 20 : 0);
    const std::size_t hi = everywhere ? n : std::min(n, from + 60);
    std::size_t best = std::min(from, n - 1);
    float best_d = std::numeric_limits<float>::max();
    for (std::size_t i = lo; i < hi; ++i) {
        const glm::vec3 d = route_[i].position - p;
        const float d2 = glm::dot(d, d);
        if (d2 < best_d) best = i, best_d = d2;
    }
    return best;
}

float Pilot::along_at(const glm::vec3& p, std::size_t i, float* lateral) const {
    const Sample& s = route_[i];
    const glm::vec3 forward = glm::cross(s.right, glm::vec3(0, 1, 0));
    const glm::vec3 d = p - s.position;
    if (lateral) *lateral = glm::dot(d, s.right);
    return static_cast<float>(i) * kStep + std::clamp(glm::dot(d, forward), -kStep, kStep);
}

const Pilot::Sample& Pilot::sample_at(float along) const {
    const float i = std::clamp(along / kStep, 0.0f, static_cast<float>(route_.size() - 1));
    return route_[static_cast<std::size_t>(std::lround(i))];
}

// Whether a vehicle `gap` metres ahead and `lateral` metres off the line would be in front of the guns
// as the bike points now: on a bend the road ahead swings out of the detector's width, on a hill
// above or below the level shots.
bool Pilot::sighted(const glm::vec3& at, const glm::quat& rot, float lateral, float gap) const {
    const Sample& s = sample_at(along_ + gap);
    const glm::vec3 local = glm::inverse(rot) * (s.position + s.right * lateral - at);
    const float rise = s.position.y - sample_at(along_).position.y;
    return std::abs(local.x) < kSightWide && local.z > 0.0f && rise < kSightAbove && rise > -kSightBelow;
}

// The following distance at which the vehicle would be in the sights, as near kFollowGap as can be
// and out of its own gun's reach. Riding behind a target it cannot hit wins nothing, but closing in
// on a moving one that a bend hides only brings the rider into its reach, and on the later levels
// three or four hits are a death: behind a moving vehicle it waits for the road to straighten. Only
// a vehicle parked where no safe distance sees it is closed in on, no nearer than kNearestGap.
float Pilot::sighted_gap(const glm::vec3& at, const glm::quat& rot, float lateral, bool parked) const {
    for (float d = 0.0f; d <= kLongestGap - kOutOfReach; d += 1.0f) {
        if (kFollowGap - d >= kOutOfReach && sighted(at, rot, lateral, kFollowGap - d)) return kFollowGap - d;
        if (kFollowGap + d <= kLongestGap && sighted(at, rot, lateral, kFollowGap + d)) return kFollowGap + d;
    }
    if (!parked) return kFollowGap;
    for (float gap = kOutOfReach - 1.0f; gap > kNearestGap; gap -= 1.0f)
        if (sighted(at, rot, lateral, gap)) return gap;
    return kNearestGap;
}

// The speed that keeps the enemy vehicle in front within the guns' reach (no limit without one).
float Pilot::follow_speed(const glm::vec3& at, const glm::quat& rot, float bike_speed, float clock, float dt) {
    float limit = std::numeric_limits<float>::max();
    float nearest_gap = kWatchAhead;
    for (Watched& w : watched_) {
        SceneObject* o = w.body.get();
        if (!o || !o->active_in_scene()) {
            w.seen_at = -1.0f;
            continue;
        }
        const bool first = w.seen_at < 0.0f;
        w.index = nearest(o->position(), w.index, first);
        float lateral = 0.0f;
        const float along = along_at(o->position(), w.index, &lateral);
        if (!first && clock > w.seen_at) w.speed += (std::max(0.0f, (along - w.along) / (clock - w.seen_at)) - w.speed) * 0.2f;
        w.stood = w.speed < kStanding ? w.stood + dt : 0.0f;
        w.along = along;
        w.seen_at = clock;
        if (o->tag != "enemy" || w.given_up || std::abs(lateral) > kWatchWide) continue;
        const float gap = along - along_;
        if (gap < -2.0f || gap >= nearest_gap) continue;
        nearest_gap = gap;
        // Standing behind a vehicle that stands too and does not fall to the guns: a player would
        // not wait for ever, and nor does the pilot.
        w.waited = bike_speed < 1.0f && w.speed < 0.5f ? w.waited + dt : 0.0f;
        if (w.waited > kPatience) {
            w.given_up = true;
            log::info("pilot: gave up waiting behind '{}'", o->path());
            continue;
        }
        // Held behind a parked vehicle that does not fall (the shots pass it: something in the way,
        // or its edge only in the sights), it edges nearer, as a player would.
        const bool parked = w.stood > kParked;
        w.held = parked && gap < kLongestGap + 3.0f ? w.held + dt : 0.0f;
        const float creep = std::max(0.0f, w.held - kCreepAfter) * kCreepRate;
        const float follow = std::max(kNearestGap, sighted_gap(at, rot, lateral, parked) - creep);
        limit = std::max(0.0f, w.speed + close_in(gap, follow));
    }
    return limit;
}

// The sideways offset that takes the bike past the nearest wreck (or a vehicle it is about to hit),
// and in `limit` the speed at which it can still swerve that far before reaching it.
float Pilot::avoid_offset(float& limit) {
    float want = 0.0f, nearest_gap = 35.0f;
    limit = std::numeric_limits<float>::max();
    for (const Watched& w : watched_) {
        const SceneObject* o = w.body.get();
        if (!o || !o->active_in_scene() || w.seen_at < 0.0f) continue;
        const float gap = w.along - along_;
        const bool alive = o->tag == "enemy";
        if (gap < -3.0f || gap >= nearest_gap || (alive && gap > 6.0f)) continue;
        float lateral = 0.0f;
        along_at(o->position(), w.index, &lateral);
        if (std::abs(lateral - swerve_) > kPassWide && std::abs(lateral) > kPassWide) continue;
        nearest_gap = gap;
        // Round it on the side with more road; a wreck dead on the line is passed on the left.
        want = std::clamp(lateral > 0.0f ? lateral - kPassWide : lateral + kPassWide, -kSwerveMost, kSwerveMost);
        if (lateral == 0.0f) want = -kPassWide;
        // Not yet beside its line: slow enough to get there in the room left.
        if (std::abs(offset_ - lateral) < kPassWide - 0.5f && gap > 0.0f) limit = std::max(5.0f, 0.6f * gap);
    }
    return want;
}

void Pilot::drive(MotorbikeController& bike) {
    RigidBody* body = bike.body();
    if (!body) return release();
    const SceneObject& o = bike.object();
    const glm::vec3 p = o.position();
    const glm::quat rot = o.rotation();
    const float v = bike.speed / kKmh;
    const float dt = engine_.time.dt;

    std::size_t i = nearest(p, index_, false);
    if (glm::distance(route_[i].position, p) > kLostRoute) i = nearest(p, index_, true);  // respawned or thrown
    index_ = i;
    along_ = along_at(p, i, &offset_);

    // ---- how fast: the bends ahead, then the vehicle in front ----
    float want = sample_at(along_).speed;
    {
        const glm::vec3 forward = glm::cross(route_[i].right, glm::vec3(0, 1, 0));
        const glm::vec3 heading = flat(rot * glm::vec3(0, 0, 1));
        const float askew = glm::length(heading) > 1e-3f
                                ? std::acos(std::clamp(glm::dot(glm::normalize(heading), forward), -1.0f, 1.0f))
                                : 0.0f;
        // Still bouncing from the landing (in the air again, or nose up or down off the slope)
        // counts as unsettled too.
        const float nose = std::asin(std::clamp((rot * glm::vec3(0, 0, 1)).y, -1.0f, 1.0f));
        const bool off_line = std::abs(offset_) > kSettleOffset || askew > kSettleHeading || !bike.grounded ||
                              std::abs(nose - std::atan(route_[i].slope)) > kSettleHeading;
        if (!bike.grounded) {
            air_time_ += dt;
        } else {
            if (air_time_ > kLongJump) set_down_ = true;
            air_time_ = 0.0f;
        }
        if (set_down_) settling_ = off_line, settled_for_ = 0.0f;
        set_down_ = false;
        if (settling_) {
            settled_for_ = off_line ? 0.0f : settled_for_ + dt;
            settling_ = settled_for_ < kSettledAfter;
            want = std::min(want, kSettleSpeed);
        }
    }
    want = std::min(want, follow_speed(p, rot, v, static_cast<float>(engine_.time.clock), dt));

    float passing = 0.0f;
    const float swerve = avoid_offset(passing);
    swerve_ += (swerve - swerve_) * std::min(1.0f, dt * 8.0f);
    want = std::min(want, passing);
    target_kmh_ = want * kKmh;
    // Held still by the game (the finish stops the bike for its celebration) is no stall.
    if (body->kinematic()) stalled_for_ = 0.0f;
    else watch_headway(want, dt);

    BikeControls c;
    const float err = want - v;
    if (want < 0.3f && v < 1.0f) {
        // Standing at the end: a brake held now would reverse the bike.
    } else if (err > -0.5f) {
        c.throttle = std::clamp(0.4f + 0.5f * err, 0.0f, 1.0f);
    } else if (err < -1.5f && v > 1.0f) {
        c.brake = std::clamp(-0.35f * (err + 1.0f), 0.0f, 1.0f);
        // Settling after a landing it only eases off: a hard brake on a bike still bouncing from
        // the landing slews it round.
        if (settling_) c.brake = std::min(c.brake, kSettleBrake);
    }

    // ---- where: pure pursuit of a point ahead on the route ----
    const float look = std::clamp(4.0f + 0.7f * v, 6.0f, 30.0f);
    const Sample& ahead = sample_at(along_ + look);
    const glm::vec3 aim = ahead.position + ahead.right * swerve_;
    const glm::vec3 local = glm::inverse(rot) * (aim - p);
    const float reach = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
    const float alpha = std::atan2(local.x, local.z);
    const float yaw_wanted = 2.0f * std::max(v, 1.0f) * std::sin(alpha) / reach;
    const float yaw_most = std::min(bike.turnRate * std::clamp(std::abs(v) / 3.0f, 0.0f, 1.0f),
                                    bike.cornering / std::max(std::abs(v), 0.1f));
    c.steer = yaw_most > 1e-3f ? std::clamp(yaw_wanted / yaw_most, -1.0f, 1.0f) : (alpha > 0.0f ? 1.0f : -1.0f);
    // Facing away from the aim (turned round by a fall or a flip): the sine above steers ever less
    // the further round the bike faces, and it rode the route backwards. A full turn instead.
    if (std::abs(alpha) > kRightAngle) c.steer = alpha > 0.0f ? 1.0f : -1.0f;

    // ---- in the air: the pitch buttons hold the nose at the slope it will land on ----
    const glm::vec3 fwd = rot * glm::vec3(0, 0, 1), right = rot * glm::vec3(1, 0, 0);
    const float pitch = std::asin(std::clamp(fwd.y, -1.0f, 1.0f));  // nose up positive
    pitch_ = glm::degrees(pitch);
    if (!bike.grounded) {
        const float pitch_rate = -glm::dot(body->angular_velocity(), right);
        const float landing = std::atan(sample_at(along_ + std::max(v, 0.0f) * 0.4f).slope);
        c.lean = std::clamp(2.0f * (pitch - landing) + 1.6f * pitch_rate, -1.0f, 1.0f);
    }
    bike_input().push(c);
}

void Pilot::watch_headway(float want, float dt) {
    // Just pressed: where the respawn puts the bike is the new start.
    if (rebase_for_ > 0.0f) {
        rebase_for_ -= dt;
        headway_along_ = along_;
        stalled_for_ = 0.0f;
        return;
    }
    // Further than it has been by a few metres: a fresh start. A bike that the kit keeps putting
    // back, and that goes down again before it gets past where it went down, gets nowhere.
    if (along_ > headway_along_ + kHeadway) {
        headway_along_ = along_;
        stalled_for_ = 0.0f;
        return;
    }
    if (want > kMeansToRide) stalled_for_ += dt;
    if (stalled_for_ < kStalledFor) return;
    log::info("pilot: no headway for {:.0f} s at {:.0f} m; pressing respawn", kStalledFor, along_);
    // A tap: down in the next frame, up in the one after.
    engine_.input.set_key(kRespawnKey, true);
    engine_.input.set_key(kRespawnKey, false);
    rebase_for_ = kRebase;
    stalled_for_ = 0.0f;
}

void Pilot::on_frame_begin() {
    ++frames_;
    if (!on_) return;
    MotorbikeController* bike = find_bike();
    if (!bike || !find_route()) return release();
    if (!bike->active_and_enabled()) {  // a rail or a flip has the bike
        set_down_ = true;
        return release();
    }
    // Vehicles come into a scene with it or as copies; a look through a scene that has made none
    // since would find nothing new, and walking every object of it, hidden ones too, cost the stunt
    // scene (thirty levels, five tracks) a tenth of its frame.
    if (frames_ % kWatchEvery == 0 && Cloner::copies_made() != copies_seen_) watch_vehicles();
    drive(*bike);
}

namespace {
const bool pilot_registered = [] {
    register_engine_module("pilot", [](Engine& e) { return std::make_unique<Pilot>(e); });
    return true;
}();
}  // namespace

}  // namespace tf

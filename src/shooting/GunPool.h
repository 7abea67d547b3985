#pragma once
// What the rider's guns and the enemies' guns share: a pool of bullets that wait at the muzzle,
// a fire rate, a spinning barrel, a spent shell per shot, and each fired bullet's lifetime.
//
// A fired bullet's lifetime is kept in a list owned by the gun rather than in a timed sequence
// per shot, so steady fire allocates nothing; like a sequence, it ends when the gun is switched
// off (bullets already fired then stay out).
#include <vector>

#include "platform/Game.h"

namespace tf {

class GunPool : public Component {
public:
    Ref<SceneObject> bulletposition;   // the muzzle: waiting bullets sit here and take its rotation
    Ref<SceneObject> shellPosition;    // where the spent-shell copy appears at each shot
    std::vector<Ref<SceneObject>> bullet;  // the pool; an element's first child is the visible bullet
    Ref<SceneObject> shell;            // spent-shell template
    int bulletRange = 0;               // lifetime of a fired bullet, seconds of game time
    Ref<SceneObject> GunSpin;          // the rotating barrel
    Ref<SceneObject> muzzelFlash;
    int rotatespeed = 0;               // barrel spin, degrees per second
    float fireRate = 0.0f;             // minimum seconds between two shots
    float nextFire = 0.0f;             // the game clock must be past this for the next shot

    void on_first_frame() override;
    void on_deactivate() override;

    // Bullets fired and not yet expired (for tests and the inspector).
    std::size_t bullets_out() const { return out_.size(); }

protected:
    GunPool();

    // Waiting bullets (switched off) go back to the muzzle.
    void reset_pool();
    void spin_barrel();
    void show_flash(bool on);
    // Fires the first element within 1.0 of the muzzle if the clock is past nextFire. With every
    // element out, nothing is fired and nextFire stays.
    bool try_fire();
    // Switches off the fired bullets whose lifetime has ended.
    void expire_bullets();

private:
    struct Out {
        int index;
        double due;
    };
    std::vector<Out> out_;
};

}  // namespace tf

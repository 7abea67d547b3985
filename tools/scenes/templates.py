"""The reusable pieces, written to assets/templates/NAME.json and placed in scenes as instances.

Each template carries its engine parts (meshes, colliders, bodies, triggers, tags, placement). The
game's components for guns, enemies, barrels and so on join them when they exist; a "slot" comment
names the component and the fields that will point at each part, so the parts are already where
those fields expect them. References inside a template are paths from the template's root.
"""
from .common import box_mesh, instance, mesh, model, obj, ref, trigger_box
from .ui import PANEL_LEFT, SAFE_TOP, full, image, label, rect, text

PLAYER_POOL = 8  # bullets per gun of the rider's bike
ENEMY_POOL = 4  # bullets per enemy vehicle
# Distances per frame at 60 frames per second.
RIDER_BULLET_SPEED = 2
ENEMY_BULLET_SPEED = 1
# Physics layers. Every collider under the rider's body reports to the rider's own components, so
# the target detector (a volume reaching 40 m ahead) must meet neither the level's markers (the
# bike would "cross" the finish early) nor enemy bullets (hits it never took): config.json lets
# layer 9 ignore layers 10 and 11. For the same reason the rider's bullet pools are not under the
# bike but beside it in the scene ("bullet_pool").
DETECTOR_LAYER = 9
MARKER_LAYER = 10
ENEMY_BULLET_LAYER = 11
# Wrecks (layer 8) meet only the ground and each other: the shooting rider rides on a layer of
# its own so that a flung wreck cannot stop its bike; spent shells fall on the wrecks' layer for
# the same reason (they appear beside the guns, inside the bike's collider).
WRECK_LAYER = 8
SHELL_LAYER = WRECK_LAYER
RIDER_LAYER = 12
# Drawn only by the mini-map's camera (its culling mask), never by the scene's: the vehicles' map
# icons and the level's map road. Nothing on it collides.
MAP_LAYER = 13
# The stunt courses' solid pieces and ground. Their trigger volumes (checkpoints, rails, flips,
# ramp camera zones, the finish) are markers, and config.json keeps the two layers apart: the
# engine would otherwise test every volume against the ramp or deck it stands on at every step,
# the largest cost of a stunt level's frame.
TRACK_LAYER = 14
# The vehicles' rider detectors look only for the rider: config.json lets their layer meet the
# rider's alone, since a 30 m sphere on the default layer tested the ground, the barrels, the
# crates and every spent shell and bullet around it at each step (half a fight's pairs).
RIDER_DETECTOR_LAYER = 15
# The rider's bullets fly through the rider's target detector (its 40 m volume stands ahead of the
# guns) and neither side takes anything from the other (a bullet stops at no detector, the detector
# aims at no bullet), yet the pair was tested, and each bullet swept through the volume, at every
# step: config.json keeps the two layers apart. They meet everything else as on the default layer
# (the wrecks' layer lists them too). No bullet takes anything from another either (the rider's stop at
# enemies, the street, barriers and coins, the enemies' at the street and the rider), so config.json
# keeps bullets apart from bullets: layers 11 and 16 meet neither themselves nor each other.
RIDER_BULLET_LAYER = 16
# A coin to pick up answers only the rider's touch; on the default layer its volume was tested
# against the ground and the rider's target detector at every step it spun. config.json lets its
# layer meet the rider's alone.
PICKUP_LAYER = 17


def _wheel(name, z, radius=0.38, x=0.0):
    return obj(name, [model("wheel" if radius < 0.4 else "car_wheel")], position=[x, radius, z], rotation=[0, 0, 90])


def _shadow(kind, y=0.04):
    """The soft dark patch under a vehicle that sets it on the ground: kept on the ground below a
    jump, fading and spreading with the height."""
    return obj("Shadow", [model(f"{kind}_shadow", "materials/shadow"), {"type": "ContactShadow"}], position=[0, y, 0])


def _bike_look(paint, paint_material):
    """A motorbike's drawn parts in its axes: the painted shell, the dark trim and the metal."""
    return [
        obj("Frame", [model(paint, paint_material)], position=[0, 0.75, 0]),
        obj("Trim", [model("bike_trim", "materials/bike_dark")], position=[0, 0.75, 0]),
        obj("Metal", [model("bike_metal", "materials/bike_metal")], position=[0, 0.75, 0]),
    ]


def _gun(name, x):
    # The shooting bike adds Auto_Shoot (see shooting_bike); the firing sound is this object's AudioSource.
    return obj(name, [{"type": "AudioSource", "clip": "sounds/gun_burst", "loop": True, "volume": 0.6}], [
        obj("Spin", [model("gun_barrels")], position=[0, 0, 0.2], rotation=[90, 0, 0]),
        obj("Muzzle", position=[0, 0, 0.5]),
        obj("Flash", [{"type": "ParticleEmitter", "preset": "muzzle_flash"}], position=[0, 0, 0.55], active=False),
        obj("ShellPoint", position=[0.12 if x > 0 else -0.12, 0.05, 0]),
    ], position=[x, 0, 0])


def bike():
    """The rider's bike: body, bike kit, rider, weather followers, sounds and two gun mounts."""
    return obj("Player", [
        {"type": "RigidBody", "mass": 200, "center_of_mass": [0, 0.45, 0]},
        {"type": "BoxCollider", "size": [0.35, 0.5, 1.5], "center": [0, 0.75, 0]},
        {"type": "MotorbikeController", "motor_idle": ref("PlayerSounds", "AudioSource"),
         "motor_high": ref("PlayerSounds/High", "AudioSource"),
         "landing_sound": ref("PlayerSounds/Landing", "AudioSource"), "skid_sound": ref("PlayerSounds/Skid", "AudioSource")},
        # The shooting bike adds Player_controller and CarRotate (shooting_bike).
    ], [
        _wheel("Front Wheel", 0.75), _wheel("Rear Wheel", -0.75),
        *_bike_look("bike_paint", "materials/bike_body"),
        obj("Guns", [model("bike_guns")], [_gun("Left Gun", -0.3), _gun("Right Gun", 0.3)], position=[0, 1.05, 0.8]),
        obj("Rider", [model("rider")], position=[0, 1.45, -0.1], rotation=[18, 0, 0]),
        _shadow("bike"),
        obj("RiderRig", [{"type": "RiderAnimation", "bike_controller": ref(".", "MotorbikeController"),
                          "rider": ref("Rider")}]),
        # The shooting bike adds its Enemy_detecter here.
        obj("EnemyDetector", [trigger_box([16, 4, 40], [0, 1, 22])], layer=DETECTOR_LAYER),
        obj("BikeFire", [{"type": "ParticleEmitter", "preset": "fire", "box": [0.4, 0.2, 0.8]}],
            position=[0, 1.0, 0], active=False),
        obj("PlayerSnow", [{"type": "ParticleEmitter", "preset": "snow", "box": [6, 0.5, 6], "rate": 60}],
            position=[0, 6, 4], active=False),
        obj("PlayerRain", [{"type": "ParticleEmitter", "preset": "rain", "box": [6, 0.5, 6], "rate": 140}],
            position=[0, 7, 4], active=False),
        # The motor: the kit cross-fades the idle hum into the revving one under it, each at most
        # as loud as written here. Under one object, so the game silences them all with it.
        obj("PlayerSounds", [{"type": "AudioSource", "clip": "sounds/engine_idle", "loop": True, "volume": 0.4,
                              "play_on_activate": True}], [
            obj("High", [{"type": "AudioSource", "clip": "sounds/engine_high", "loop": True, "volume": 0.55,
                          "play_on_activate": True}]),
            # The tyres: a thump on landing or a fall, a scrub while they slide (the kit plays both).
            obj("Landing", [{"type": "AudioSource", "clip": "sounds/landing", "volume": 0.8}]),
            obj("Skid", [{"type": "AudioSource", "clip": "sounds/skid", "loop": True, "volume": 0.45}])]),
    ], tag="Player")


def _pooled_bullet(mover, speed, tag, **kw):
    return obj("Bullet", [{"type": "SphereCollider", "is_trigger": True, "radius": 0.15},
                          {"type": mover, "speed": speed, "bullet": ref("Visible"), "explosion": ref("Impact"),
                           "enableAterTime": 0.2}], [
        obj("Visible", [mesh("cylinder", "materials/bullet", radius=0.05, height=0.7, segments=6)], rotation=[90, 0, 0]),
        obj("Impact", [{"type": "ParticleEmitter", "preset": "sparks", "burst": 12, "box": [0.2, 0.2, 0.2]}],
            active=False),
    ], tag=tag, active=False, **kw)


def _auto_shoot(gun, shell_template):
    g = f"Guns/{gun}"
    return {"type": "Auto_Shoot", "bulletposition": ref(f"{g}/Muzzle"), "shellPosition": ref(f"{g}/ShellPoint"),
            "shell": {"template": shell_template}, "bulletRange": 1, "GunSpin": ref(f"{g}/Spin"),
            "muzzelFlash": ref(f"{g}/Flash"), "rotatespeed": 900, "fireRate": 0.12,
            "enemyDetecter": ref("EnemyDetector", "Enemy_detecter"), "shellFx": ref(g, "AudioSource")}


def shooting_bike():
    """The bike of the shooting levels: the rider's bike with the rider's damage, the air pitch,
    the target detector and the two guns. The scene gives the guns their pools and the rider its
    HUD bar and hit overlay."""
    b = bike()
    b["layer"] = RIDER_LAYER
    b["components"] += [
        # The hit volume of the rider, on the bike itself so that its calls reach the rider: the
        # enemies aim at the bike's foot, which the solid body alone would let bullets pass under.
        trigger_box([1.2, 2.4, 2.4], [0, 0.6, 0]),
        {"type": "Player_controller", "bikeFire": ref("BikeFire"), "guns": ref("Guns"),
         "bikeAnimation": ref("RiderRig", "RiderAnimation"), "enemyDetector": ref("EnemyDetector", "Enemy_detecter"),
         "player": ref("."), "rb": ref(".", "RigidBody")},
        # The pitch torque is scaled by the frame time: 6000 turns the bike about 2 rad/s² in the air.
        {"type": "CarRotate", "speed": 6000, "rcar": ref(".", "MotorbikeController"), "rgbody": ref(".", "RigidBody")},
    ]
    for child in b["children"]:
        if child["name"] == "Guns":
            for gun, shell_template in zip(child["children"], ("shell_left", "shell")):
                gun["components"].append(_auto_shoot(gun["name"], shell_template))
        if child["name"] == "EnemyDetector":
            child["components"].append({"type": "Enemy_detecter", "leftBulletPosition": ref("Guns/Left Gun/Muzzle"),
                                        "rightBulletPosition": ref("Guns/Right Gun/Muzzle")})
    return b


def bullet():
    """A pooled bullet of the rider: waits inactive at its muzzle; its first child is what is seen."""
    return _pooled_bullet("Bullet_Move", RIDER_BULLET_SPEED, "bullet", layer=RIDER_BULLET_LAYER)


def bullet_pool():
    """The bullets of one gun of the rider, waiting at its muzzle."""
    return obj("Pool", children=[instance("bullet", f"Bullet {i + 1}") for i in range(PLAYER_POOL)])


def enemy_bullet():
    return _pooled_bullet("Bullet_move_enemy", ENEMY_BULLET_SPEED, "enemybulet", layer=ENEMY_BULLET_LAYER)


def _shell(kind):
    """A spent shell thrown from a gun at each shot (copied, then destroyed): `Shell` goes to +X,
    `Bullet_shell_Left` to -X."""
    return obj("Shell", [
        {"type": "RigidBody", "mass": 0.05},
        {"type": "CapsuleCollider", "radius": 0.02, "height": 0.08, "direction": 2},
        mesh("cylinder", "materials/brass", radius=0.02, height=0.08),
        {"type": "AudioSource", "clip": "sounds/shell_click", "volume": 0.3, "enabled": False,
         "play_on_activate": True},
        {"type": kind, "rb": ref(".", "RigidBody")},
    ], layer=SHELL_LAYER)


def shell():
    return _shell("Shell")


def shell_left():
    return _shell("Bullet_shell_Left")


def _enemy_parts(body):
    """What every enemy vehicle has beside its body: its map icon, a detector and the explosion.

    The vehicle root carries the waypoint path follower; the body is its first child and the map
    icon its second, so the root (the body's parent) and all under it go to layer 8 when the
    vehicle is destroyed. The vehicle's bullets wait in the level, outside the moving vehicle."""
    muzzle = ref(f"{body['name']}/Guns/Muzzle")
    return [
        body,
        # Seen only by the mini-map's camera.
        obj("MapIcon", [box_mesh([7, 0.1, 7], "materials/map_enemy")], position=[0, 6, 0], layer=MAP_LAYER),
        obj("PlayerDetector", [{"type": "SphereCollider", "is_trigger": True, "radius": 30},
                               {"type": "Player_detecter", "leftBulletPosition": muzzle,
                                "rightBulletPosition": muzzle}], layer=RIDER_DETECTOR_LAYER),
        obj("Explosion", [{"type": "ParticleEmitter", "preset": "explosion", "burst": 60, "box": [2, 1, 2]}],
            active=False),
    ]


def _enemy_guns(body, y, z):
    g = f"{body}/Guns"
    return obj("Guns", [model("enemy_guns"),
                        {"type": "Auto_shoot_enemy", "bulletposition": ref(f"{g}/Muzzle"),
                         "shellPosition": ref(f"{g}/ShellPoint"), "shell": {"template": "shell"}, "bulletRange": 2,
                         "GunSpin": ref(f"{g}/Spin"), "muzzelFlash": ref(f"{g}/Flash"), "rotatespeed": 600,
                         "fireRate": 0.5, "gunActiveWait": 1,
                         "playerDetector": ref("PlayerDetector", "Player_detecter")}], [
        obj("Spin", [model("enemy_gun_barrels")], position=[0, 0, 0.5], rotation=[90, 0, 0]),
        obj("Muzzle", position=[0, 0, 0.85]),
        obj("Flash", [{"type": "ParticleEmitter", "preset": "muzzle_flash"}], position=[0, 0, 0.9], active=False),
        obj("ShellPoint", position=[0.2, 0.1, 0]),
    ], position=[0, y, z])


def _health_bar(y, width=160):
    """A target's health bar above it, facing the camera: the green plate is what is left, the
    image's fill (the damage the controller adds) eats it from the right in red."""
    return obj("HealthBar", [
        {"type": "Canvas", "world_space": True, "reference_size": [width, 18], "world_scale": 0.01,
         "screen_height": [0.009, 0.022], "view_distance": 120, "backing": "#3ccf4eff"},
        {"type": "Image", "fill_amount": 0, "colour": "#c62020ff", "fill_direction": "right_to_left",
         "raycast_target": False},
    ], position=[0, y, 0])


def _enemy_controller(body, **kw):
    c = {"type": "Enemy_controller", "bar": ref(f"{body}/HealthBar", "Image"),
         "playerDetector": ref("PlayerDetector", "Player_detecter"), "explosion": ref("Explosion"),
         "rb": ref(body, "RigidBody"), "Guns": ref(f"{body}/Guns"), "pathCarrier": ref("."),
         "EnemymapIcon": ref("MapIcon"), "enabled": False}
    c.update(kw)
    return c


def enemy_car():
    body = obj("Body", [
        {"type": "RigidBody", "mass": 1500, "is_kinematic": True},
        {"type": "BoxCollider", "size": [2.0, 1.1, 4.2], "center": [0, 0.85, 0]},
        # The hit volume reaches well above the car (the rider's guns fire level, and the road
        # climbs and dips between the two) but stays off the ground, which would keep it in
        # trigger calls at every step.
        trigger_box([2.4, 3.3, 4.6], [0, 1.8, 0]),
        model("car_paint", "materials/enemy_car"),
        _enemy_controller("Body", wheel=[ref(f"Body/Wheel {i}") for i in range(1, 5)], wheelPartical=ref("Body/Dust")),
    ], [
        obj("Trim", [model("car_trim")]),
        obj("Cabin", [model("car_cabin", "materials/enemy_glass")], position=[0, 0.7, -0.3]),
        _wheel("Wheel 1", 1.4, 0.42, x=-1.0), _wheel("Wheel 2", 1.4, 0.42, x=1.0),
        _wheel("Wheel 3", -1.4, 0.42, x=-1.0), _wheel("Wheel 4", -1.4, 0.42, x=1.0),
        _enemy_guns("Body", 1.2, 0.4),
        _health_bar(2.4),
        obj("Dust", [{"type": "ParticleEmitter", "preset": "dust", "box": [1, 0.1, 0.3]}], position=[0, 0.1, -2.2]),
        _shadow("car"),
    ], tag="enemy")
    return obj("EnemyCar", [{"type": "PathFollower", "speed": 14, "face_along": True, "enabled": False}],
               _enemy_parts(body))


def enemy_bike():
    """An enemy motorbike; its body is named "BikeEnemy", which the enemy controller tests."""
    body = obj("BikeEnemy", [
        {"type": "RigidBody", "mass": 200, "is_kinematic": True},
        {"type": "BoxCollider", "size": [0.4, 1.2, 1.6], "center": [0, 0.8, 0]},
        trigger_box([1.4, 3.3, 2.4], [0, 1.8, 0]),  # as the car's

        # Touch control and switched off: the player's keys must not reach an enemy's bike.
        {"type": "MotorbikeController", "control_mode": 2, "enabled": False},
        _enemy_controller("BikeEnemy", bikeWheel=[ref("BikeEnemy/Front Wheel"), ref("BikeEnemy/Rear Wheel")],
                          bikeAnimation=ref("BikeEnemy/RiderRig", "RiderAnimation")),
    ], [
        _wheel("Front Wheel", 0.75), _wheel("Rear Wheel", -0.75),
        *_bike_look("enemy_bike_paint", "materials/enemy_car"),
        obj("Rider", [model("enemy_rider")], position=[0, 1.45, -0.1], rotation=[18, 0, 0]),
        _shadow("bike"),
        obj("RiderRig", [{"type": "RiderAnimation", "bike_controller": ref("BikeEnemy", "MotorbikeController"),
                          "rider": ref("BikeEnemy/Rider")}]),
        _enemy_guns("BikeEnemy", 1.05, 0.8),
        _health_bar(2.3),
    ], tag="enemy")
    return obj("EnemyBike", [{"type": "PathFollower", "speed": 16, "face_along": True, "enabled": False}],
               _enemy_parts(body))


def enemy_bullets():
    """The bullets of one enemy vehicle, waiting in the level (see _enemy_parts)."""
    return obj("EnemyBullets", children=[instance("enemy_bullet", f"Bullet {i + 1}") for i in range(ENEMY_POOL)])


def barrel():
    """An explosive barrel; the scene names the rider's target detector in its `Hardals`."""
    return obj("Barrel", [
        {"type": "CapsuleCollider", "radius": 0.45, "height": 1.3, "center": [0, 0.65, 0]},
        trigger_box([1.4, 3.0, 1.4], [0, 1.65, 0]),  # tall and off the ground, as the enemies' (enemy_car)
        {"type": "Hardals", "healthBar": ref("HealthBar", "Image"), "explosion": ref("Explosion"),
         "barral": ref("Model"), "HB": ref("HealthBar")},
    ], [
        obj("Model", [model("barrel", "materials/barrel")], position=[0, 0.65, 0]),
        _health_bar(1.75, width=100),
        obj("Explosion", [{"type": "ParticleEmitter", "preset": "explosion", "burst": 40, "box": [1, 1, 1]}],
            position=[0, 0.7, 0], active=False),
    ], tag="hardal")


def crate():
    """A coin crate; the scene names the rider's target detector in its `Coin`."""
    return obj("Crate", [
        {"type": "BoxCollider", "size": [1.2, 1.2, 1.2], "center": [0, 0.6, 0]},
        trigger_box([1.6, 3.0, 1.6], [0, 1.65, 0]),  # tall and off the ground, as the enemies' (enemy_car)
        {"type": "Coin", "explosion": ref("Explosion"), "create": ref("Model"), "glow": ref("Glow")},
    ], [
        obj("Model", [model("crate", "materials/crate")], position=[0, 0.6, 0]),
        obj("Glow", [{"type": "ParticleEmitter", "preset": "sparks", "rate": 6, "box": [1.4, 1.4, 1.4],
                      "colour": "#ffd34dff"}], position=[0, 0.6, 0]),
        obj("Explosion", [{"type": "ParticleEmitter", "preset": "explosion", "burst": 30, "box": [1, 1, 1]}],
            position=[0, 0.6, 0], active=False),
    ], tag="coin")


def coin_effect():
    """Shown where a coin is collected (copied, destroyed after 2 s by the collector)."""
    return obj("CoinEffect", [
        {"type": "ParticleEmitter", "preset": "sparks", "burst": 25, "looping": False, "colour": "#ffd34dff",
         "box": [0.5, 0.5, 0.5]},
        {"type": "AudioSource", "clip": "sounds/coin", "play_on_activate": True},
    ])


def pickup_coin():
    """A coin to pick up beside the road: spins, is pulled to a rider close by, pays when touched.
    The scene gives it the level's coin sound."""
    return obj("PickupCoin", [
        {"type": "SphereCollider", "is_trigger": True, "radius": 0.8, "center": [0, 1.0, 0]},
        {"type": "CoinCollectionScript", "collisionEffect": {"template": "coin_effect"}, "coinCollectSpeed": 0.6,
         "coinRotateSpeed": 4, "RewardOnCoinCollection": 10},
        mesh("cylinder", "materials/coin", radius=0.45, height=0.08),
    ], position=[0, 1.0, 0], rotation=[90, 0, 0], layer=PICKUP_LAYER)


def victory_bullet():
    """A bullet of the victory character (copied at each shot, gone a second later)."""
    return obj("VictoryBullet", [mesh("cylinder", "materials/bullet", radius=0.05, height=0.4),
                                 {"type": "CBullet_Mover", "speed": 2}], [], rotation=[0, 0, 0])


def marker():
    """A volume across the road; the instance gives its tag: "reach", "reach2", "reach3" or "finish"."""
    return obj("Marker", [trigger_box([30, 8, 2], [0, 4, 0])], layer=MARKER_LAYER)


def zone():
    """A failure zone: riding into it fails the level; the scene names its panels in `fail_Scipt`."""
    return obj("FailZone", [trigger_box([20, 6, 20], [0, 3, 0]), {"type": "fail_Scipt"}], layer=MARKER_LAYER)


def checkpoint():
    """A gate across the road; reached, it turns green, rises and spins. Its volume reaches past
    the posts, so a bike a little off the road after a landing still counts."""
    return obj("Checkpoint", [
        trigger_box([18, 6, 1.5], [0, 3, 0]),
        {"type": "MoveRotate", "move_speed": [0, 1.5, 0], "rotate_speed": [0, 90, 0], "world_space": True, "enabled": False},
        {"type": "AudioSource", "clip": "sounds/checkpoint"},
        {"type": "CheckPointStuntMode", "CheckPointSound": ref(".", "AudioSource"), "CheckPointCollected": "materials/green"},
    ], [
        # Every drawn child takes the reached look: the arch and its pennants alike.
        obj("Arch", [model("checkpoint_gate", "materials/checkpoint")]),
        obj("Flags", [model("checkpoint_flags")]),
    ], layer=MARKER_LAYER)


def rail():
    """A rail the bike is carried along: the path, its drawn strip, the entry trigger, its camera.
    Instances give the path's points (and the strip's) in the rail's own axes."""
    points = [[0, 0, 0], [0, 2, 10], [0, 4, 20], [0, 4, 30]]
    return obj("Rail", [{"type": "WaypointPath", "points": points},
                        model("rail_arch")], [
        obj("Entry", [trigger_box([10, 3, 2], [0, 1.5, 0]),
                      {"type": "SplineTrigger", "Cam": ref("Camera"), "SpiralPath": ref(".", "WaypointPath")}],
            layer=MARKER_LAYER),
        obj("Gate", [model("rail_gate")]),
        obj("Camera", [{"type": "Camera", "fov": 60, "far": 600, "depth": 5}], position=[-16, 9, 18], active=False),
    ])


def stunt_trigger():
    """A flip zone over a kicker's lip; instances give the flip and the bike."""
    return obj("StuntTrigger", [trigger_box([8, 4, 2], [0, 2, 0]), {"type": "StuntTrigger"}], [
        obj("Sign", [box_mesh([8, 0.3, 0.3], "materials/stunt_sign")], position=[0, 4.2, 0])], layer=MARKER_LAYER)


def ramp():
    """A riding slab (ramp, landing, bridge deck): instances size its collider and mesh and tilt it.
    A kicker adds a child "CameraZone", a trigger box that pulls the bike camera back."""
    return obj("Ramp", [{"type": "BoxCollider", "size": [10, 0.6, 10]}, box_mesh([10, 0.6, 10], "materials/ramp")],
               tag="Street", layer=TRACK_LAYER)


def deck():
    """A solid block standing on the ground: a platform, a table top, a ramp's support."""
    return obj("Deck", [{"type": "BoxCollider", "size": [10, 1, 10]}, box_mesh([10, 1, 10], "materials/ramp_side")],
               tag="Street", layer=TRACK_LAYER)


def bridge():
    """A narrow plank; instances size and place it."""
    return obj("Bridge", [{"type": "BoxCollider", "size": [3, 0.4, 40]}, box_mesh([3, 0.4, 40], "materials/wood")],
               tag="Street", layer=TRACK_LAYER)


def finish():
    """A stunt level's finish: the gate and its trigger, the fireworks zone before it, confetti on
    both sides, and the victory camera circling the stopped bike inside the gate's posts (6 m
    out), so that they frame the bike and never stand between it and the camera. Instances give
    the level number and the scene's panels."""
    confetti = [obj(f"Confetti {k + 1}", [{"type": "ParticleEmitter", "preset": "confetti", "box": [2, 0.5, 2], "rate": 120}],
                    position=[(-7 if k % 2 == 0 else 7), 1 + k, 4 + 3 * (k // 2)], active=False) for k in range(6)]
    return obj("Finish", [
        trigger_box([24, 8, 2], [0, 4, 0]),
        {"type": "StuntModeCompleteTrigger", "cinematicCamraStart_for_victory": ref("VictoryCam")},
        {"type": "ConfietieTrigger", "Confetie": [ref("Effects/Confetti 1"), ref("Effects/Confetti 2")]},
    ], [
        obj("Gate", [model("finish_gate")]),
        obj("Fireworks", [trigger_box([24, 8, 2], [0, 4, 0]),
                          {"type": "Fire_work", "fireWork1": ref("Effects/Rockets"),
                           "confiti": [ref(f"Effects/Confetti {k + 1}") for k in range(6)]}], position=[0, 0, -14],
            layer=MARKER_LAYER),
        obj("Effects", children=[obj("Rockets", [{"type": "ParticleEmitter", "preset": "fireworks", "box": [14, 1, 4]}],
                                     position=[0, 10, 6], active=False)] + confetti),
        obj("VictoryCam", [{"type": "MoveRotate", "rotate_speed": [0, 24, 0]}], [
            obj("Camera", [{"type": "Camera", "fov": 55, "far": 600, "depth": 6}], position=[0, 2.4, 5], rotation=[15, 180, 0])],
            active=False),
    ], layer=MARKER_LAYER)


def button():
    """A panel button: its caption is the Label child's text."""
    return obj("Button", [rect((0.5, 0), (0.5, 0), (560, 90), (0, 0), (0.5, 0)), image("#f2a22c"),
                          {"type": "Button", "on_click": []}],
               [label("Label", "", full(), 40, "#1b1b1b", bold=True)])


def panel():
    """A framed panel: a backdrop, and a box at the left under the top banner, clear of the corner
    rectangle; instances set the box's height and title and add their buttons to Box. The box is
    all but opaque, so nothing behind it shows through its text."""
    return obj("Panel", [full()], [
        obj("Backdrop", [full(), image("#00000080")]),
        obj("Box", [rect((0, 0.5 + SAFE_TOP / 2), (0, 0.5 + SAFE_TOP / 2), (760, 400), (PANEL_LEFT, 0), (0, 0.5)),
                    image("#101820f4")],
            [label("Title", "", rect((0, 0), (1, 0), (0, 120), (0, 0), (0.5, 0)), 64, "#ffd34d", bold=True)]),
    ], active=False)


def result_panel():
    """A level's result: a panel that books the level's coins, with a line about them."""
    return instance("panel", "ResultPanel", [{"type": "Money_Added", "totalCoinForCoplete": ref("Box/Reward", "Text")}],
                    children=[obj("Box", children=[
        label("Reward", "", rect((0.5, 1), (0.5, 1), (600, 60), (0, -20), (0.5, 1)), 32, "#ffffffc0")])])


def level_button():
    """A level of a list, named by its number counted from 1 ("1", "2", ...). The lock display
    finds its parts by place: the shine (0), the hover preview (1), the stars (2), the lock (3)
    and the video badge (4); the number comes last so it reads over all of them. The preview,
    the stars, the lock and the badge start hidden; the shine's alpha is the lock display's."""
    # Slots: LevelLockUnlock and LevelLockedPreview (the button), the list's LevelShineScript and
    # SelectedLevelManager (Shine and its Rotator).
    return obj("1", [rect((0, 0), (0, 0), (200, 200), (0, 0), (0, 0)), image("#2c3e50"),
                     {"type": "Button", "on_click": []}, {"type": "LevelLockUnlock"}, {"type": "LevelLockedPreview"}], [
        obj("Shine", [rect((0, 0), (1, 1), (30, 30)), image("#f2a22c00", raycast_target=False),
                      {"type": "Rotator", "angle": 2, "speed": 1, "rotateAngle": 45}], active=False),
        # Above the button, over the row before it while the pointer rests here.
        obj("Preview", [rect((0, 0), (1, 0), (20, 44), (0, -6), (0.5, 1)), image("#000000e0", raycast_target=False)],
            [label("Text", "", full(), 28, "#ffffff", bold=True)], active=False),
        label("Stars", "* * *", rect((0, 1), (1, 1), (0, 40), (0, -6), (0.5, 1)), 34, "#ffd34d", bold=True, active=False),
        obj("Lock", [full(), image("#000000b8"), {"type": "Button", "on_click": []}],
            [label("Text", "LOCKED", rect((0, 1), (1, 1), (0, 40), (0, -8), (0.5, 1)), 26, "#ffffffc0", bold=True)],
            active=False),
        obj("Video", [full(), image("#2f8f45e8"), {"type": "Button", "on_click": []}],
            [label("Text", "WATCH\nVIDEO", rect((0, 1), (1, 1), (0, 70), (0, -6), (0.5, 1)), 24, "#ffffff", bold=True)],
            active=False),
        label("Number", "1", rect((0, 0), (1, 1), (0, -40), (0, -14)), 64, "#ffffff", bold=True),
    ])


def shooting_level_button():
    """A level of the menu's shooting list, named by its number counted from 1: its number, the
    lock mark the list clears on open levels (child 1) and a shine."""
    # Slots: Level_Unlock (the button; Lock is the mark it recolours).
    return obj("1", [rect((0, 0), (0, 0), (200, 200), (0, 0), (0, 0)), image("#2c3e50"),
                     {"type": "Button", "on_click": []}], [
        label("Number", "1", full(), 72, "#ffd34d", bold=True),
        obj("Lock", [rect((0.5, 0.5), (0.5, 0.5), (90, 110)), image("#000000a0")], active=False),
        obj("Shine", [full(), image("#ffffff30")], active=False),
    ])


TEMPLATES = {
    "bike": bike, "shooting_bike": shooting_bike, "bullet": bullet, "bullet_pool": bullet_pool,
    "enemy_bullet": enemy_bullet, "enemy_bullets": enemy_bullets, "shell": shell, "shell_left": shell_left,
    "enemy_car": enemy_car, "enemy_bike": enemy_bike, "barrel": barrel, "crate": crate,
    "coin_effect": coin_effect, "pickup_coin": pickup_coin, "victory_bullet": victory_bullet, "marker": marker,
    "zone": zone, "checkpoint": checkpoint, "rail": rail, "stunt_trigger": stunt_trigger, "ramp": ramp, "deck": deck,
    "bridge": bridge, "finish": finish, "button": button, "panel": panel, "result_panel": result_panel,
    "level_button": level_button, "shooting_level_button": shooting_level_button,
}

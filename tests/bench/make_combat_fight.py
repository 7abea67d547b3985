#!/usr/bin/env python3
"""Writes tests/fixtures/combat/scenes/fight.json: the fight of the combat benchmark. The rider's
bike with both guns (pools of 8), five enemy cars in front of it shooting back (pools of 4), and
ten barrels and ten crates inside the rider's detector. Deterministic; rerun after changing it."""
import json, os

def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r

def pool(root, n, tag, cls):
    kids = []
    for i in range(n):
        name = f"B{i}"
        kids.append({"name": name, "tag": tag, "active": False,
                     "components": [{"type": "SphereCollider", "is_trigger": True, "radius": 0.15},
                                    {"type": cls, "speed": 1, "bullet": ref(f"{root}/{name}/Visible"),
                                     "explosion": ref(f"{root}/{name}/Impact"), "enableAterTime": 0.2}],
                     "children": [{"name": "Visible"}, {"name": "Impact", "active": False}]})
    return {"name": root, "children": kids}

def rider_gun(name, x, shell):
    base = f"Rider/Guns/{name}"
    return {"name": name, "position": [x, 1, 0.5],
            "components": [{"type": "AudioSource", "clip": "sounds/shot", "loop": True},
                           {"type": "Auto_Shoot", "bulletposition": ref(f"{base}/Muzzle"),
                            "shellPosition": ref(f"{base}/ShellPoint"),
                            "bullet": [ref(f"Pool{name}/B{i}") for i in range(8)], "shell": {"template": shell},
                            "bulletRange": 1, "GunSpin": ref(f"{base}/Barrel"), "muzzelFlash": ref(f"{base}/Flash"),
                            "rotatespeed": 720, "enemyDetecter": ref("Rider/Detector"), "fireRate": 0.1}],
            "children": [{"name": "Muzzle", "position": [0, 0, 0.3]}, {"name": "ShellPoint", "position": [0, 1, 0]},
                         {"name": "Barrel"}, {"name": "Flash", "active": False}]}

def car(i, x, z):
    c = f"Car{i}"
    body = f"{c}/Body"
    gun = f"{body}/Guns/Gun"
    return {"name": c, "position": [x, 0, z], "rotation": [0, 180, 0], "children": [
        {"name": "Body", "tag": "enemy",
         "components": [{"type": "RigidBody", "mass": 1000},
                        {"type": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0]},
                        {"type": "Enemy_controller", "bar": ref(f"{body}/Bar", "Image"),
                         "playerDetector": ref(f"{body}/Detector", "Player_detecter"),
                         "enemyDetector": ref("Rider/Detector"), "explosion": ref(f"{c}/Boom"),
                         "Guns": ref(f"{body}/Guns"), "wheel": [ref(f"{body}/W{w}") for w in range(4)],
                         "wheelPartical": ref(f"{body}/Dust"), "pathCarrier": ref(c)}],
         "children": [
             {"name": "Bar", "components": [{"type": "Image", "fill_amount": 0}]},
             {"name": "Detector", "components": [
                 {"type": "BoxCollider", "is_trigger": True, "size": [24, 4, 44], "center": [0, 1, 20]},
                 {"type": "Player_detecter", "leftBulletPosition": ref(f"{gun}/Muzzle"),
                  "rightBulletPosition": ref(f"{gun}/Muzzle2")}]},
             {"name": "Guns", "children": [{"name": "Gun", "position": [0, 1.6, 0], "components": [
                 {"type": "Auto_shoot_enemy", "bulletposition": ref(f"{gun}/Muzzle"), "shellPosition": ref(f"{gun}/Muzzle2"),
                  "bullet": [ref(f"{c}Pool/B{b}") for b in range(4)], "shell": {"template": "shell_right"},
                  "bulletRange": 1, "GunSpin": ref(gun), "muzzelFlash": ref(f"{gun}/Flash"), "rotatespeed": 360,
                  "playerDetector": ref(f"{body}/Detector", "Player_detecter"), "fireRate": 0.5, "gunActiveWait": 0}],
                 "children": [{"name": "Muzzle", "position": [0, 0, 2.3]}, {"name": "Muzzle2", "position": [0.3, 0, 2.3]},
                              {"name": "Flash", "active": False}]}]},
             {"name": "W0"}, {"name": "W1"}, {"name": "W2"}, {"name": "W3"}, {"name": "Dust", "active": False}]},
        {"name": "MapIcon"},
        {"name": "Boom", "active": False}]}

def barrel(i, x, z):
    n = f"Barrel{i}"
    return {"name": n, "tag": "hardal", "position": [x, 0.5, z],
            "components": [{"type": "BoxCollider", "size": [0.8, 1, 0.8]},
                           {"type": "Hardals", "healthBar": ref(f"{n}/HB", "Image"), "explosion": ref(f"{n}/Boom"),
                            "enemyDetector": ref("Rider/Detector"), "barral": ref(f"{n}/Model"), "HB": ref(f"{n}/HB")}],
            "children": [{"name": "Model"}, {"name": "HB", "components": [{"type": "Image", "fill_amount": 0}]},
                         {"name": "Boom", "active": False}]}

def crate(i, x, z):
    n = f"Crate{i}"
    return {"name": n, "tag": "coin", "position": [x, 0.5, z],
            "components": [{"type": "BoxCollider", "size": [0.8, 1, 0.8]},
                           {"type": "Coin", "explosion": ref(f"{n}/Boom"), "enemyDetector": ref("Rider/Detector"),
                            "create": ref(f"{n}/Model"), "glow": ref(f"{n}/Glow")}],
            "children": [{"name": "Model"}, {"name": "Glow"}, {"name": "Boom", "active": False}]}

cars = [(-8, 24), (-4, 28), (0, 34), (4, 28), (8, 24)]
objects = [
    {"name": "Ground", "tag": "Street", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
    {"name": "Rider", "tag": "Player", "position": [0, 0.2, 0], "components": [
        {"type": "RigidBody", "mass": 200, "center_of_mass": [0, 0.45, 0]},
        {"type": "BoxCollider", "size": [0.35, 0.7, 1.5], "center": [0, 0.45, 0]},
        {"type": "MotorbikeController"},
        {"type": "Player_controller", "healthBar": ref("HUD/Health"), "hitEffect": ref("HUD/Hit"),
         "bikeFire": ref("Rider/Fire"), "guns": ref("Rider/Guns"), "enemyDetector": ref("Rider/Detector"),
         "playerDamage": 0, "player": ref("Rider")},
        {"type": "CarRotate"}],
     "children": [
        {"name": "Fire", "active": False},
        {"name": "Guns", "children": [rider_gun("GunL", -0.3, "shell_right"), rider_gun("GunR", 0.3, "shell_left")]},
        {"name": "Detector", "components": [
            {"type": "BoxCollider", "is_trigger": True, "size": [8, 4, 30], "center": [0, 1, 17]},
            {"type": "Enemy_detecter", "leftBulletPosition": ref("Rider/Guns/GunL/Muzzle"),
             "rightBulletPosition": ref("Rider/Guns/GunR/Muzzle")}]}]},
    pool("PoolGunL", 8, "bullet", "Bullet_Move"),
    pool("PoolGunR", 8, "bullet", "Bullet_Move"),
    {"name": "HUD", "children": [{"name": "Health", "components": [{"type": "Image", "fill_amount": 0}]},
                                 {"name": "Hit", "components": [{"type": "Image", "colour": [1, 0, 0, 0]}]}]},
]
for i, (x, z) in enumerate(cars):
    objects.append(car(i, x, z))
    objects.append(pool(f"Car{i}Pool", 4, "enemybulet", "Bullet_move_enemy"))
spots = [(x, z) for z in (5, 8, 11, 14, 17) for x in (-3, -1, 1, 3)]
for i, (x, z) in enumerate(spots):
    objects.append(barrel(i // 2, x, z) if i % 2 == 0 else crate(i // 2, x, z))
objects.append({"name": "Events", "components": [{"type": "Event_manager", "Cars": [ref(f"Car{i}") for i in range(5)]}]})

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "combat", "scenes", "fight.json")
with open(out, "w") as f:
    f.write('{\n  "objects": [\n' + ",\n".join("    " + json.dumps(o) for o in objects) + "\n  ]\n}\n")

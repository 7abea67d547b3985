#!/usr/bin/env python3
"""Writes tests/fixtures/render/scenes/bench_level.json: a scene shaped like a level for
`trailfire bench render` (terrain, 2 km of road, 300 props, 10 vehicles, the HUD).
Deterministic; rerun after changing it."""
import json, math, random, os

rng = random.Random(7)

def road_x(z):
    return 30.0 * math.sin(z / 260.0) + 12.0 * math.sin(z / 90.0)

# Terrain: a height field 2400 m long (Z) and 600 m wide (X), low hills away from the road.
cols, rows = 48, 160
size = [600.0, 2400.0]
heights = []
for r in range(rows):
    z = -200.0 + size[1] * r / (rows - 1)
    for c in range(cols):
        x = -size[0] / 2 + size[0] * c / (cols - 1)
        # A flat, slightly sunken corridor for the road (cells are ~12 m wide), hills beyond it.
        d = abs(x - road_x(z))
        away = 0.0 if d < 25.0 else min(1.0, (d - 25.0) / 50.0)
        h = away * (6.0 * math.sin(x / 37.0) * math.cos(z / 53.0) + 4.0 * math.sin(z / 121.0 + x / 71.0) + 7.0)
        heights.append(round(h - 0.6, 2))

points = [[round(road_x(z), 2), 0.05, z] for z in range(0, 2001, 10)]

objects = [
    {"name": "Sun", "rotation": [40, 25, 0], "components": [{"type": "Light", "intensity": 1.1}]},
    {"name": "Camera", "position": [road_x(0), 5, -12], "rotation": [10, 0, 0],
     "components": [{"type": "Camera", "fov": 60, "near": 0.3, "far": 900}]},
    {"name": "Terrain", "position": [0, 0, 1000],
     "components": [{"type": "MeshRenderer", "material": "materials/Grass",
                     "mesh": {"shape": "height_field", "columns": cols, "rows": rows, "heights": heights, "size": size}}]},
    {"name": "Road", "components": [{"type": "MeshRenderer", "material": "materials/Asphalt",
                                     "mesh": {"shape": "ribbon", "points": points, "width": 8}}]},
]

kinds = [("box", "materials/Crate", [1.2, 1.2, 1.2]), ("cylinder", "materials/Barrel", [0.9, 0.6, 0.9]),
         ("sphere", "materials/Coin", [0.8, 0.8, 0.8]), ("box", "materials/Ramp", [5, 0.6, 7])]
props = []
for i in range(300):
    z = 8 + i * (1990 / 300.0) + rng.uniform(-2, 2)
    mesh, mat, scale = kinds[i % len(kinds)]
    side = rng.choice([-1, 1])
    x = road_x(z) + (0 if mat == "materials/Ramp" else side * rng.uniform(2.5, 6))
    props.append({"name": f"Prop{i}", "position": [round(x, 2), scale[1] * 0.5 + (1.0 if mesh == "sphere" else 0), round(z, 2)],
                  "rotation": [-8 if mat == "materials/Ramp" else 0, rng.randint(0, 359) if mat != "materials/Ramp" else 0, 0],
                  "scale": scale, "components": [{"type": "MeshRenderer", "mesh": mesh, "material": mat}]})
objects.append({"name": "Props", "children": props})

cars = []
for i in range(10):
    z = 30 + i * 45
    x = road_x(z) + (2 if i % 2 else -2)
    cars.append({"name": f"Car{i}", "position": [round(x, 2), 0.8, z], "children": [
        {"name": "Body", "scale": [2, 1, 4], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/EnemyCar"}]},
        {"name": "Cabin", "position": [0, 0.8, -0.3], "scale": [1.7, 0.7, 2],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/Glass"}]}] + [
        {"name": f"Wheel{w}", "position": [sx * 1.05, -0.4, sz * 1.3], "rotation": [0, 0, 90], "scale": [0.8, 0.25, 0.8],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "materials/Tyre"}]}
        for w, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]})
objects.append({"name": "Vehicles", "children": cars})

def rect(anchor, pivot, pos, size):
    return {"type": "RectLayout", "anchor_min": anchor, "anchor_max": anchor, "pivot": pivot, "position": pos, "size": size}

hud = {"name": "HUD", "components": [{"type": "Canvas", "reference_size": [1920, 1080], "match": 0.5}], "children": [
    {"name": "HealthBack", "components": [rect([0, 0], [0, 0], [40, 40], [520, 56]), {"type": "Image", "colour": "#202020c0"}]},
    {"name": "Health", "components": [rect([0, 0], [0, 0], [48, 48], [504, 40]), {"type": "Image", "colour": "#30e040", "fill_amount": 0.75}]},
    {"name": "Coins", "components": [rect([1, 0], [1, 0], [-40, 40], [360, 70]),
                                     {"type": "Text", "text": "Coins: 120", "font_size": 56, "colour": "#fff4a0", "align": "right"}]},
    {"name": "Time", "components": [rect([0.5, 0], [0.5, 0], [0, 40], [400, 70]),
                                    {"type": "Text", "text": "01:23", "font_size": 64, "colour": "#ffffff", "bold": True}]},
    {"name": "Radial", "components": [rect([1, 1], [1, 1], [-60, -60], [160, 160]),
                                      {"type": "Image", "colour": "#ff5050", "fill_amount": 0.4, "fill_direction": "radial"}]},
] + [{"name": f"Button{i}", "components": [rect([0, 1], [0, 1], [40 + i * 220, -40], [200, 100]), {"type": "Image", "colour": "#2060d0"},
                                           {"type": "Button"}],
      "children": [{"name": "Label", "components": [{"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
                                                    {"type": "Text", "text": t, "font_size": 40, "colour": "#ffffff", "raycast_target": False}]}]}
     for i, t in enumerate(["Pause", "Fire", "Jump"])]}
objects.append(hud)

scene = {"fog": {"enabled": True, "colour": "#c8d8e8", "density": 0.004, "mode": "exp2"},
         "sky": {"top": "#2a5db8", "horizon": "#cfe0f4", "bottom": "#7a8a70"}, "objects": objects}
out = os.path.join(os.path.dirname(__file__), "..", "fixtures", "render", "scenes", "bench_level.json")
with open(out, "w") as f:
    json.dump(scene, f, separators=(",", ":"))
print(out)

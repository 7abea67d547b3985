"""The stunt scene "Stunt mod": its controller, the five tracks and thirty levels of stunt_levels.py,
the rider, the cameras and the interface."""
import math
import random

from . import stunt_levels as S
from .common import action, gc_cmd, instance, obj, r2, ref
from .gameplay import environment, level_sounds, prop, top_bar
from .stunt_course import Course, rail_points
from .templates import TRACK_LAYER
from .ui import below_banner, canvas, full, image, label, rect
from .widgets import button, panel

# The controller's stunt-track table: which track element each level up to 25 rides.
TRACK_OF = {0: 0, 2: 0, 14: 0, 15: 0, 1: 1, 3: 2, 4: 2, 5: 2, 6: 2, 19: 2, 23: 2,
            7: 3, 8: 3, 9: 3, 16: 3, 17: 3, 20: 3, 24: 3, 25: 3,
            10: 4, 11: 4, 12: 4, 13: 4, 18: 4, 21: 4, 22: 4}
# The riding view at the start, as in the shooting levels; a ramp's camera zone puts its own
# fixed values (4.15, 0.45, 19.6) when the bike leaves it.
CAMERA = {"distance": 7.5, "height": 3.0, "angle": 13}
GROUND = 2600  # metres, square, round every course
FEATURES = ("gap", "flip", "table", "bridge", "drop", "rail")


def lay(name, pieces):
    """Walks a piece list; returns the course and the distance at which each piece starts."""
    c = Course(name)
    starts = []
    for p in pieces:
        starts.append(c.d)
        getattr(c, p[0])(*p[1:])
    c.run(40.0)  # past the last finish
    return c, starts


def _scenery(course, seed):
    """Rocks, trees and bushes either side of the road."""
    rnd = random.Random(seed)
    out = []
    for k in range(int(course.d / 12)):
        d = rnd.uniform(0, course.d)
        side = rnd.choice([-1, 1])
        x, _, z = course.at_d(d)
        # Off the road and clear of the rails' corkscrews, which swing out 22 m to the right.
        off = side * rnd.uniform(30, 70)
        hx, _, hz = course.at_d(min(course.d, d + 1))
        fx, fz = hx - x, hz - z
        n = max(1e-6, (fx * fx + fz * fz) ** 0.5)
        px, pz = x + fz / n * off, z - fx / n * off
        out.append(prop(k, rnd, px, pz))
    return obj("Scenery", children=out)


def course_objects(course, seed):
    return [course.road_object(), obj("Pieces", children=course.pieces), _scenery(course, seed)]


# Where each rail's own camera stands, in the rail's axes: beside the middle of the 90 m ride, so
# the bike stays a bike on screen to the ride's end (from beside the arch's entry it shrank to a
# speck 70 m away as it came down).
RAIL_CAMERA = {"spiral": [-16, 9, 18], "arch": [-16, 9, 42]}


def _rail(name, mark):
    # The tube and its posts are the kind's model (models.rail_parts), laid along the same points.
    return instance("rail", name, [{"type": "WaypointPath", "points": rail_points(mark["rail"])},
                                   {"type": "MeshRenderer", "mesh": f"meshes/rail_{mark['rail']}"}],
                    [obj("Camera", position=RAIL_CAMERA[mark["rail"]])], **mark["pose"])


def level_root(i, level_row, course, starts, pieces, start, end):
    """Level i rides pieces start..end of `course`: its spawn, checkpoints, rails, flips, finish and route."""
    root = f"StuntLevels/Stunt Level {i + 1}"
    assert pieces[start][0] == "run" and pieces[end][0] == "run", f"stunt level {i}: starts and ends on a run"
    d0, d1 = starts[start] + 5.0, starts[end] + min(25.0, pieces[end][1] - 5.0)
    kids = [obj("Spawn", **_pose_at(course, d0))]
    marks = [m for m in course.marks if d0 < m["d"] < d1]
    flips = list(level_row["flips"])
    rails = stunts = 0
    for m in marks:
        if m["kind"] == "rail":
            rails += 1
            kids.append(_rail(f"Rail {rails}", m))
        elif m["kind"] == "flip" and flips:
            stunts += 1
            kids.append(instance("stunt_trigger", f"Stunt {stunts}",
                                 [{"type": "StuntTrigger", "player": ref("Player"), "currentFlip": flips.pop(0)}], **m["pose"]))
    # A checkpoint 8 m into the run after each feature: a rail is taken once per load, so the
    # bike put back after one must find it behind.
    cps = [starts[k] + 8.0 for k in range(start + 1, end + 1)
           if pieces[k][0] == "run" and pieces[k - 1][0] in FEATURES]
    for k, d in enumerate(cps):
        kids.append(instance("checkpoint", f"Checkpoint {k + 1}", **_pose_at(course, d)))
    kids.append(instance("finish", "Finish", [{"type": "StuntModeCompleteTrigger", "LevelNumber": i,
                                               "win_panel": ref("Canvas/Win"), "Control_canvas": ref("Canvas/HUD")}],
                         **_pose_at(course, d1)))
    kids.append(obj("PilotRoute", [{"type": "WaypointPath", "points": course.route_between(d0, d1 + 30.0)}]))
    comps = [{"type": "Leve_StuntMod", "PlayerSpawnPoint": ref(f"{root}/Spawn"), "player": ref("Player")},
             {"type": "OnEvent", "onFirstFrame": [action("Canvas/LevelBox/CurrentLevelText", "set_text",
                                                         f"Stunt level {i + 1}", "Text")]}]
    return comps, kids


def _pose_at(course, d):
    """Position on the road at distance d, facing along it."""
    x, y, z = course.at_d(d)
    x2, _, z2 = course.at_d(d + 2.0)
    return {"position": [r2(x), r2(y + 0.1), r2(z)], "rotation": [0, r2(math.degrees(math.atan2(x2 - x, z2 - z))), 0]}


def levels_and_tracks():
    tracks = [lay(f"Track {k + 1}", p) for k, p in enumerate(S.TRACKS)]
    levels = []
    for i, level_row in enumerate(S.LEVELS):
        if level_row["track"] is not None:
            assert TRACK_OF.get(i) == level_row["track"], f"stunt level {i} is on track {TRACK_OF.get(i)} in the controller"
            course, starts = tracks[level_row["track"]]
            comps, kids = level_root(i, level_row, course, starts, S.TRACKS[level_row["track"]], level_row["start"], level_row["end"])
        else:
            assert i not in TRACK_OF, f"stunt level {i} rides a track"
            pieces = level_row["course"]
            course, starts = lay("Course", pieces)
            comps, kids = level_root(i, level_row, course, starts, pieces, 0, len(pieces) - 1)
            kids = [obj("Course", children=course_objects(course, 100 + i))] + kids
        levels.append(obj(f"Stunt Level {i + 1}", comps, kids, active=False))
    track_objs = [obj(f"Track {k + 1}", children=course_objects(c, k + 1), active=False) for k, (c, _) in enumerate(tracks)]
    return levels, track_objs


def rider():
    return instance("bike", "Player", [
        # Below the world the bike goes back to the last checkpoint (the level's start before one),
        # not to the kit's last safe place, which may be the edge it fell from.
        {"type": "MotorbikeController",
         "on_fall_out": [action("Canvas/HUD", "AtLastCheckpoint", None, "StuntRespawnButtons")]},
        {"type": "Player_controller", "player": ref("Player"), "bikeFire": ref("Player/BikeFire"),
         "bikeAnimation": ref("Player/RiderRig", "RiderAnimation"), "guns": ref("Player/Guns")},
        {"type": "CarRotate"},
        {"type": "PathFollower", "speed": 20.0, "face_along": True, "enabled": False},
        {"type": "ClipPlayer", "clips": ["animations/frontFlip", "animations/backflip", "animations/rightFlip",
                                         "animations/leftFlip"]},
        {"type": "StuntModeCheckPointHandler"},
    ], [
        # No guns in the stunt mode, and no target detector: its volume reaches 40 m ahead and
        # would reach checkpoints and the finish long before the bike.
        obj("Guns", active=False),
        obj("EnemyDetector", active=False),
        # The victory stage rides with the bike, so it stands wherever the level's finish is.
        obj("VictoryStage", [{"type": "ParticleEmitter", "preset": "confetti", "box": [4, 0.5, 4]}], [
            obj("WinMusic", [{"type": "AudioSource", "clip": "sounds/victory_music", "loop": True, "play_on_activate": True},
                             {"type": "WinMusicHandler"}])], position=[0, 5, 0], active=False),
    ], position=[0, 0.1, 0])


def _pitch(name, caption, layout, value):
    b = button(name, caption, layout, [], "#ffffffb0")
    b["components"].append({"type": "PointerEvents",
                            "on_down": [action("Player", "Rotate", value, "CarRotate")],
                            "on_up": [action("Player", "Rotate", 0.0, "CarRotate")]})
    return b


def hud():
    respawn = lambda op: [action("Canvas/HUD", op, None, "StuntRespawnButtons")]
    h = obj("HUD", [below_banner()], [
        top_bar(),
        button("PauseButton", "II", rect((1, 0), (1, 0), (100, 90), (-20, 10), (1, 0)), gc_cmd("pause"), "#ffffffd0"),
        button("Checkpoint", "Checkpoint (R)", rect((0, 0), (0, 0), (330, 90), (30, 140), (0, 0)),
               respawn("AtLastCheckpoint"), "#ffffffd0"),
        button("Restart", "Start (T)", rect((0, 0), (0, 0), (330, 90), (30, 250), (0, 0)), respawn("AtStart"), "#ffffffd0"),
        _pitch("LeanForward", "Lean fwd", rect((1, 1), (1, 1), (220, 130), (-40, -190), (1, 1)), 1.0),
        _pitch("LeanBack", "Lean back", rect((1, 1), (1, 1), (220, 130), (-40, -40), (1, 1)), -1.0),
        # Between the level box (bottom left) and the pitch buttons (bottom right), on a backing so
        # the line reads over snow, sand and the bright ramps alike; gone after ten seconds of riding.
        obj("Hint", [rect((0.5, 1), (0.5, 1), (960, 56), (120, -30), (0.5, 1)), image("#000000b0", raycast_target=False),
                     {"type": "HideAfter", "seconds": 10.0}], [
            label("Line", "Arrows / WASD ride - Shift / Ctrl lean in the air - ramps want speed", full(), 30, "#ffffff")]),
    ], active=True)
    h["components"] += [{"type": "ObjectToggle"}, {"type": "StuntRespawnButtons"},
                        {"type": "KeyBinding", "key": "escape", "actions": gc_cmd("pause")},
                        {"type": "KeyBinding", "key": "r", "actions": respawn("AtLastCheckpoint")},
                        {"type": "KeyBinding", "key": "t", "actions": respawn("AtStart")}]
    return h


def interface():
    lists = "level_Selction_panel_Stunt_mode"
    pause = panel("Pause", "Paused", [("Resume", "Resume", gc_cmd("resume")),
                                      ("Retry", "Retry", gc_cmd("retry_for_stunt_mode")),
                                      ("Settings", "Settings", gc_cmd("setting")), ("Home", "Home", gc_cmd("home"))],
                  components=[{"type": "KeyBinding", "key": "escape", "actions": gc_cmd("resume")}])
    return canvas([
        hud(),
        obj("LevelBox", [rect((0, 1), (0, 1), (470, 96), (40, -24), (0, 1)), image("#202830e0")], [
            label("CurrentLevelText", "Stunt level", full(), 56, "#ffd34d", bold=True)], active=False),
        pause,
        panel("Settings", "Settings", [("SoundToggle", "Sound on / off",
                                        [action("GameController", "Sound", None, "Game_controller")]),
                                       ("Close", "Close", gc_cmd("closesetting"))]),
        panel("Win", "Stunt Level Complete!", [("Next", "Next level", gc_cmd("next_Stunt_mode")),
                                               ("Retry", "Play again", gc_cmd("retry_for_stunt_mode")),
                                               ("Home", "Home", gc_cmd("home"))],
              "result_panel", reward="A new stunt level opens at the frontier"),
        panel("Fail", "Level Failed", [("Retry", "Try again", gc_cmd("retry_for_stunt_mode")),
                                       ("Levels", "Level selection", gc_cmd(lists)), ("Home", "Home", gc_cmd("home"))],
              "result_panel", reward="Try the level again"),
    ])


def controller(levels, tracks):
    gc = {"type": "Game_controller",
          "Levels": [ref(f"StuntLevels/{l['name']}") for l in levels],
          "leveels_track": [ref(f"Tracks/{t['name']}") for t in tracks],
          "gamePlayManue": ref("Canvas/HUD"), "pauseManue": ref("Canvas/Pause"), "settingManue": ref("Canvas/Settings"),
          "completeManue": ref("Canvas/Win"), "failManue": ref("Canvas/Fail"),
          "victoryStage": ref("Player/VictoryStage"), "currentLevelBox": ref("Canvas/LevelBox"),
          "Player": ref("Player"), "playerSounds": ref("Player/PlayerSounds"),
          "timertext": ref("Canvas/HUD/TopBar/Timer", "Text"), "TotalCoins": ref("Canvas/HUD/TopBar/Coins/TotalCoins", "Text"),
          "CurrentLevelText": ref("Canvas/LevelBox/CurrentLevelText", "Text"),
          "clickEffect": ref("Audio/Click", "AudioSource"), "CoinManagerAudioSource": ref("Audio/Coins", "AudioSource")}
    gc.update(environment())
    return obj("GameController", [gc])


def stunt_mod():
    levels, tracks = levels_and_tracks()
    objects = [
        controller(levels, tracks),
        obj("Sun", [{"type": "Light", "kind": 0, "intensity": 1.1}], rotation=[50, -30, 0]),
        obj("Main Camera", [{"type": "Camera", "fov": 62, "far": 900, "depth": 0},
                            dict({"type": "BikeCamera", "target": ref("Player")}, **CAMERA)],
            position=[0, 3.0, -7.0], rotation=[12, 0, 0]),
        # The rider comes before the levels, so the first bike controller in the scene is the rider's.
        rider(),
        # A flat height field rather than a box: the bike's suspension rays find a box's face
        # unreliably once they start within a few centimetres of it (a bike sat on its frame after
        # a hard landing never got its wheels back).
        obj("Ground", [{"type": "MeshRenderer", "mesh": {"shape": "plane", "size": [GROUND, GROUND]}, "material": "materials/ground"}],
            [obj("Collider", [{"type": "HeightFieldCollider", "columns": 2, "rows": 2, "cell_size": [GROUND, GROUND],
                               "heights": [0, 0, 0, 0]}], position=[-GROUND / 2, 0, -GROUND / 2], layer=TRACK_LAYER)],
            position=[0, 0, 500], tag="Street"),
        obj("StuntLevels", children=levels),
        obj("Tracks", children=tracks),
        obj("Weather", children=[
            obj("Snow", [{"type": "ParticleEmitter", "preset": "snow", "box": [40, 1, 60], "rate": 300}], position=[0, 18, 40],
                active=False),
            obj("Rain", [{"type": "ParticleEmitter", "preset": "rain", "box": [40, 1, 60], "rate": 600}], position=[0, 20, 40],
                active=False),
        ]),
        *level_sounds(),
        interface(),
    ]
    return {"objects": objects, "fog": {"enabled": True, "colour": "#c8d2dc", "density": 0.003},
            "sky": "materials/sky_desert"}

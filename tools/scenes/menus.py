"""The stunt scene's frame, and the placeholder screen it is drawn on."""
from . import stunt_levels
from .common import action, gc_cmd, instance, obj, ref
from .ui import canvas, full, image, label, rect
from .widgets import button


def load(scene):
    return [action("Scenes", "load", scene, "SceneSwitcher")]


def placeholder(title, buttons, note="Coming soon"):
    ui = canvas([
        obj("Background", [full(), image("#1c2a3a")]),
        label("Title", title, rect((0.5, 0), (0.5, 0), (1400, 160), (0, 120), (0.5, 0)), 96, "#ffd34d", bold=True),
        label("Note", note, rect((0.5, 0), (0.5, 0), (1200, 80), (0, 290), (0.5, 0)), 40, "#ffffffb0"),
    ] + [button(b[0], b[1], rect((0.5, 0.5), (0.5, 0.5), (620, 110), (0, 40 + 140 * i)),
                [action("InterfaceSounds", "PlayOnClick", None, "AudioManager")] + b[2]) for i, b in enumerate(buttons)])
    sounds = obj("InterfaceSounds", [{"type": "AudioSource"},
                                      {"type": "AudioManager", "clickSound": "sounds/click", "bikeUpgrade": "sounds/upgrade",
                                       "kickSound": "sounds/kick"}])
    return {"objects": [obj("Scenes", [{"type": "SceneSwitcher"}]), sounds, ui]}


def stunt_level(i, spec):
    kids = [instance("checkpoint", f"Checkpoint {k + 1}", position=[x, 0, z]) for k, (z, x) in enumerate(spec["checkpoints"])]
    kids += [instance("rail", f"Rail {k + 1}", position=[x, 0, z]) for k, (z, x) in enumerate(spec["rails"])]
    kids += [instance("stunt_trigger", f"Stunt {k + 1}", position=[x, 0, z]) for k, (z, x, _flip) in enumerate(spec["stunts"])]
    return obj(f"Stunt Level {i + 1}", children=kids, active=False)


def stunt_mod():
    # The stunt scene's frame: its controller with the level roots and the five tracks; the
    # tracks' content comes with the stunt mode itself.
    scene = placeholder("Stunt level", [("Back", "Back to the stunt levels", gc_cmd("next_Stunt_mode"))])
    levels = [stunt_level(i, s) for i, s in enumerate(stunt_levels.LEVELS)]
    tracks = [obj(f"Track {i + 1}", active=False) for i in range(stunt_levels.TRACKS)]
    gc = {"type": "Game_controller",
          "Levels": [ref(f"StuntLevels/Stunt Level {i + 1}") for i in range(len(levels))],
          "leveels_track": [ref(f"Tracks/Track {i + 1}") for i in range(len(tracks))],
          "clickEffect": ref("Audio/Click", "AudioSource")}
    scene["objects"] += [obj("GameController", [gc]), obj("StuntLevels", children=levels), obj("Tracks", children=tracks),
                         obj("Audio", children=[obj("Click", [{"type": "AudioSource", "clip": "sounds/click"}])]),
                         obj("Main Camera", [{"type": "Camera"}], position=[0, 2, -6])]
    return scene

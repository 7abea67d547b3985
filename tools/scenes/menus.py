"""The small scenes around the levels: loading and the stunt level list's placeholder."""
from .common import action, obj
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


def loading():
    ui = canvas([
        obj("Background", [full(), image("#10161e")]),
        label("Title", "TRAILFIRE", rect((0.5, 0.5), (0.5, 0.5), (1400, 200), (0, -60)), 150, "#f2a22c", bold=True),
        label("Loading", "Loading...", rect((0.5, 0.5), (0.5, 0.5), (800, 80), (0, 110)), 44, "#ffffffc0"),
    ])
    return {"objects": [
        obj("AdsManager", [{"type": "AdsManagerWrapper"}]),
        obj("Startup", [{"type": "TimedActions", "delay": 0, "actions": [action("AdsManager", "initialize", True, "AdsManagerWrapper")]},
                        {"type": "SceneSwitcher", "auto_load": "Main Manue", "delay": 2.0}]),
        ui,
    ]}


def stunt_selection():
    return placeholder("Stunt levels", [("Play", "Play a stunt level", load("Stunt mod")),
                                        ("Back", "Back to the menu", load("Main Manue"))])

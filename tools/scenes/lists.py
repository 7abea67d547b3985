"""The level lists and the start-up: the consent start (the first scene), the stunt list
"LevelSelection_StuntMode", the classic list "LevelSelection" and the career list
"LevelSelection_CareerMode" (whose stage, "Level4_CareerMode", is built by career_stage.py), and
the loading overlay the lists load through.

Every list lays its level buttons out as a grid in the middle of the screen, under the top banner,
with its title above and its play and back buttons below, so it reads at 16:9 and at a phone's
wider aspect alike (canvas 1920x1080 at 1280x720, about 2120x980 at 1560x720).
"""
from .common import action, instance, obj, ref
from .ui import SAFE_TOP, canvas, full, image, label, rect, text
from .widgets import button

STUNT_LEVELS = 30
CLASSIC_LEVELS = 10
CAREER_LEVELS = 20
CAREER_LIST = "LevelSelection_CareerMode"

GOLD = "#ffd34d"
PANEL = "#101820e8"
DIM = "#000000b0"
SHINE = "#ffd34d00"  # the lock display sets the shine's alpha; it starts unseen


def click_sound():
    return obj("InterfaceSounds", [{"type": "AudioSource"},
                                   {"type": "AudioManager", "clickSound": "sounds/click", "bikeUpgrade": "sounds/upgrade",
                                    "kickSound": "sounds/kick"}])


def click():
    return action("InterfaceSounds", "PlayOnClick", None, "AudioManager")


def toggle(path, op):
    return action(path, op, None, "ObjectToggle")


def centred(size, position):
    return rect((0.5, 0.5), (0.5, 0.5), size, position)


def title(t):
    return label("Title", t, rect((0.5, SAFE_TOP), (0.5, SAFE_TOP), (1400, 110), (0, 10), (0.5, 0)), 72, GOLD, bold=True)


def grid_position(i, columns, rows, step):
    """The centre of button i of a grid centred a little above the middle of the screen."""
    col, row = i % columns, i // columns
    return (round((col - (columns - 1) / 2) * step[0]), round((row - (rows - 1) / 2) * step[1] - 20))


def level_button(i, columns, rows, on_click, video_click, lock_click, size=150, step=(175, 175)):
    """A level of a list as an instance of the level_button template (children: Shine, Preview,
    Stars, Lock, Video, Number), placed on the grid. The lock and the video badge cover the whole
    button, so a locked level answers with its notice and the offered one with its video."""
    n = i + 1
    return instance("level_button", str(n), [centred((size, size), grid_position(i, columns, rows, step)),
                                             {"type": "Button", "on_click": on_click}],
                    [obj("Preview", children=[obj("Text", [{"type": "Text", "text": f"Level {n}"}])]),
                     obj("Lock", [{"type": "Button", "on_click": lock_click}]),
                     obj("Video", [{"type": "Button", "on_click": video_click}]),
                     obj("Number", [{"type": "Text", "text": str(n)}])])


def bottom_button(name, caption, x, actions, colour=None, width=420):
    return button(name, caption, rect((0.5, 1), (0.5, 1), (width, 96), (x, -40), (0.5, 1)), actions, colour=colour)


DIALOG_ESCAPE = 1  # over the back button's Escape


def back_button(actions):
    """Back to the menu, also by Escape (a phone's back button)."""
    b = bottom_button("Exit", "Back", -520, actions, colour="#8a97a6")
    b["components"].append({"type": "KeyBinding", "key": "escape", "actions": actions})
    return b


def dialog(name, t, buttons, body=None, active=False, components=None, escape=None):
    """A dimmed full-screen backdrop with a box in the middle: a title, a line of text and buttons.
    With `escape` (a priority over the list's own Escape, which leaves the list), Escape does what
    the last button does: the dialog closes before the list is left."""
    kids = [label("Title", t, rect((0, 0), (1, 0), (0, 100), (0, 20), (0.5, 0)), 56, GOLD, bold=True)]
    if body is not None:
        kids.append(obj("Text", [rect((0, 0), (1, 0), (-60, 130), (0, 120), (0.5, 0)), body]))
    width = 420 if len(buttons) > 1 else 480
    for k, (bname, caption, actions) in enumerate(buttons):
        x = (k - (len(buttons) - 1) / 2) * (width + 40)
        kids.append(button(bname, caption, rect((0.5, 1), (0.5, 1), (width, 90), (x, -30), (0.5, 1)), actions))
    if escape is not None:
        components = (components or []) + [{"type": "KeyBinding", "key": "escape", "priority": escape,
                                             "actions": buttons[-1][2]}]
    return obj(name, [full(), image(DIM)] + (components or []),
               [obj("Box", [centred((1000, 420), (0, 20)), image(PANEL)], kids)], active=active)


def body_text(t, size=40):
    c = text(t, size, "#ffffff")
    c["wrap"] = True
    return c


def overlay():
    """The loading overlay: kept alive across loads, shown over everything while a scene loads in
    the background, with the load's progress on its bar. The classic and career lists hold one
    each; the first one made serves them all."""
    bar = obj("Bar", [centred((1000, 40), (0, 90)), image("#ffffff30"),
                      {"type": "Slider", "fill": ref("Overlay/Canvas1/Bar/Fill", "Image")}],
              [obj("Fill", [full(), image(GOLD, fill_amount=0, fill_direction="left_to_right")])])
    return obj("Overlay", [{"type": "Canvas", "reference_size": [1920, 1080], "match": 0.5, "sort_order": 50},
                           {"type": "progressbarsceneloader", "slider": ref("Overlay/Canvas1/Bar", "Slider"),
                            "canvas1": ref("Overlay/Canvas1"), "leveltxt": ref("Overlay/Canvas1/Level", "Text")}], [
        # While the next scene loads, Escape does nothing: the list's own Escape would start a
        # second load, to the menu, in the middle of this one.
        obj("Canvas1", [full(), image("#0c1118"), {"type": "KeyBinding", "key": "escape", "priority": 9, "actions": []}], [
            label("Loading", "Loading...", centred((900, 110), (0, -70)), 80, "#ffffff", bold=True),
            label("Level", "Level:1", centred((900, 70), (0, 20)), 48, GOLD),
            bar,
        ], active=False),
    ])


RV = "Canvas/Rewarded"


def offer_video():
    return [click(), action(RV, "LockLevelRVPanel", True, "RewardedLevel_")]


def rewarded_panel():
    """The rewarded unlock's offer (its text names the level) and the notice for a missing video."""
    rl = {"type": "RewardedLevel_", "levelRvPanel": ref(f"{RV}/Panel"),
          "levelRvPanelText": ref(f"{RV}/Panel/Box/Text", "RichText"), "video_not_available": ref(f"{RV}/NoVideo")}
    rich = {"type": "RichText", "text": "", "font_size": 40, "colour": "#ffffff", "align": "center", "wrap": True,
            "raycast_target": False}
    panel = dialog("Panel", "Unlock a level", [
        ("Watch", "Watch video", [click(), action(RV, "showRewardedVideo", None, "RewardedLevel_")]),
        ("Close", "Not now", [click(), action(RV, "LockLevelRVPanel", False, "RewardedLevel_")]),
    ], rich, escape=DIALOG_ESCAPE)
    notice = dialog("NoVideo", "No video", [("Ok", "OK", [click(), action(RV, "btnEvent", None, "RewardedLevel_")])],
                    body_text("No video is ready right now. Try again in a moment."), escape=DIALOG_ESCAPE + 1)
    return obj("Rewarded", [full(), rl], [panel, notice])


def unlock_all_panel(path):
    """The offer a list opens as it starts: a strip at the bottom right, beside the play button, so
    the list stays usable under it; its close button comes a few seconds later."""
    return obj("UnlockAll", [rect((1, 1), (1, 1), (620, 120), (-30, -28), (1, 1)), image(PANEL), {"type": "ObjectToggle"}], [
        obj("Text", [rect((0, 0), (1, 1), (-150, -10), (16, 0), (0, 0.5)),
                     dict(body_text("All levels of every mode: see the shop's unlock-everything offer.", 30),
                          align="left")]),
        button("Cross", "X", rect((1, 0.5), (1, 0.5), (96, 84), (-14, 0), (1, 0.5)), [click(), toggle(path, "hide")],
               colour="#8a97a6", active=False),
    ], active=False)


def first_shines():
    """The first-time shines: two glows behind the play button, seen on a mode's first visit. They
    only ever show themselves, so they start shown and unseen (alpha 0)."""
    glow = {"type": "Rotator", "angle": 2, "speed": 1, "rotateAngle": 40}
    return [
        obj("FirstShine", [rect((0.5, 1), (0.5, 1), (560, 160), (0, -8), (0.5, 1)), image(SHINE, raycast_target=False), glow,
                           {"type": "Shine_First"}]),
        obj("SecondShine", [rect((0.5, 1), (0.5, 1), (640, 200), (0, 12), (0.5, 1)), image(SHINE, raycast_target=False), glow,
                            {"type": "Shine_2nd"}]),
    ]


def list_parts(scene_title, buttons, extra):
    """What every list's canvas shares: background, title, the buttons, the first-time shines."""
    # The shines come after the buttons, whose first frame writes the first-run flags they read.
    return canvas([obj("Background", [full(), image("#1c2a3a")]), title(scene_title), obj("Buttons", [full()], buttons)] +
                  first_shines() + extra)


# ---------------------------------------------------------------- stunt list


def stunt_selection():
    cols, rows = 10, 3
    lsel = ref("List", "LevelSelection")
    buttons = [level_button(i, cols, rows,
                            [click(), {"target": lsel, "operation": "selectedLevel", "argument": i},
                             action("ShinePass", "OnClickShine", i, "LevelShineScript")],
                            offer_video(), [click(), {"target": lsel, "operation": "levelLocked"}])
               for i in range(STUNT_LEVELS)]
    shines = [ref(f"Canvas/Buttons/{i + 1}/Shine") for i in range(STUNT_LEVELS)]
    ls = {"type": "LevelSelection", "inapp_offer": ref("Canvas/Offers", "InappPopUps"),
          "levels": [ref(f"Canvas/Buttons/{i + 1}") for i in range(STUNT_LEVELS)],
          "panels": [ref("Canvas/Panels/Normal"), ref("Canvas/Panels/Locked")],
          "backGroundImages": [ref("Canvas/Background", "Image")],
          "sound_source": ref("Sound", "AudioSource"), "music_source": ref("Music", "AudioSource"),
          "audioManager": ref("InterfaceSounds", "AudioManager"), "playBtn": ref("Canvas/Play"),
          "myNewLoading": ref("Canvas/Loading")}
    cmd = lambda c: [{"target": lsel, "operation": "btnEvent", "argument": c}]  # noqa: E731
    offer = dialog("D2", "No more ads", [
        ("Take", "Remove ads", [click(), {"target": lsel, "operation": "RemoveAdsOffer"},
                                action("Canvas/Offers", "Cross", 2, "InappPopUps")]),
        ("Close", "Later", [click(), action("Canvas/Offers", "Cross", 2, "InappPopUps")]),
    ], body_text("Ride without advertisements between the levels."), active=True, escape=DIALOG_ESCAPE)
    offers = obj("Offers", [full(), {"type": "InappPopUps", "dialogues": [None, None, ref("Canvas/Offers/Backdrop/D2")]}],
                 [obj("Backdrop", [full()], [offer], active=False)])
    panels = obj("Panels", [full()], [
        label("Normal", "Choose a stunt level, then Play", rect((0.5, 1), (0.5, 1), (1200, 60), (0, -200), (0.5, 1)),
              40, "#ffffffc0"),
        dialog("Locked", "Locked", [("Ok", "OK", cmd("ok"))],
               body_text("Finish the levels before it, or watch a video on the next one to open it."), active=False,
               escape=DIALOG_ESCAPE),
    ])
    ui = list_parts("Stunt levels", buttons, [
        back_button(cmd("exit")),
        bottom_button("Play", "Play", 0, cmd("select"), width=500),
        panels,
        unlock_all_panel("Canvas/UnlockAll"),
        rewarded_panel(),
        offers,
        obj("Loading", [full(), image("#0c1118")], [label("Text", "Loading...", centred((900, 110), (0, 0)), 80, "#ffffff",
                                                            bold=True)], active=False),
    ])
    return {"objects": [
        # First in the tree: the list switches to the stunt mode before the buttons draw their locks.
        obj("List", [ls]),
        click_sound(),
        obj("Music", [{"type": "AudioSource", "clip": "sounds/victory_music", "loop": True, "volume": 0.25,
                      "play_on_activate": True}]),
        obj("Sound", [{"type": "AudioSource"}]),
        ui,
        obj("ShinePass", [{"type": "LevelShineScript", "unlockAllLevels": ref("Canvas/UnlockAll"),
                           "crossBtn": ref("Canvas/UnlockAll/Cross"), "shineImages": shines}]),
        obj("Picker", [{"type": "SelectedLevelManager", "shineImages": shines,
                        "shineRotator": [ref(p["ref"], "Rotator") for p in shines]}]),
        obj("Main Camera", [{"type": "Camera", "clear_colour": "#1c2a3a"}]),
    ]}


def back_to_menu():
    return [click(), action("Scenes", "load", "Main Manue", "SceneSwitcher")]


def through_overlay(scene):
    return [click(), action("Overlay", "loadscene", scene, "progressbarsceneloader")]


# ---------------------------------------------------------------- classic list


def classic_selection():
    """The classic list of the shooting levels, its frontier counted in "mode1Level"; the reward
    of a video reloads it."""
    cols, rows = 5, 2
    choice = ref("List", "ClassicLevelChoice")
    buttons = [level_button(i, cols, rows,
                            [click(), {"target": choice, "operation": "selectedLevel", "argument": i},
                             action("ShinePass", "OnClickShine", i, "LevelShineScript")],
                            offer_video(), [click(), toggle("Canvas/Locked", "show")], size=190, step=(250, 250))
               for i in range(CLASSIC_LEVELS)]
    shines = [ref(f"Canvas/Buttons/{i + 1}/Shine") for i in range(CLASSIC_LEVELS)]
    ui = list_parts("Classic levels", buttons, [
        back_button(back_to_menu()),
        bottom_button("Play", "Play", 0, through_overlay("Gameplay"), width=500),
        label("Hint", "Choose a level, then Play", rect((0.5, 1), (0.5, 1), (1200, 60), (0, -200), (0.5, 1)), 40,
              "#ffffffc0"),
        dialog("Locked", "Locked", [("Ok", "OK", [click(), toggle("Canvas/Locked", "hide")])],
               body_text("Finish the levels before it, or watch a video on the next one to open it."),
               components=[{"type": "ObjectToggle"}], escape=DIALOG_ESCAPE),
        unlock_all_panel("Canvas/UnlockAll"),
        rewarded_panel(),
    ])
    return {"objects": [
        obj("List", [{"type": "ClassicLevelChoice"}]),
        obj("Scenes", [{"type": "SceneSwitcher"}]),
        click_sound(),
        ui,
        obj("ShinePass", [{"type": "LevelShineScript", "unlockAllLevels": ref("Canvas/UnlockAll"),
                           "crossBtn": ref("Canvas/UnlockAll/Cross"), "shineImages": shines}]),
        obj("Picker", [{"type": "SelectedLevelManager", "shineImages": shines,
                        "shineRotator": [ref(p["ref"], "Rotator") for p in shines]}]),
        overlay(),
        obj("Main Camera", [{"type": "Camera", "clear_colour": "#1c2a3a"}]),
    ]}


# ---------------------------------------------------------------- career list


def career_button(i, cols, rows, step):
    """A career level: its marker (a gold frame behind it), the button (a tap while it is locked
    shows the locked-level panel), and the video offer that covers it while it is the next level
    to open."""
    n = i + 1
    x, y = grid_position(i, cols, rows, step)
    career = ref("Career", "CareerModeLevelSelection")
    return [
        obj(f"Marker{n}", [centred((176, 176), (x, y)), image(GOLD, raycast_target=False)], active=False),
        instance("button", f"{n}", [centred((150, 150), (x, y)), {"type": "Image", "colour": "#2c3e50"},
                                    {"type": "Button", "interactable": False, "disabled_colour": "#505050ff",
                                     "on_click": [click(), {"target": career, "operation": "SelectedLevel", "argument": i}]},
                                    {"type": "LockedLevelTap", "on_locked": [click(), {"target": career,
                                                                                       "operation": "LockedLevel"}]}],
                 [obj("Label", [{"type": "Text", "text": str(n), "font_size": 64, "colour": GOLD}])]),
        instance("button", f"Video{n}", [centred((150, 150), (x, y)), {"type": "Image", "colour": "#2f8f45e8"},
                                         {"type": "Button", "on_click": [click(), {"target": career,
                                                                                   "operation": "ShowRewardedVideo"}]}],
                 [obj("Label", [{"type": "Text", "text": "WATCH\nVIDEO", "font_size": 28, "colour": "#ffffff"}])],
                 active=False),
    ]


def career_selection():
    cols, rows, step = 10, 2, (175, 210)
    parts = [p for i in range(CAREER_LEVELS) for p in career_button(i, cols, rows, step)]
    at = lambda kind: [ref(f"Canvas/Buttons/{kind}{i + 1}") for i in range(CAREER_LEVELS)]  # noqa: E731
    career = {"type": "CareerModeLevelSelection", "LevelLocks": at(""), "SelectionImages": at("Marker"),
              "WatchVideo": at("Video"), "lockedLevelPanel": ref("Canvas/Locked"), "InAppPanel": ref("Canvas/InAppPanel")}
    cself = ref("Career", "CareerModeLevelSelection")
    # A strip between the levels and the bottom buttons: it opens on every visit until the last
    # level is open, and the list stays usable under it.
    strip_button = lambda name, caption, x, actions: button(  # noqa: E731
        name, caption, rect((1, 0.5), (1, 0.5), (270, 84), (x, 0), (1, 0.5)), actions)
    offer = obj("InAppPanel", [rect((0.5, 1), (0.5, 1), (1160, 120), (0, -170), (0.5, 1)), image(PANEL),
                               {"type": "ObjectToggle"},
                               {"type": "EnableMyPanel", "unlockPanel": ref("Canvas/InAppPanel/Box"),
                                "crossBtn": ref("Canvas/InAppPanel/Box/Close")}], [
        obj("Box", [full()], [
            obj("Text", [rect((0, 0), (1, 1), (-600, -10), (20, 0), (0, 0.5)),
                         dict(body_text("All twenty career levels, open at once.", 34), align="left")]),
            strip_button("Buy", "Unlock", -304, [click(), {"target": cself, "operation": "LevelPurchasedSucessFully"},
                                                        toggle("Canvas/InAppPanel", "hide")]),
            dict(strip_button("Close", "Not now", -18, [click(), toggle("Canvas/InAppPanel", "hide")]), active=False),
        ]),
    ], active=False)
    ui = canvas([obj("Background", [full(), image("#1c2a3a")]), title("Career"),
                 label("Hint", "Each level you open is one more stage of the career", rect((0.5, SAFE_TOP), (0.5, SAFE_TOP),
                                                                                         (1400, 50), (0, 110), (0.5, 0)),
                       36, "#ffffffc0"),
                 obj("Buttons", [full()], parts),
                 back_button(back_to_menu()),
                 bottom_button("Play", "Play", 0, through_overlay("Level4_CareerMode"), width=500),
                 button("Offer", "All levels", rect((0.5, 1), (0.5, 1), (360, 96), (520, -40), (0.5, 1)),
                        [click(), {"target": cself, "operation": "ActivateInAppPanel"}], colour="#3fa34d"),
                 dialog("Locked", "Locked", [("Ok", "OK", [click(), toggle("Canvas/Locked", "hide")])],
                        body_text("Open the levels before it first."), components=[{"type": "ObjectToggle"}],
                        escape=DIALOG_ESCAPE),
                 offer])
    return {"objects": [obj("Career", [career]), obj("Scenes", [{"type": "SceneSwitcher"}]), click_sound(), ui, overlay(),
                        obj("Main Camera", [{"type": "Camera", "clear_colour": "#1c2a3a"}])]}


# ---------------------------------------------------------------- the first scene


def consent_start():
    """The first scene: the ad service, and the terms question asked once; the bar fills and the
    menu (the second scene of the build) follows five seconds after the answer."""
    ucm = {"type": "UserConsentManager", "TermsPanel": ref("Canvas/Terms"), "PrivacyButton": ref("Canvas/Privacy"),
           "Background": ref("Canvas/Background"), "slider": ref("Canvas/Bar", "Slider")}
    me = ref("Consent", "UserConsentManager")
    terms = dialog("Terms", "Your privacy", [
        ("Yes", "Yes, personalise", [click(), {"target": me, "operation": "OnClickYes"}]),
        ("No", "No, thanks", [click(), {"target": me, "operation": "OnClickNo"}]),
    ], body_text("May the game show advertisements chosen for you? Either way you can play everything.", 38))
    ui = canvas([
        obj("Background", [full(), image("#10161e")]),
        label("Title", "TRAILFIRE", centred((1400, 200), (0, -300)), 150, "#f2a22c", bold=True),
        label("Loading", "Loading...", centred((800, 80), (0, 20)), 44, "#ffffffc0"),
        obj("Bar", [centred((900, 34), (0, 100)), image("#ffffff30"),
                    {"type": "Slider", "fill": ref("Canvas/Bar/Fill", "Image")}],
            [obj("Fill", [full(), image("#f2a22c", fill_amount=0, fill_direction="left_to_right")])]),
        # Shown by the consent manager only where the start flow does not run; it opens the maker's page.
        instance("button", "Privacy", [rect((1, 1), (1, 1), (260, 80), (-40, -40), (1, 1)), {"type": "AppActions"},
                                       {"type": "Button", "on_click": [click(), action("Canvas/Privacy", "open_store_page",
                                                                                      "developer", "AppActions")]}],
                 [obj("Label", [{"type": "Text", "text": "Privacy"}])], active=False),
        terms,
    ])
    return {"objects": [obj("AdsManager", [{"type": "AdsManagerWrapper"}]), obj("Consent", [ucm]), click_sound(), ui]}

"""The menu scene "Main Manue": the main panel, the mode choice, the shooting-level list with its
video offers, the garage with its turning bike, settings, shop, loading screen, exit question, the
five offer pop-ups and the coin labels."""
from .common import action, box_mesh, instance, mesh, obj, ref
from .ui import SAFE_TOP, canvas, full, image, label, rect
from .widgets import button, panel

MENU = "Menu"
LEVELS = 10
LEVEL_REWARDS = [100, 150, 200, 250, 300, 350, 400, 450, 500, 600]
# The garage's bikes: paint (a generated texture), name. Bike k costs k x PRICE coins.
BIKES = [("textures/bike_paint", "Trail Classic"), ("textures/stripes_red_white", "Red Comet"),
         ("textures/checks_blue_white", "Blue Checker"), ("textures/stripes_green_black", "Green Viper"),
         ("textures/stripes_yellow_black", "Yellow Hornet"), ("textures/checks_purple_gold", "Royal Storm")]
PRICE = 500


def menu(op, arg=None):
    return action(MENU, op, arg, "Main_Menu_Manager")


def cmd(c):
    return [menu("Main_menu", c)]


def inapp(c):
    return [menu("Inapp_manager", c)]


LU = ref("Canvas/LevelSelection", "Level_Unlock")
BC = ref("Stage/Bike", "Bike_Customization")


def garage(op, arg=None):
    a = {"target": BC, "operation": op}
    if arg is not None:
        a["argument"] = arg
    return [a]


def column(x, y0, buttons, step=120, size=(520, 96)):
    """Buttons stacked downwards from (x, y0), anchored at the top left."""
    return [button(b[0], b[1], rect((0, 0), (0, 0), size, (x, y0 + step * i), (0, 0)), b[2]) for i, b in enumerate(buttons)]


def coins(name, x_anchor, position):
    return obj(name, [rect((x_anchor, SAFE_TOP), (x_anchor, SAFE_TOP), (360, 70), position, (x_anchor, 0)),
                      image("#101820c0")],
               [label("Value", "0", full(), 44, "#ffd34d", bold=True)])


def main_panel():
    # Escape (a phone's back button) on the main panel asks before leaving the game.
    back = {"type": "KeyBinding", "key": "escape", "actions": cmd("exit")}
    return obj("MainPanel", [full(), back], [
        obj("Band", [rect((0, 0), (0, 1), (720, 0), (0, 0), (0, 0)), image("#101820b0")]),
        label("Title", "TRAILFIRE", rect((0, SAFE_TOP), (0, SAFE_TOP), (900, 150), (80, 40), (0, 0)), 120, "#f2a22c",
              align="left", bold=True),
        coins("Coins", 0, (80, 200)),
    ] + column(80, 400, [("Garage", "Play", cmd("bikeselection")), ("Settings", "Settings", cmd("setting")),
                         ("Shop", "Shop", cmd("shop")), ("Rate", "Rate us", cmd("rateus")),
                         ("More", "More games", cmd("moregames")),
                         ("NoAds", "Remove ads", [action("Canvas/UnlockAds", "show", None, "ObjectToggle")]),
                         ("Exit", "Exit", cmd("exit"))], step=92, size=(520, 80)), active=False)


def mode_selection():
    return panel("ModeSelection", "Choose a mode", [
        ("Shooting", "Shooting mode", [menu("Classic_levels")]),
        ("Stunt", "Stunt mode", [menu("stunt_mode_level_selection")]),
        ("Back", "Back to the garage", cmd("backtolevelselection")),
    ])


def level_button(i):
    n = i + 1
    x, y = 90 + (i % 5) * 250, 250 + (i // 5) * 330
    actions = [menu("Level_selection", i), menu("Reward_set", LEVEL_REWARDS[i]), menu("Set_level_name", f"Level {n}")]
    return instance("level_button", str(n), [rect((0, 0), (0, 0), (200, 200), (x, y), (0, 0)),
                                              {"type": "Button", "interactable": i < 2, "on_click": actions}],
                    [obj("Number", [{"type": "Text", "text": str(n)}]), obj("Lock", active=i >= 2)])


def video_button(i):
    x, y = 90 + (i % 5) * 250, 460 + (i // 5) * 330
    return button(f"Video{i + 1}", "Watch to unlock", rect((0, 0), (0, 0), (200, 60), (x, y), (0, 0)),
                  [{"target": LU, "operation": "UnlockNextLevel"}], colour="#3fa34d", active=False)


def level_selection():
    lu = {"type": "Level_Unlock",
          "levelUnlock": [ref(f"Canvas/LevelSelection/Levels/{i + 1}", "Button") for i in range(LEVELS)],
          "VideoButtons": [ref(f"Canvas/LevelSelection/Videos/Video{i + 1}") for i in range(LEVELS)],
          "VideoNotAvailablePanel": ref("Canvas/LevelSelection/NoVideo"),
          "color": "#00000000", "LastUnlockedLevelShiner": "materials/last_sand"}
    return obj("LevelSelection", [full(), image("#1c2a3aee"), lu], [
        label("Title", "Shooting levels", rect((0, SAFE_TOP), (0, SAFE_TOP), (900, 100), (90, 10), (0, 0)), 64, "#ffd34d",
              align="left", bold=True),
        obj("Levels", [full()], [level_button(i) for i in range(LEVELS)]),
        obj("Videos", [full()], [video_button(i) for i in range(LEVELS)]),
        obj("Choice", [rect((0, 0), (0, 0), (340, 300), (1400, 250), (0, 0)), image("#101820d8")], [
            label("LevelName", "Choose a level", rect((0, 0), (1, 0), (0, 80), (0, 20), (0.5, 0)), 44, "#ffffff", bold=True),
            label("Reward", "", rect((0, 0), (1, 0), (0, 70), (0, 110), (0.5, 0)), 40, "#ffd34d"),
        ]),
        button("Start", "Start", rect((0, 0), (0, 0), (340, 96), (1400, 580), (0, 0)), cmd("loading")),
        button("Back", "Back", rect((0, 0), (0, 0), (340, 96), (1400, 700), (0, 0)), cmd("backtolevelselection")),
        obj("NoVideo", [full(), image("#000000b0"), {"type": "ObjectToggle"}], [
            label("Text", "No video is available right now. Try again in a moment.",
                  rect((0.5, 0.5), (0.5, 0.5), (1000, 160), (0, -60)), 44, "#ffffff"),
            button("Close", "OK", rect((0.5, 0.5), (0.5, 0.5), (300, 90), (0, 80)),
                   [action("Canvas/LevelSelection/NoVideo", "hide", None, "ObjectToggle")]),
        ], active=False),
    ], active=False)


def bike_selection():
    return obj("BikeSelection", [full()], [
        label("Title", "Garage", rect((0, SAFE_TOP), (0, SAFE_TOP), (600, 100), (80, 10), (0, 0)), 64, "#ffd34d",
              align="left", bold=True),
        coins("Coins", 0, (80, 120)),
        button("Previous", "<", rect((0, 0.5), (0, 0.5), (120, 160), (1000, 40), (0, 0.5)), garage("previous_bike", 1)),
        button("Next", ">", rect((1, 0.5), (1, 0.5), (120, 160), (-60, 40), (1, 0.5)), garage("Next_bike", 1)),
        obj("Info", [rect((0, 1), (0, 1), (840, 250), (80, -40), (0, 1)), image("#101820d8")], [
            label("Name", BIKES[0][1], rect((0, 0), (1, 0), (0, 80), (0, 15), (0.5, 0)), 52, "#ffffff", bold=True),
            label("Money", "0", rect((0, 0), (1, 0), (0, 60), (0, 95), (0.5, 0)), 44, "#ffd34d", bold=True),
            obj("SadEmoji", [rect((1, 0), (1, 0), (70, 70), (-20, 90), (1, 0)), image("#d04040")],
                [label("Face", ":(", full(), 40, "#ffffff", bold=True)], active=False),
            instance("button", "Buy", [rect((0, 1), (0, 1), (390, 90), (20, -15), (0, 1)), {"type": "Image", "colour": "#3fa34d"},
                                       {"type": "Button", "on_click": garage("bike_Buy")}],
                     [obj("Label", [{"type": "Text", "text": "Buy"}])], active=False),
            button("Play", "Ride", rect((1, 1), (1, 1), (390, 90), (-20, -15), (1, 1)), cmd("levelselection")),
        ]),
        button("Back", "Back", rect((0, SAFE_TOP), (0, SAFE_TOP), (240, 70), (460, 120), (0, 0)), cmd("backtomain")),
    ], active=False)


def popups():
    def offer(name, title, accept, close):
        return panel(name, title, [("Accept", "Get it", accept), ("Close", "No thanks", close)])
    return [
        offer("UnlockEverything", "Unlock everything", [menu("Unlock_EveryThing")], inapp("closeULE")),
        offer("UnlockBikes", "Unlock all bikes", garage("Unlock_Bikes"), inapp("closebikepanel")),
        offer("UnlockLevels", "Unlock all levels", [{"target": LU, "operation": "Unlock_Levels"}], inapp("closelevelpanel")),
        panel("UnlockAds", "Remove ads", [("Accept", "Remove ads", [menu("Remove_Ads")]),
                                          ("Close", "Not now", [action("Canvas/UnlockAds", "hide", None, "ObjectToggle")])],
              components=[{"type": "ObjectToggle"}]),
        offer("UnlockCoins", "30000 coins", [menu("shop_AllCoins")], inapp("closecoinspanel")),
    ]


def stage():
    """The garage's 3D stage: a turntable with the bike model painted through the shared materials."""
    bc = {"type": "Bike_Customization", "bikeBlack": "materials/bike_dark", "bikeRef": "materials/bike_metal",
          "bikeBody": "materials/bike_body", "bikeTexture": [b[0] for b in BIKES],
          "bikebuyed": [True] + [False] * (len(BIKES) - 1), "NamesText": [b[1] for b in BIKES], "price": PRICE,
          "playButton": ref("Canvas/BikeSelection/Info/Play", "Button"),
          "buyButton": ref("Canvas/BikeSelection/Info/Buy", "Button"),
          "buyText": ref("Canvas/BikeSelection/Info/Buy/Label", "Text"),
          "moneyText": ref("Canvas/BikeSelection/Info/Money", "Text"),
          "CurrentnameText": ref("Canvas/BikeSelection/Info/Name", "Text"),
          "sadEmoji": ref("Canvas/BikeSelection/Info/SadEmoji", "Image"),
          "goldColor": "#ffd34d", "rotatespeed": 25}
    model = [
        obj("Frame", [box_mesh([0.35, 0.35, 1.4], "materials/bike_body")], position=[0, 0.75, 0]),
        obj("Tank", [box_mesh([0.45, 0.3, 0.55], "materials/bike_body")], position=[0, 0.98, 0.25]),
        obj("Seat", [box_mesh([0.32, 0.12, 0.6], "materials/bike_dark")], position=[0, 1.1, -0.3]),
        obj("Bars", [box_mesh([0.9, 0.07, 0.07], "materials/bike_metal")], position=[0, 1.2, 0.55]),
        obj("Fork", [box_mesh([0.1, 0.7, 0.1], "materials/bike_metal")], position=[0, 0.75, 0.62], rotation=[-20, 0, 0]),
        obj("Front Wheel", [mesh("cylinder", "materials/bike_dark", radius=0.38, height=0.16)], position=[0, 0.38, 0.75],
            rotation=[0, 0, 90]),
        obj("Rear Wheel", [mesh("cylinder", "materials/bike_dark", radius=0.38, height=0.2)], position=[0, 0.38, -0.72],
            rotation=[0, 0, 90]),
    ]
    return obj("Stage", children=[
        obj("Floor", [mesh("cylinder", "materials/stage_floor", radius=1.8, height=0.1)], position=[0, -0.05, 0]),
        obj("Bike", [bc], model, rotation=[0, 150, 0]),
    ], position=[1.6, 0, 0], active=False)


def main_menu():
    mm = {"type": "Main_Menu_Manager",
          "mainPanel": ref("Canvas/MainPanel"), "ModeSelection": ref("Canvas/ModeSelection"),
          "bikeSelectionPanel": ref("Canvas/BikeSelection"), "bikeStage": ref("Stage"),
          "levelSelectionPanel": ref("Canvas/LevelSelection"), "SettingPanel": ref("Canvas/Settings"),
          "shopPanel": ref("Canvas/Shop"), "lodingPanel": ref("Canvas/Loading"), "exitPanel": ref("Canvas/Exit"),
          "unlockEveryThing": ref("Canvas/UnlockEverything"), "unlockBikes": ref("Canvas/UnlockBikes"),
          "unlockLevels": ref("Canvas/UnlockLevels"), "unlockAds": ref("Canvas/UnlockAds"),
          "unlockCoins": ref("Canvas/UnlockCoins"),
          "totalCoinText1": ref("Canvas/MainPanel/Coins/Value", "Text"),
          "totalCoinText2": ref("Canvas/BikeSelection/Coins/Value", "Text"),
          "totalCoinText3": ref("Canvas/Shop/Box/Coins/Value", "Text"),
          "rewartText": ref("Canvas/LevelSelection/Choice/Reward", "Text"),
          "levelNameText": ref("Canvas/LevelSelection/Choice/LevelName", "Text"),
          "clickEffect": ref("Audio/Click", "AudioSource"), "BC": BC, "LU": LU, "Level_unlock": LU,
          "UiShinnerMaterial": "materials/chosen_gold"}
    bike_panel = bike_selection()
    shop = panel("Shop", "Shop", [("Small", "5000 coins", [menu("Shop", 5000)]), ("Big", "15000 coins", [menu("Shop", 15000)]),
                                  ("Close", "Close", cmd("closeshop"))])
    shop["children"][0]["children"].append(coins("Coins", 1, (-20, 20)))
    ui = canvas([
        main_panel(), mode_selection(), bike_panel, level_selection(),
        panel("Settings", "Settings", [("Sound", "Sound on / off", [menu("Sound")]), ("Close", "Close", cmd("closesetting"))]),
        shop,
        obj("Loading", [full(), image("#10161e")], [label("Text", "Loading...", rect((0.5, 0.5), (0.5, 0.5), (800, 100)),
                                                            64, "#ffffff")], active=False),
        panel("Exit", "Leave the game?", [("Yes", "Yes", cmd("yes")), ("No", "No", cmd("no"))],
              components=[{"type": "KeyBinding", "key": "escape", "priority": 1, "actions": cmd("no")}]),
    ] + popups())
    return {"objects": [
        obj(MENU, [mm]),
        ui,
        stage(),
        obj("Main Camera", [{"type": "Camera", "fov": 40, "clear_colour": "#1c2a3a"}], position=[0, 1.6, -5.2],
            rotation=[8, 0, 0]),
        obj("Sun", [{"type": "Light", "kind": 0, "intensity": 1.2}], rotation=[40, 30, 0]),
        obj("Audio", children=[obj("Click", [{"type": "AudioSource", "clip": "sounds/click"}])]),
        obj("InterfaceSounds", [{"type": "AudioSource"},
                                {"type": "AudioManager", "clickSound": "sounds/click", "bikeUpgrade": "sounds/upgrade",
                                 "kickSound": "sounds/kick"}]),
    ]}

"""The menu scene "Main Manue": the main panel, the mode choice, the shooting-level list with its
video offers, the garage with its turning bike, settings, shop, loading screen, exit question, the
five offer pop-ups and the coin labels."""
from .common import action, instance, model, obj, ref
from .ui import SAFE_TOP, canvas, full, image, label, rect
from .widgets import button, panel

MENU = "Menu"
# The career list of the level lists; the mode selection loads it by name.
CAREER_LIST = "LevelSelection_CareerMode"
LEVELS = 10
LEVEL_REWARDS = [100, 150, 200, 250, 300, 350, 400, 450, 500, 600]
# The garage's bikes: paint (a generated texture), name. Bike k costs k x PRICE coins.
BIKES = [("textures/bike_paint", "Trail Classic"), ("textures/stripes_red_white", "Red Comet"),
         ("textures/checks_blue_white", "Blue Checker"), ("textures/stripes_green_black", "Green Viper"),
         ("textures/stripes_yellow_black", "Yellow Hornet"), ("textures/checks_purple_gold", "Royal Storm")]
PRICE = 500


# Escape (a phone's back button) closes the topmost panel first: each panel's binding outranks
# those of the panels it opens over (the garage over the main panel, the level list over the mode
# choice, an offer over any of them), and the loading screen takes the key and does nothing.
(ESC_MAIN, ESC_GARAGE, ESC_MODES, ESC_LEVELS, ESC_NOTICE, ESC_SETTINGS, ESC_EXIT, ESC_OFFER,
 ESC_LOADING) = range(9)


def escape(actions, priority):
    return {"type": "KeyBinding", "key": "escape", "priority": priority, "actions": actions}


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
    show = {"type": "EnableDisableOnEnableDisable", "objectsToEnable": [ref("Showcase")],
            "objectsToDisableOnDisable": [ref("Showcase")], "delay": 0}
    # Escape (a phone's back button) on the main panel asks before leaving the game.
    back = escape(cmd("exit"), ESC_MAIN)
    # Once ads are removed the remove-ads button goes too.
    ad_free = {"type": "AdFreeHide", "target": ref("Canvas/MainPanel/NoAds")}
    return obj("MainPanel", [full(), show, back, ad_free], [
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
    # The menu's own commands leave the mode choice up under the next panel, so each way out also
    # hides it.
    hide = action("Canvas/ModeSelection", "hide", None, "ObjectToggle")
    click = action("Audio/Click", "play", None, "AudioSource")
    return panel("ModeSelection", "Choose a mode", [
        ("Shooting", "Shooting mode", [menu("Classic_levels"), hide]),
        ("Stunt", "Stunt mode", [menu("stunt_mode_level_selection")]),
        ("Career", "Career mode", [click, action(MENU, "load", CAREER_LIST, "SceneSwitcher")]),
        ("Classic", "Classic levels", [click, action(MENU, "load", "LevelSelection", "SceneSwitcher")]),
        ("Back", "Back to the garage", cmd("backtolevelselection") + [hide]),
    ], components=[{"type": "ObjectToggle"}, escape(cmd("backtolevelselection") + [hide], ESC_MODES)])


def level_button(i):
    n = i + 1
    x, y = 90 + (i % 5) * 250, 250 + (i // 5) * 330
    actions = [menu("Level_selection", i), menu("Reward_set", LEVEL_REWARDS[i]), menu("Set_level_name", f"Level {n}")]
    entry = f"Canvas/LevelSelection/Levels/{n}"
    return instance("shooting_level_button", str(n), [rect((0, 0), (0, 0), (200, 200), (x, y), (0, 0)),
                                                       {"type": "Button", "interactable": i < 2, "on_click": actions},
                                                       {"type": "MyStarManager", "parent": ref(entry),
                                                        "stars": [ref(f"{entry}/Stars/Star{k + 1}") for k in range(3)]}],
                    [obj("Number", [{"type": "Text", "text": str(n)}]), obj("Lock", active=i >= 2), level_stars()])


def level_stars():
    """The entry's three stars along its bottom edge, hidden until the level's grade shows them."""
    return obj("Stars", [rect((0, 1), (1, 1), (0, 44), (0, -8), (0.5, 1))], [
        obj(f"Star{k + 1}", [rect((0.5, 0.5), (0.5, 0.5), (40, 40), (-50 + 50 * k, 0)), image("#ffd34d")], active=False)
        for k in range(3)])


def video_button(i):
    x, y = 90 + (i % 5) * 250, 460 + (i // 5) * 330
    offer = button(f"Video{i + 1}", "Watch video", rect((0, 0), (0, 0), (220, 64), (x - 10, y), (0, 0)),
                   [{"target": LU, "operation": "UnlockNextLevel"}], colour="#3fa34d", active=False)
    # The caption fits the tile's width on one line.
    offer["children"][0]["components"][0]["font_size"] = 30
    return offer


def level_selection():
    lu = {"type": "Level_Unlock",
          "levelUnlock": [ref(f"Canvas/LevelSelection/Levels/{i + 1}", "Button") for i in range(LEVELS)],
          "VideoButtons": [ref(f"Canvas/LevelSelection/Videos/Video{i + 1}") for i in range(LEVELS)],
          "VideoNotAvailablePanel": ref("Canvas/LevelSelection/NoVideo"),
          "color": "#00000000", "LastUnlockedLevelShiner": "materials/last_sand"}
    return obj("LevelSelection", [full(), image("#1c2a3aee"), lu, escape(cmd("backtolevelselection"), ESC_LEVELS)], [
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
        obj("NoVideo", [full(), image("#000000b0"), {"type": "ObjectToggle"},
                        escape([action("Canvas/LevelSelection/NoVideo", "hide", None, "ObjectToggle")], ESC_NOTICE)], [
            label("Text", "No video is available right now. Try again in a moment.",
                  rect((0.5, 0.5), (0.5, 0.5), (1000, 160), (0, -60)), 44, "#ffffff"),
            button("Close", "OK", rect((0.5, 0.5), (0.5, 0.5), (300, 90), (0, 80)),
                   [action("Canvas/LevelSelection/NoVideo", "hide", None, "ObjectToggle")]),
        ], active=False),
    ], active=False)


def bike_selection():
    return obj("BikeSelection", [full(), escape(cmd("backtomain"), ESC_GARAGE)], [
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


SETTINGS = "Canvas/Settings"


def settings():
    """Sound, the two volumes and the window's choices, each row showing its state."""
    def on(op):
        return [{"target": ref(MENU, "GameSettings"), "operation": op}]

    def toggle(name, caption, y, actions):
        return instance("button", name, [rect((0, 0), (0, 0), (680, 84), (40, y), (0, 0)), image("#2c3e50"),
                                          {"type": "Button", "on_click": actions}], [
            obj("Label", [rect((0, 0), (1, 1), (-150, 0), (30, 0), (0, 0.5)),
                          {"type": "Text", "text": caption, "align": "left", "colour": "#ffffff"}]),
            obj("Pill", [rect((1, 0.5), (1, 0.5), (120, 56), (-16, 0), (1, 0.5)), image("#101820")],
                [label("State", "ON", full(), 34, "#3fa34d", bold=True)]),
        ])

    def volume(name, caption, y, op):
        path = f"{SETTINGS}/Box/{name}"
        return obj(name, [rect((0, 0), (0, 0), (680, 84), (40, y), (0, 0))], [
            label("Caption", caption, rect((0, 0), (0, 1), (260, 0), (30, 0), (0, 0.5)), 40, "#ffffff", align="left",
                  bold=True),
            obj("Slider", [rect((0, 0.5), (0, 0.5), (260, 36), (300, 0), (0, 0.5)), image("#2c3e50"),
                           {"type": "Slider", "value": 1.0, "fill": ref(f"{path}/Slider/Fill", "Image"),
                            "handle": ref(f"{path}/Slider/Handle", "RectLayout"), "on_change": on(op)}], [
                obj("Fill", [full(), image("#f2a22c", fill_amount=1.0, fill_direction="left_to_right",
                                           raycast_target=False)]),
                obj("Handle", [rect((1, 0.5), (1, 0.5), (28, 64)), image("#ffffff", raycast_target=False)]),
            ]),
            label("Value", "100%", rect((1, 0.5), (1, 0.5), (110, 84), (0, 0), (1, 0.5)), 36, "#ffd34d",
                  align="right", bold=True),
        ])

    rows = [
        toggle("Sound", "Sound", 130, [menu("Sound")]),
        volume("Music", "Music", 230, "set_music_volume"),
        volume("Effects", "Effects", 330, "set_effects_volume"),
        toggle("FullScreen", "Full screen", 430, on("toggle_fullscreen")),
        toggle("Vsync", "Vsync", 530, on("toggle_vsync")),
        button("Close", "Close", rect((0, 0), (0, 0), (680, 84), (40, 650), (0, 0)), cmd("closesetting")),
    ]
    return instance("panel", "Settings", [escape(cmd("closesetting"), ESC_SETTINGS)], [
        obj("Box", [{"type": "RectLayout", "size": [760, 770]}],
            [obj("Title", [{"type": "Text", "text": "Settings"}])] + rows)])


def game_settings():
    """Sits on the always-active menu object, so the music follows the sound choice while the
    settings panel is closed too."""
    box = f"{SETTINGS}/Box"
    return {"type": "GameSettings",
            "soundState": ref(f"{box}/Sound/Pill/State", "Text"),
            "fullscreenState": ref(f"{box}/FullScreen/Pill/State", "Text"),
            "vsyncState": ref(f"{box}/Vsync/Pill/State", "Text"),
            "musicState": ref(f"{box}/Music/Value", "Text"), "effectsState": ref(f"{box}/Effects/Value", "Text"),
            "musicSlider": ref(f"{box}/Music/Slider", "Slider"), "effectsSlider": ref(f"{box}/Effects/Slider", "Slider"),
            "menuMusic": ref("Audio/Music", "AudioSource"), "onColour": "#3fa34d", "offColour": "#8a8a8a"}


def popups():
    def offer(name, title, accept, close):
        return panel(name, title, [("Accept", "Get it", accept), ("Close", "No thanks", close)],
                     components=[escape(close, ESC_OFFER)])
    not_now = [action("Canvas/UnlockAds", "hide", None, "ObjectToggle")]
    return [
        offer("UnlockEverything", "Unlock everything", [menu("Unlock_EveryThing")], inapp("closeULE")),
        offer("UnlockBikes", "Unlock all bikes", garage("Unlock_Bikes"), inapp("closebikepanel")),
        offer("UnlockLevels", "Unlock all levels", [{"target": LU, "operation": "Unlock_Levels"}], inapp("closelevelpanel")),
        panel("UnlockAds", "Remove ads", [("Accept", "Remove ads", [menu("Remove_Ads")]),
                                          ("Close", "Not now", not_now)],
              components=[{"type": "ObjectToggle"}, escape(not_now, ESC_OFFER)]),
        offer("UnlockCoins", "30000 coins", [menu("shop_AllCoins")], inapp("closecoinspanel")),
    ]


def bike_model():
    return [
        obj("Frame", [model("bike_paint", "materials/bike_body")], position=[0, 0.75, 0]),
        obj("Trim", [model("bike_trim", "materials/bike_dark")], position=[0, 0.75, 0]),
        obj("Metal", [model("bike_metal", "materials/bike_metal")], position=[0, 0.75, 0]),
        obj("Front Wheel", [model("wheel")], position=[0, 0.38, 0.75], rotation=[0, 0, 90]),
        obj("Rear Wheel", [model("wheel")], position=[0, 0.38, -0.75], rotation=[0, 0, 90]),
        obj("Shadow", [model("bike_shadow", "materials/shadow")], position=[0, 0.02, 0]),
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
    return obj("Stage", children=[
        obj("Floor", [model("stage_floor", "materials/stage_floor")], position=[0, -0.05, 0]),
        obj("Bike", [bc], bike_model(), rotation=[0, 150, 0]),
    ], position=[1.6, 0, 0], active=False)


def showcase():
    """The bike that will be ridden, turning beside the main panel (which shows and hides it). It is
    painted through the shared materials, so it wears the chosen bike's paint."""
    return obj("Showcase", children=[
        obj("Floor", [model("stage_floor", "materials/stage_floor")], position=[0, -0.05, 0]),
        obj("Bike", [{"type": "MoveRotate", "rotate_speed": [0, 20, 0]}], bike_model(), rotation=[0, 150, 0]),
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
                                  ("Close", "Close", cmd("closeshop"))],
                 components=[escape(cmd("closeshop"), ESC_SETTINGS)])
    # The balance sits under the packs, where the title leaves it room.
    box = shop["children"][0]
    box["components"][0]["size"][1] += 100
    box["children"].append(obj("Coins", [rect((0.5, 1), (0.5, 1), (360, 70), (0, -20), (0.5, 1)), image("#101820c0")],
                               [label("Value", "0", full(), 44, "#ffd34d", bold=True)]))
    ui = canvas([
        main_panel(), mode_selection(), bike_panel, level_selection(),
        settings(),
        shop,
        obj("Loading", [full(), image("#10161e"), escape([], ESC_LOADING)], [label("Text", "Loading...", rect((0.5, 0.5), (0.5, 0.5), (800, 100)),
                                                            64, "#ffffff")], active=False),
        panel("Exit", "Leave the game?", [("Yes", "Yes", cmd("yes")), ("No", "No", cmd("no"))],
              components=[escape(cmd("no"), ESC_EXIT)]),
    ] + popups(), match=1)
    return {"objects": [
        obj(MENU, [mm, game_settings(), {"type": "SceneSwitcher"}]),
        ui,
        stage(),
        showcase(),
        obj("Main Camera", [{"type": "Camera", "fov": 40, "clear_colour": "#1c2a3a"}], position=[0, 1.6, -5.2],
            rotation=[8, 0, 0]),
        obj("Sun", [{"type": "Light", "kind": 0, "intensity": 1.2}], rotation=[40, 30, 0]),
        obj("Audio", children=[obj("Click", [{"type": "AudioSource", "clip": "sounds/click"}]),
                               obj("Music", [{"type": "AudioSource", "clip": "sounds/menu_music", "loop": True,
                                              "volume": 0.45, "music": True, "play_on_activate": True}])]),
        obj("InterfaceSounds", [{"type": "AudioSource"},
                                {"type": "AudioManager", "clickSound": "sounds/click", "bikeUpgrade": "sounds/upgrade",
                                 "kickSound": "sounds/kick"}]),
    ]}

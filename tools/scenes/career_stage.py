"""The career stage "Level4_CareerMode": the shooting scene, whose ride runs as it is, with a career
stage (`CareerStage`) on top and its own result panels, which lead back into the career."""
from .common import action, obj, ref
from .gameplay import gameplay
from .widgets import panel

STAGE = "CareerStage"


def stage_cmd(op):
    return [action(STAGE, op, None, "CareerStage")]


def _find(objects, path):
    """The object at a slash path among `objects` (names as written, templates not expanded)."""
    head, _, rest = path.partition("/")
    for o in objects:
        if o.get("name") == head:
            return _find(o.get("children", []), rest) if rest else o
    raise KeyError(path)


def _component(o, kind):
    return next(c for c in o.get("components", []) if c.get("type") == kind)


def _result_panels():
    # Named apart from the shooting panels: the shooting win panel's booking also opens shooting
    # levels, which a career win must leave alone; the coins of the ride are booked all the same.
    def booking(name):
        return [{"type": "Money_Added", "totalCoinForCoplete": ref(f"Canvas/{name}/Box/Reward", "Text")}]
    won = panel("StageComplete", "Stage Complete!", [("Next", "Next stage", stage_cmd("Next")),
                                                      ("Retry", "Play again", stage_cmd("Retry")),
                                                      ("Career", "Career", stage_cmd("CareerList"))],
                "result_panel", reward="Stage reward booked", components=booking("StageComplete"))
    lost = panel("StageFail", "Stage Failed", [("Retry", "Try again", stage_cmd("Retry")),
                                               ("Career", "Career", stage_cmd("CareerList"))],
                 "result_panel", reward="Coins from this ride booked", components=booking("StageFail"))
    return [won, lost]


# Whatever shows a shooting result panel (the controller, the failure zones) shows the stage's.
PANELS = {"Canvas/Complete": "Canvas/StageComplete", "Canvas/Fail": "Canvas/StageFail"}


def _point_at_stage_panels(node):
    if isinstance(node, dict):
        if node.get("ref") in PANELS and "component" not in node:
            node["ref"] = PANELS[node["ref"]]
        for v in node.values():
            _point_at_stage_panels(v)
    elif isinstance(node, list):
        for v in node:
            _point_at_stage_panels(v)


def career_stage():
    scene = gameplay()
    objects = scene["objects"]
    _point_at_stage_panels(objects)
    gc = _component(_find(objects, "GameController"), "Game_controller")
    # The shooting controller hides its "next" from the tenth shooting level on; the stage hides its
    # own only on the last stage.
    gc.pop("nextButton", None)
    # The pause panel's retry replays this stage, not a shooting level.
    _component(_find(objects, "Canvas/Pause/Box/Retry"), "Button")["on_click"] = stage_cmd("Retry")
    _find(objects, "Canvas")["children"] += _result_panels()
    objects.append(obj(STAGE, [{"type": "CareerStage", "completePanel": ref("Canvas/StageComplete"),
                                "nextButton": ref("Canvas/StageComplete/Box/Next"),
                                "stageText": ref("Canvas/LevelBox/CurrentLevelText", "Text"),
                                "secondRoundDamage": 1.5}]))
    return scene

"""Everything the generator writes, in one place: the build list, scenes, templates, heights, models."""
from . import career_stage, gameplay, lists, main_menu, models, stunt_mod
from .jsonout import write
from .shooting_levels import LEVELS
from .templates import TEMPLATES

# (scene name, file, builder), in build order: index 0 is the first scene, and the consent start
# opens index 1. A name without a builder is another name for a file an earlier entry writes.
SCENES = [
    ("Loading", "scenes/loading.json", lists.consent_start),
    ("Main Manue", "scenes/main_menu.json", main_menu.main_menu),
    ("Gameplay", "scenes/gameplay.json", gameplay.gameplay),
    ("Stunt mod", "scenes/stunt_mod.json", stunt_mod.stunt_mod),
    ("LevelSelection_StuntMode", "scenes/level_selection_stunt.json", lists.stunt_selection),
    ("LevelSelection", "scenes/level_selection.json", lists.classic_selection),
    (lists.CAREER_LIST, "scenes/level_selection_career.json", lists.career_selection),
    # The career stage rides the shooting levels' content with a career stage on top.
    ("Level4_CareerMode", "scenes/career_stage.json", career_stage.career_stage),
    # The name the loading overlay's own switch loads: the menu.
    ("MainMenu", "scenes/main_menu.json", None),
]


# Every file in these folders under assets/ comes from the generator.
GENERATED_FOLDERS = ["scenes", "templates", "heights", "meshes"]


def outputs():
    """(path under assets/, content) of every generated file."""
    out = [("build.json", {"scenes": [{"name": n, "file": f} for n, f, _ in SCENES]})]
    out += [(f, make()) for _, f, make in SCENES if make]
    out += [(f"templates/{name}.json", make()) for name, make in sorted(TEMPLATES.items())]
    out += [(gameplay.heights_asset(i) + ".json", gameplay.heights_file(i, s)) for i, s in enumerate(LEVELS)]
    out += models.outputs()
    return out


def generate(root):
    written = []
    for rel, content in outputs():
        write(root, rel, content)
        written.append(rel)
    return written

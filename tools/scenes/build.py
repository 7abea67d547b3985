"""Everything the generator writes, in one place: the build list, scenes, templates, heights."""
from . import gameplay, main_menu, menus, stunt_mod
from .jsonout import write
from .shooting_levels import LEVELS
from .templates import TEMPLATES

# (scene name, file, builder), in build order: index 0 is the first scene.
SCENES = [
    ("Loading", "scenes/loading.json", menus.loading),
    ("Main Manue", "scenes/main_menu.json", main_menu.main_menu),
    ("Gameplay", "scenes/gameplay.json", gameplay.gameplay),
    ("Stunt mod", "scenes/stunt_mod.json", stunt_mod.stunt_mod),
    ("LevelSelection_StuntMode", "scenes/level_selection_stunt.json", menus.stunt_selection),
]


# Every file in these folders under assets/ comes from the generator.
GENERATED_FOLDERS = ["scenes", "templates", "heights"]


def outputs():
    """(path under assets/, content) of every generated file."""
    out = [("build.json", {"scenes": [{"name": n, "file": f} for n, f, _ in SCENES]})]
    out += [(f, make()) for _, f, make in SCENES]
    out += [(f"templates/{name}.json", make()) for name, make in sorted(TEMPLATES.items())]
    out += [(gameplay.heights_asset(i) + ".json", gameplay.heights_file(i, s)) for i, s in enumerate(LEVELS)]
    return out


def generate(root):
    written = []
    for rel, content in outputs():
        write(root, rel, content)
        written.append(rel)
    return written

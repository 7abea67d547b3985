"""Building blocks shared by every scene and template: objects, references, bound actions, meshes."""


def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def instance(template, name=None, components=None, children=None, **kw):
    """A copy of assets/templates/TEMPLATE.json; every other key overrides the copy."""
    o = {"template": template}
    if name is not None:
        o["name"] = name
    o.update(kw)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def action(target, operation, argument=None, component=None):
    a = {"target": ref(target, component), "operation": operation}
    if argument is not None:
        a["argument"] = argument
    return a


def gc_cmd(cmd):
    """A button action sending a command to the level controller."""
    return [action("GameController", "Main_Manue", cmd, "Game_controller")]


def mesh(shape, material, **kw):
    m = {"shape": shape}
    m.update(kw)
    return {"type": "MeshRenderer", "mesh": m, "material": material}


def model(name, material="materials/model"):
    """One of the game's models (tools/scenes/models.py), shared by every object drawing it."""
    return {"type": "MeshRenderer", "mesh": f"meshes/{name}", "material": material}


def box_mesh(size, material):
    return mesh("box", material, size=list(size))


def trigger_box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "is_trigger": True, "center": list(center), "size": list(size)}


def r2(v):
    return round(v, 2)

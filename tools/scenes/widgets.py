"""Buttons and panels as instances of the "button", "panel" and "result_panel" templates."""
from .common import instance, obj
from .ui import rect

BUTTON_STEP = 110


def button(name, caption, layout, actions, colour=None, **kw):
    comps = [layout]
    if colour:
        comps.append({"type": "Image", "colour": colour})
    comps.append({"type": "Button", "on_click": actions})
    return instance("button", name, comps, [obj("Label", [{"type": "Text", "text": caption}])], **kw)


def panel(name, title, buttons, template="panel", reward=None, components=None):
    """`buttons`: (name, caption, actions), stacked from the top of the box."""
    height = 160 + BUTTON_STEP * len(buttons) + (80 if reward is not None else 0)
    box = [obj("Title", [{"type": "Text", "text": title}])]
    box += [button(b[0], b[1], rect((0.5, 0), (0.5, 0), (560, 90), (0, 150 + BUTTON_STEP * i), (0.5, 0)), b[2])
            for i, b in enumerate(buttons)]
    if reward is not None:
        box.append(obj("Reward", [{"type": "Text", "text": reward}]))
    # The buttons close up when one is switched off (no next level after the last).
    stack = {"type": "StackButtons", "first": 150, "step": BUTTON_STEP}
    return instance(template, name, components,
                    [obj("Box", [{"type": "RectLayout", "size": [760, height]}, stack], box)])


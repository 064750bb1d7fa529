"""uikit: the building blocks the window-layout generators share (one UI node and its usual components as
template JSON). Positions and sizes are canvas units of the 1920 x 1080 reference resolution.

Sprites are named by their name in the common atlas ("panel") or by a full resource path."""

import argparse
import json
import os
import sys

ATLAS = "Atlas/commonAtlas/"
WHITE = "#ffffffff"


def node(name, components, children=None, active=None, comment=None):
    """A UI node; `active` is written only when given."""
    n = {"name": name, "layer": "UI", "components": components}
    if comment:
        n["comment"] = comment
    if active is not None:
        n["active"] = active
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=WHITE, sliced=False, raycast=False, preserve=False, **fields):
    """An Image; `sliced` draws the sprite nine-sliced, other reserved-named fields go through `fields`."""
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite if "/" in sprite else ATLAS + sprite
    if sliced:
        fields["type"] = 1
    if fields:
        c["fields"] = fields
    if preserve:
        c["preserveAspect"] = True
    return c


def text(value, size, color=WHITE, align=4, bold=True, overflow=True):
    """A Text label that never takes taps; `overflow` lets a line run past its rect instead of wrapping."""
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = 1
    if overflow:
        c["horizontalOverflow"] = 1
    return c


def outline(color, d):
    return {"type": "Outline", "effectColor": color, "effectDistance": [d, -d]}


def shadow(color, dist=(2, -3)):
    return {"type": "Shadow", "effectColor": color, "effectDistance": list(dist)}


def render(tree):
    """A window template as the committed files hold it."""
    return json.dumps(tree, ensure_ascii=False, indent=1) + "\n"


def generate_windows(windows, ui_dir, description):
    """The command line of a window generator: writes each window's template, or with --check compares them
    with the committed files and names the stale ones. `windows` maps a template name to its builder."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--out", default=ui_dir)
    args = parser.parse_args()
    stale = []
    for name, build in windows.items():
        path = os.path.join(args.out, name + ".json")
        made = render(build())
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != made:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
        else:
            os.makedirs(args.out, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(made)
    for p in stale:
        print("out of date: " + p, file=sys.stderr)
    return 1 if stale else 0

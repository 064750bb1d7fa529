"""uikit: the building blocks the window-layout generators share (one UI node and its usual components as
template JSON). Positions and sizes are canvas units of the 1920 x 1080 reference resolution.

Sprites are named by their name in the common atlas ("panel") or by a full resource path."""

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

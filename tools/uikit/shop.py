#!/usr/bin/env python3
"""Writes the shop's window templates: the store, the wardrobe, the foster (upgrade) window, the try-out offer
and the wardrobe's skin-list entry (assets/Prefab/Ui/{StoreWindow,SkinWindow,FosterWindow,TryUseWindow}.json,
assets/Prefab/Widgets/SkinWindowItem.json).

  tools/uikit/shop.py           write the files
  tools/uikit/shop.py --check   exit 1 when a committed file differs from what this writes

The items for sale and the wardrobe's roles come from the role table (assets/Configs/RolePropConfig.xml): every
look of the table has exactly one store item, named by its appearance id, so the template and the table agree
by construction. Layout units are the 1920 x 1080 reference canvas; every block is anchored to the screen edge it
belongs to, and what sits in the middle stays within +-700 units so a 4:3 screen shows it. The bottom 150 units
stay free: the main menu's tab bar shows through there. The left half of the screen is kept clear for the
3D role preview that stands behind the windows.
"""
import json
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from uikit import WHITE, image, node, outline, text  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
UI = ROOT / "assets" / "Prefab" / "Ui"
WIDGETS = ROOT / "assets" / "Prefab" / "Widgets"
ROLE_TABLE = ROOT / "assets" / "Configs" / "RolePropConfig.xml"

INK = "#3d3560ff"
GOLD = "#ffd23aff"
NOTE = "Written by tools/uikit/shop.py; edit the script, not this file."


def rt(size=(100, 100), pos=(0, 0), amin=(0.5, 0.5), amax=None, pivot=None):
    c = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot is not None:
        c["pivot"] = list(pivot)
    return c


def stretch(inset=(0, 0), pos=(0, 0)):
    return rt(size=inset, pos=pos, amin=(0, 0), amax=(1, 1))


def label(name, value, size, rect, color=WHITE, key=False, align=4, edge="#00000070", wrap=False):
    comps = [rect, text(value, size, color, align, overflow=not wrap)]
    if edge:
        comps.append(outline(edge, 2))
    if key:
        comps.append({"type": "GameTextChange"})
    return node(name, comps)


def button(extra=()):
    return [{"type": "UiButton", "targetGraphic": "."}, *extra]


# ------------------------------------------------------------------------------------------- the role table

def looks():
    """Every look of the role table: (appearance id, entry attributes, is it a role's own entry)."""
    out = []
    for role in ET.parse(ROLE_TABLE).getroot():
        family = int(role.get("id"))
        for skins in role.findall("Skins"):
            for look in skins:
                role_id = family * 1000 + int(look.get("id"))
                for skin in look:
                    colours = list(skin)
                    is_skin = skin.get("isSkin") is not None
                    if colours:
                        for c in colours:
                            out.append((f"{role_id}{skin.get('id')}{c.get('id')}", c, skin, is_skin))
                    else:
                        out.append((f"{role_id}{skin.get('id')}", skin, skin, is_skin))
    return out


def starting(app_id):
    return app_id == "1000001001"


def role_entry(app_id):
    """The store's role panel sells each role id's first skin in its first colour (the role itself)."""
    return app_id[4:7] == "001" and (len(app_id) == 7 or app_id[7:] == "001") and not starting(app_id)


# ------------------------------------------------------------------------------------------- shared blocks

def pill(name, icon, val_text, pos, width=270, extra=()):
    return node(name, [rt((width, 72), pos, (1, 1)), image("bar_bg", sliced=True)], [
        node("icon", [rt((88, 88), (-width / 2 + 20, 0)), image(icon, GOLD if icon == "icon_strength" else WHITE)]),
        label("val", val_text, 40, rt((width - 100, 64), (12, 2)), edge="#1b1740a0"),
        *extra,
    ])


def counters():
    add = node("add", [rt((68, 68), (132, 0)), image("btn_green", sliced=True, raycast=True), *button()], [
        node("Icon", [rt((44, 44), (0, 2)), image("icon_plus")]),
    ])
    return [
        pill("strength", "icon_strength", "100/100", (-820, -60), width=300, extra=[add]),
        pill("coinCount", "coin", "0", (-470, -60)),
        pill("gemCount", "gem", "0", (-170, -60)),
    ]


def round_button(name, sprite, icon, pos, amin=(0, 1), size=100):
    return node(name, [rt((size, size), pos, amin), image(sprite, sliced=True, raycast=True), *button()], [
        node("Icon", [rt((size * 0.6, size * 0.6), (0, 2)), image(icon)]),
    ])


def title(key, pos=(190, -178)):
    # Under the close button, left: the top row belongs to the counters, which reach far left on 4:3.
    return node("title", [rt((320, 96), pos, (0, 1)), image("title_banner", sliced=True)], [
        label("Text", key, 50, rt((300, 84), (0, 6)), key=True, edge="#a8234fd0"),
    ])


def caption_button(name, sprite, key, size, pos, icon=None, text_size=44, edge="#2d7a23d0", amin=(0.5, 0.5),
                   children=()):
    kids = []
    if icon:
        kids.append(node("Icon", [rt((size[1] * 0.7, size[1] * 0.7), (-size[0] / 2 + size[1] * 0.5, 4)),
                                  image(icon)]))
    if key:
        kids.append(label("Text", key, text_size, rt((size[0] - 40, size[1] - 20), (30 if icon else 0, 6)), key=True,
                          edge=edge))
    kids += list(children)
    return node(name, [rt(size, pos, amin), image(sprite, sliced=True, raycast=True), *button()], kids)


def backdrop(color="#0b0f26b0"):
    return image(None, color, raycast=True)


def price_row(app_id, entry, width=180):
    """The item's price: the first text below the item (the store writes the table's price into it)."""
    gem = entry.get("type", "0") != "0"
    return node("price", [rt((width, 48), (0, -96)), image("tag", "#ffc94aff" if not gem else "#7ee0f0ff",
                                                           sliced=True)], [
        label("val", entry.get("price"), 34, rt((width - 56, 44), (22, 2)), edge="#6a3a00c0"),
        node("icon", [rt((50, 50), (-width / 2 + 22, 0)), image("gem" if gem else "coin")]),
    ])


def portrait(app_id, size=150, pos=(0, 22)):
    return node("img", [rt((size, size), pos), image("Atlas/skinAtlas/" + app_id, preserve=True)])


# ------------------------------------------------------------------------------------------------- store

def store_item(app_id, entry, skin, role):
    name_key = entry.get("name")
    card = [rt((220, 260)), image("white_round", "#ffffffff", sliced=True, raycast=True), *button(),
            {"type": "GameStoreSkinItem", "Role": role, "SendMsg": True}]
    return node(app_id, card, [
        price_row(app_id, entry),
        node("frame", [rt((200, 176), (0, 26)), image("white_round", "#e4e8ffff", sliced=True)]),
        portrait(app_id),
        fitted(label("name", name_key, 26, rt((204, 40), (0, -58)), INK, key=True, edge=None, wrap=True)),
    ])


def fitted(n, smallest=14):
    """A label whose text shrinks to fit its rect (long English names)."""
    t = next(c for c in n["components"] if c["type"] == "Text")
    t.update({"resizeTextForBestFit": True, "resizeTextMinSize": smallest, "resizeTextMaxSize": t["fontSize"]})
    return n


def grid_panel(name, items, active=False):
    cols = 4
    rows = (len(items) + cols - 1) // cols
    content_h = rows * 280 + 20
    content = node("Content", [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [0, content_h], "anchoredPosition": [0, 0]},
        {"type": "GridLayoutGroup", "cellSize": [220, 260], "spacing": [16, 20], "padding": [12, 12, 16, 16],
         "childAlignment": 1, "constraint": 1, "constraintCount": cols}], items)
    viewport = node("Viewport", [stretch((-28, -28)), image(None, "#ffffff01", raycast=True), {"type": "RectMask2D"}],
                    [content])
    return node(name, [rt((1000, 700), (1000, 16)), image("panel", "#dfe6ffff", sliced=True, raycast=True),
                       {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
                        "horizontal": False, "vertical": True, "movementType": 2}], [viewport], active)


def category(name, key, icon, pos, sprite):
    toggle = {"type": "Toggle", "isOn": False, "group": "..", "targetGraphic": "."}
    return node(name, [rt((240, 190), pos, (0, 0.5)), image(sprite, sliced=True, raycast=True), toggle], [
        node("Icon", [rt((100, 100), (0, 22)), image(icon)]),
        fitted(label("Text", key, 40, rt((224, 56), (0, -60)), key=True, edge="#1b2a70d0")),
    ])


def store_window():
    all_looks = [x for x in looks() if not starting(x[0])]
    roles = [store_item(a, e, s, True) for a, e, s, _ in all_looks if role_entry(a)]
    skins = [store_item(a, e, s, False) for a, e, s, _ in all_looks if not role_entry(a)]
    main = node("mainRoot", [stretch(), {"type": "ToggleGroup", "allowSwitchOff": True}], [
        category("buySkin", "皮肤", "icon_wardrobe", (150, 60), "btn_purple"),
        category("buyRole", "角色", "icon_friends", (150, -160), "btn_blue"),
    ])
    body = node("background", [rt((820, 560), (420, 10)), image("panel", sliced=True, raycast=True),
                               {"type": "UiButton", "targetGraphic": ".", "ScaleEffect": False}], [
        node("bar", [rt((560, 96), (0, -8), (0.5, 1)), image("btn_blue", sliced=True)]),
        label("name", "", 50, rt((520, 84), (0, -6), (0.5, 1)), edge="#1f4f9ad0"),
        label("desc", "", 36, rt((700, 150), (0, 50)), INK, edge=None, wrap=True),
        round_button("skinClose", "btn_red", "icon_close", (-40, -40), (1, 1), size=86),
        node("buyBtn", [rt((420, 130), (0, -170))], [
            caption_button("coinBuy", "btn_green", None, (420, 130), (0, 0), icon="coin"),
            caption_button("gemBuy", "btn_purple", None, (420, 130), (0, 0), icon="gem"),
            label("price", "0", 58, rt((260, 100), (50, 6)), edge="#1b4a14d0"),
        ]),
    ])
    detail = node("skinContent", [stretch(), backdrop("#0b0f2680")], [body], active=False)
    background = node("background", [stretch(), image(None, "#1a215030")], [
        title("商店"),
        round_button("close", "btn_red", "icon_close", (80, -70)),
        round_button("back", "btn_blue", "icon_arrow", (200, -70)),
        *counters(),
        main,
        grid_panel("skinRoot", skins),
        grid_panel("roleRoot", roles),
        detail,
    ])
    return {"name": "StoreWindow", "layer": "UI", "comment": NOTE,
            "components": [rt((0, -150), (0, 75), (0, 0), (1, 1)), {"type": "StoreWindow"}],
            "children": [background]}


# ---------------------------------------------------------------------------------------------- wardrobe

def wardrobe_card(name, kind, children, size=(200, 240)):
    toggle = {"type": "Toggle", "isOn": False, "group": "..", "targetGraphic": ".", "graphic": "on"}
    return node(name, [rt(size), image("white_round", "#ffffffff", sliced=True, raycast=True), toggle,
                       {"type": kind}], [
        node("on", [stretch((12, 12)), image("white_round", "#ffd23aff", sliced=True)]),
        node("face", [stretch((-12, -12)), image("white_round", "#eef0ffff", sliced=True)]),
        *children,
        node("buy", [rt((170, 46), (0, -92)), image("tag", "#ffc94aff", sliced=True)], [
            node("icon", [rt((46, 46), (-64, 0)), image("coin")]),
            label("val", "0", 30, rt((120, 42), (20, 2)), edge="#6a3a00c0"),
        ], active=False),
    ])


def skin_list_item():
    item = wardrobe_card("skinAndColorItem", None, [
        node("img", [rt((160, 160), (0, 20)), image(None, WHITE, preserve=True)]),
    ])
    item["components"] = [c for c in item["components"] if c.get("type") is not None]
    # The list's toggle group is outside this file: the wardrobe puts each entry into it.
    del next(c for c in item["components"] if c["type"] == "Toggle")["group"]
    item["comment"] = NOTE + " The wardrobe's skin list is made of instances of this entry."
    return item


def grid(children, cols, cell=(200, 240)):
    return {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": [18, 18], "padding": [14, 14, 14, 14],
            "childAlignment": 1, "constraint": 1, "constraintCount": cols}


def scroll_panel(name, items, active):
    content = node("Content", [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [0, 560], "anchoredPosition": [0, 0]},
        grid(items, 4), {"type": "ToggleGroup", "allowSwitchOff": True}], items)
    viewport = node("Viewport", [stretch((-20, -20)), image(None, "#ffffff01", raycast=True), {"type": "RectMask2D"}],
                    [content])
    return node(name, [stretch(), {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
                                   "horizontal": False, "vertical": True, "movementType": 2}], [viewport], active)


def tab(name, key, on):
    toggle = {"type": "Toggle", "isOn": on, "group": "..", "targetGraphic": "Background", "graphic": "Open"}
    return node(name, [rt((260, 96)), toggle], [
        node("Background", [stretch(), image("btn_blue", sliced=True, raycast=True)]),
        node("Open", [stretch(), image("btn_yellow", sliced=True)]),
        label("Text", key, 42, rt((240, 80), (0, 4)), key=True, edge="#1b2a70d0"),
    ])


def skin_window():
    role_ids = []
    for app_id, entry, skin, _ in looks():
        if app_id[4:7] == "001" and (len(app_id) == 7 or app_id[7:] == "001"):
            role_ids.append(app_id)
    role_items = [wardrobe_card(a, "SkinWindowRoleItem", [portrait(a, 160, (0, 20))]) for a in role_ids]
    colour_ids = sorted({a[7:] for a, _, _, _ in looks() if len(a) == 10})
    colour_items = [wardrobe_card(c, "SkinWindowColorItem", [
        node("img", [rt((130, 130), (0, 32)), image("circle", WHITE)]),
        label("name", "颜色" + c, 28, rt((190, 40), (0, -46)), INK, edge=None),
    ]) for c in colour_ids]
    # The colour swatches are drawn in the colour of their id (the texgen palette of family 1).
    swatch = {"001": "#ff5a6eff", "002": "#4fa8ffff", "003": "#4cd08aff"}
    for item in colour_items:
        item["children"][2]["components"][1]["color"] = swatch.get(item["name"], WHITE)
        item["children"][3]["components"][1]["text"] = {"001": "樱桃红", "002": "天空蓝", "003": "薄荷绿"}.get(
            item["name"], item["name"])
        item["children"][3]["components"].append({"type": "GameTextChange"})
    roles = node("roleContent", [stretch((-20, -20)), grid(role_items, 4),
                                 {"type": "ToggleGroup", "allowSwitchOff": True}], role_items)
    note = label("null", "这个皮肤没有其他颜色", 40, rt((800, 100), (0, 40)), INK, key=True, edge=None)
    item = {"template": "Prefab/Widgets/SkinWindowItem", "name": "skinAndColorItem", "active": False}
    content = node("content", [rt((920, 640), (-500, -70), (1, 0.5)), image("panel", "#dfe6ffff", sliced=True,
                                                                              raycast=True)], [
        roles,
        scroll_panel("skinContent", [], False),
        scroll_panel("colorContent", colour_items, False),
        note,
        item,
    ])
    toggles = node("toggles", [rt((840, 100), (-500, 310), (1, 0.5)),
                               {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": 4,
                                "childControlWidth": False, "childControlHeight": False,
                                "childForceExpandWidth": False, "childForceExpandHeight": False},
                               {"type": "ToggleGroup", "allowSwitchOff": False}], [
        tab("role", "角色", True), tab("type", "皮肤", False), tab("color", "颜色", False),
    ])
    background = node("background", [stretch(), image(None, "#1a215030")], [
        title("衣柜"),
        round_button("close", "btn_red", "icon_close", (80, -70)),
        *counters(),
        toggles,
        content,
    ])
    return {"name": "SkinWindow", "layer": "UI", "comment": NOTE,
            "components": [rt((0, -150), (0, 75), (0, 0), (1, 1)), {"type": "CanvasGroup"}, {"type": "SkinWindow"}],
            "children": [background]}


# ------------------------------------------------------------------------------------------------ foster

PROPS = [("Speed", 0, "icon_play", "btn_blue"), ("Agile", 1, "icon_arrow", "btn_green"),
         ("Mass", 2, "icon_lock", "btn_purple"), ("Jump", 3, "icon_strength", "btn_yellow")]


def prop_button(name, enum, icon, sprite, pos):
    return node(name, [rt((420, 190), pos), image(sprite, sliced=True, raycast=True), *button(),
                       {"type": "FosterPropBtnItem", "PropEnum": enum, "PropContent": "/content"}], [
        node("Icon", [rt((110, 110), (-140, 0)), image(icon)]),
        label("title", "", 44, rt((240, 60), (60, 36)), edge="#1b2a70d0"),
        label("val", "0", 56, rt((240, 70), (60, -34)), edge="#1b2a70d0"),
    ])


def foster_window():
    props = node("props", [rt((880, 420), (-480, -20), (1, 0.5))], [
        prop_button(n, e, i, s, ((k % 2) * 440 - 220, 110 - (k // 2) * 220)) for k, (n, e, i, s) in enumerate(PROPS)
    ])
    background = node("background", [stretch(), image(None, "#1a215030")], [
        title("培养"),
        round_button("close", "btn_red", "icon_close", (80, -70)),
        *counters(),
        label("hint", "点击属性进行强化", 36, rt((600, 60), (-480, 250), (1, 0.5)), key=True, edge="#1b1740c0"),
        props,
    ])
    # The guide mask frames the property buttons: four dimmed bars around them, reaching past every screen
    # edge, keep every other control out of reach whatever the screen's shape.
    hole_w, hole_h, far = 880 + 40, 420 + 40, 4000
    dim = "#05081cb0"

    def bar(n, size, pos):
        return node(n, [rt(size, pos), image(None, dim, raycast=True)])
    mask = node("Mask", [rt((hole_w, hole_h), (-480, -20), (1, 0.5))], [
        bar("top", (hole_w + 2 * far, far), (0, (hole_h + far) / 2)),
        bar("bottom", (hole_w + 2 * far, far), (0, -(hole_h + far) / 2)),
        bar("left", (far, hole_h), (-(hole_w + far) / 2, 0)),
        bar("right", (far, hole_h), ((hole_w + far) / 2, 0)),
    ], active=False)
    # Below the properties, its hand pointing up at them.
    tip = node("GameObject", [rt((640, 110), (-480, -320), (1, 0.5)), image("white_round", "#fffdf2ff", sliced=True)], [
        fitted(label("Text", "首次强化免费,选一项试试吧", 38, rt((600, 90), (0, 2)), INK, key=True, edge=None)),
        node("hand", [rt((100, 100), (260, 80)), image("icon_hand")]),
    ])
    card = node("back", [rt((720, 520), (-480, -20), (1, 0.5)), image("panel", sliced=True, raycast=True),
                         {"type": "UiButton", "targetGraphic": ".", "ScaleEffect": False}], [
        node("bar", [rt((520, 96), (0, -8), (0.5, 1)), image("btn_blue", sliced=True)]),
        label("title", "", 48, rt((500, 84), (0, -6), (0.5, 1)), edge="#1f4f9ad0"),
        label("val", "Lv 1", 72, rt((400, 100), (0, 90)), "#ff8a1eff", edge="#7a3a00a0"),
        label("null", "已满级", 54, rt((500, 100), (0, -110)), INK, key=True, edge=None),
        caption_button("coinAdd", "btn_green", None, (300, 120), (-165, -130), icon="coin",
                       children=[label("val", "0", 44, rt((200, 90), (36, 6)), edge="#1b4a14d0")]),
        caption_button("gemAdd", "btn_purple", None, (300, 120), (165, -130), icon="gem",
                       children=[label("val", "0", 44, rt((200, 90), (36, 6)), edge="#3a1b70d0")]),
    ])
    content = node("content", [stretch(), backdrop("#0b0f2660"),
                               {"type": "UiButton", "targetGraphic": ".", "ScaleEffect": False}], [card],
                   active=False)
    help_card = node("back", [rt((900, 560), (0, 20)), image("panel", sliced=True, raycast=True)], [
        node("bar", [rt((520, 96), (0, -8), (0.5, 1)), image("btn_blue", sliced=True)]),
        label("title", "培养说明", 48, rt((500, 84), (0, -6), (0.5, 1)), key=True, edge="#1f4f9ad0"),
        label("Text", "每次强化让当前角色的一项属性提升一级,最高40级。速度让你跑得更快,敏捷让你摔倒后更快起身,跳跃让你跳得更高。每个角色的等级各自保存。", 36, rt((800, 360), (0, -40)), INK, key=True, edge=None, wrap=True),
    ])
    help_panel = node("help", [stretch(), backdrop(), {"type": "UiButton", "targetGraphic": ".",
                                                       "ScaleEffect": False}], [help_card], active=False)
    help_btn = node("helpBtn", [rt((100, 100), (200, -70), (0, 1)), image("btn_yellow", sliced=True, raycast=True),
                                *button()], [label("Text", "?", 64, rt((90, 90), (0, 4)), edge="#a05a00d0")])
    return {"name": "FosterWindow", "layer": "UI", "comment": NOTE,
            "components": [rt((0, -150), (0, 75), (0, 0), (1, 1)), {"type": "CanvasGroup"}, {"type": "FosterWindow"}],
            "children": [background, help_btn, mask, tip, content, help_panel]}


# ----------------------------------------------------------------------------------------------- try-out

def try_use_window():
    pop = node("PopUp", [rt((1000, 700), (0, 10)), image("panel", sliced=True, raycast=True)], [
        node("light", [rt((440, 440), (-250, 30)), image("fan", "#fff3b0a0")]),
        node("roleShow", [rt((300, 300), (-250, 30)), image(None, WHITE, preserve=True)]),
        node("bar", [rt((600, 100), (0, -8), (0.5, 1)), image("title_banner", sliced=True)]),
        label("SkinName", "", 52, rt((560, 88), (0, -6), (0.5, 1)), edge="#a8234fd0"),
        node("prop", [rt((460, 260), (210, 60))], [
            label("name", "", 46, rt((440, 70), (0, 90)), "#ff8a1eff", edge="#7a3a0080"),
            label("desc1", "", 34, rt((440, 170), (0, -30)), INK, edge=None, wrap=True),
        ]),
        node("progress", [rt((600, 44), (0, -135))], [
            node("bg", [stretch(), image("bar_bg", sliced=True)]),
            node("val", [stretch((-8, -8)), image("bar_fill", "#7ee05aff", type=3, fillMethod=0, fillOrigin=0,
                                                  fillAmount=0.0)]),
        ]),
        label("progressText", "0/1", 34, rt((200, 50), (0, -135)), edge="#1b1740c0"),
        label("progressTip", "看完视频即可永久获得", 30, rt((600, 44), (0, -180)), INK, key=True, edge=None),
        round_button("close", "btn_red", "icon_close", (-40, -40), (1, 1), size=90),
        caption_button("try", "btn_green", "免费试穿", (420, 116), (0, -262), icon="icon_video", text_size=46),
    ])
    mask = node("mask", [stretch(), backdrop()], [pop])
    return {"name": "TryUseWindow", "layer": "UI", "comment": NOTE,
            "components": [stretch(), {"type": "TryUseWindow"}], "children": [mask]}


def dump(value):
    return json.dumps(value, ensure_ascii=False, indent=1) + "\n"


def main():
    files = {UI / "StoreWindow.json": store_window(), UI / "SkinWindow.json": skin_window(),
             UI / "FosterWindow.json": foster_window(), UI / "TryUseWindow.json": try_use_window(),
             WIDGETS / "SkinWindowItem.json": skin_list_item()}
    check = "--check" in sys.argv[1:]
    stale = []
    for path, value in sorted(files.items()):
        want = dump(value)
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != want:
                stale.append(path.name)
        else:
            path.write_text(want, encoding="utf-8")
    if stale:
        print("out of date (run tools/uikit/shop.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

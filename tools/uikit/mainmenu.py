#!/usr/bin/env python3
"""Writes the main menu, its tab bar and the level-up window templates (assets/Prefab/Ui/GameMainUi.json,
GameUiMenu.json, LevelUPwindow.json). Layout units are the 1920x1080 reference canvas; every block is anchored
to the screen edge it belongs to, so a 4:3 screen only brings the edges closer.

  tools/uikit/mainmenu.py           write the three files
  tools/uikit/mainmenu.py --check   exit 1 when a committed file differs from what this writes
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from uikit import ATLAS, WHITE, image, node, outline, shadow, text  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "Prefab" / "Ui"

INK = "#3d3560ff"
GOLD = "#ffd23aff"


def rt(size=(100, 100), pos=(0, 0), amin=(0.5, 0.5), amax=None, pivot=None):
    c = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot is not None:
        c["pivot"] = list(pivot)
    return c


def stretch(inset=(0, 0), pos=(0, 0)):
    return rt(size=inset, pos=pos, amin=(0, 0), amax=(1, 1))


def localised(special=False):
    c = {"type": "GameTextChange"}
    if special:
        c["Special"] = True
    return c


def label(name, value, size, rect, color=WHITE, key=False, special=False, align=4, edge="#00000070"):
    comps = [rect, text(value, size, color, align)]
    if edge:
        comps.append(outline(edge, 2))
    if key or special:
        comps.append(localised(special))
    return node(name, comps)


def button(extra=()):
    return [{"type": "UiButton", "targetGraphic": "."}, *extra]


# ---------------------------------------------------------------------------------------------- main menu

def pill(name, icon, val_text, pos, width=270, icon_color=WHITE, extra=()):
    return node(name, [rt((width, 72), pos, (1, 1)), image("bar_bg", "#ffffffff", sliced=True)], [
        node("icon", [rt((88, 88), (-width / 2 + 20, 0)), image(icon, icon_color)]),
        label("val", val_text, 40, rt((width - 100, 64), (12, 2)), edge="#1b1740a0"),
        *extra,
    ])


def side_button(name, icon, caption, pos, anchor, sprite, caption_node="Text", icon_color=WHITE, badge=None):
    children = [
        node("Icon", [rt((84, 84), (0, 4)), image(icon, icon_color)]),
        label(caption_node, caption, 30, rt((200, 44), (0, -92)), key=caption_node == "Text" and name != "FreeSkinBt",
              special=name == "FreeSkinBt", edge="#1b1740c0"),
    ]
    if badge:
        children.insert(1, node("Badge", [rt((56, 56), (38, -34)), image(badge)]))
    return node(name, [rt((128, 128), pos, anchor), image(sprite, sliced=True, raycast=True), *button()], children)


def game_main_ui():
    top_left = [
        node("exp", [rt((610, 190), (22, -18), (0, 1), pivot=(0, 1))], [
            node("plate", [rt((470, 112), (70, -4)), image("panel_dark", "#ffffffe0", sliced=True)]),
            node("bg", [rt((360, 40), (110, -32)), image("bar_bg", sliced=True)]),
            node("Image", [rt((352, 32), (110, -32)), image("bar_fill", "#7ee05aff", type=3, fillMethod=0,
                                                           fillOrigin=0, fillAmount=0.0)]),
            label("current", "0", 28, rt((160, 40), (23, -31)), align=5, edge="#1b1740c0"),
            label("slash", "/", 28, rt((30, 40), (118, -31)), edge="#1b1740c0"),
            label("total", "100", 28, rt((160, 40), (213, -31)), align=3, edge="#1b1740c0"),
            node("head", [rt((168, 168), (-210, 0)), image("circle", "#ffb43aff")], [
                node("ring", [rt((144, 144), (0, 0)), image("circle", "#ff8a1eff")]),
                label("Text", "等级", 30, rt((140, 40), (0, 38)), special=True, edge="#a04a00c0"),
                label("val", "1", 68, rt((140, 80), (0, -14)), edge="#a04a00c0"),
            ]),
        ]),
        node("name", [rt((270, 56), (196, -68), (0, 1), pivot=(0, 1))], [
            label("val", "", 40, rt((270, 56), (0, 0)), align=3, edge="#1b1740c0"),
        ]),
        node("roleTag", [rt((132, 48), (474, -72), (0, 1), pivot=(0, 1)), image("tag", "#ffd23aff", sliced=True)]),
        label("roleTitle", "菜鸟", 28, rt((132, 48), (474, -72), (0, 1), pivot=(0, 1)), color="#6a3a00ff",
              key=True, edge=None),
    ]
    add = node("add", [rt((68, 68), (132, 0)), image("btn_green", sliced=True, raycast=True), *button()], [
        node("Icon", [rt((44, 44), (0, 2)), image("icon_plus")]),
    ])
    top_right = [
        pill("strength", "icon_strength", "100/100", (-820, -60), width=300, icon_color=GOLD, extra=[add]),
        pill("coinCount", "coin", "0", (-470, -60)),
        pill("gemCount", "gem", "0", (-170, -60)),
    ]
    left = [
        side_button("setBtn", "icon_settings", "设置", (96, 250), (0, 0.5), "btn_blue"),
        side_button("mailBtn", "icon_mail", "邮件", (96, 70), (0, 0.5), "btn_blue"),
        side_button("sevenDay", "icon_calendar", "七日签到", (96, -110), (0, 0.5), "btn_purple"),
        side_button("shareBtn", "icon_share", "分享", (96, -290), (0, 0.5), "btn_green"),
    ]
    right = [
        side_button("coinBtn", "icon_video", "免费金币", (-96, 250), (1, 0.5), "btn_yellow", badge="coin"),
        side_button("FreeSkinBt", "icon_gift", "免费皮肤", (-96, 70), (1, 0.5), "btn_purple"),
    ]
    # The watch-advert activity's icon: the running stage's time left and a dot while a claim waits.
    free_skin = right[-1]
    free_skin["components"].append({"type": "GameMainWatchAdIconItem"})
    free_skin["children"] += [
        node("time", [rt((190, 40), (0, -128)), text("", 28, "#ffe14dff", align=4), outline("#1b1740e0", 2)]),
        node("point", [rt((36, 36), (52, 52)), image("circle", "#ff3b3bff")], active=False),
    ]
    # Left of the start button, pointing at it: above it the right-hand column's captions would be covered.
    hint = node("Hint", [rt((440, 104), (-810, 300), (1, 0)), image("white_round", "#fffdf2ff", sliced=True)], [
        label("Text", "点击开始游戏", 46, rt((340, 90), (-30, 2)), color=INK, key=True, edge=None),
        node("Arrow", [rt((72, 72), (176, 0)), image("icon_arrow", "#ff9a1eff")]),
    ])
    mask = node("Mask", [stretch(), image(None, "#05081cb0", raycast=True)], [hint])
    start = node("startBtn", [rt((460, 164), (-320, 300), (1, 0)), image("btn_green", sliced=True, raycast=True),
                              *button()], [
        node("Icon", [rt((96, 96), (-150, 6)), image("icon_play")]),
        label("Text", "开始游戏", 62, rt((320, 100), (50, 8)), key=True, edge="#2d7a23d0"),
        node("Tipe", [rt((140, 140), (150, -120)), image("icon_hand", "#ffffffff")]),
    ])
    back = node("back", [stretch()], [*top_left, *top_right, *left, *right, mask, start])
    return {
        "name": "GameMainUi", "layer": "UI",
        "comment": "Written by tools/uikit/mainmenu.py; edit the script, not this file.",
        "components": [stretch(), {"type": "GameMainUi"}],
        "children": [back],
    }


# ----------------------------------------------------------------------------------------------- tab bar

TABS = [("1", "icon_store", "商店"), ("2", "icon_wardrobe", "衣柜"), ("3", "icon_home", "主页"),
        ("4", "icon_foster", "培养"), ("5", "icon_friends", "好友")]


def tab(key, icon, caption):
    on = key == "3"
    toggle = {"type": "Toggle", "isOn": on, "group": "..", "targetGraphic": "Background"}
    if key == "4":
        toggle["interactable"] = False
    children = [
        node("Background", [stretch((-10, 0)), image("btn_blue", sliced=True, raycast=True)]),
        node("Open", [stretch()], [
            node("bg", [stretch((-4, 24), (0, 12)), image("btn_yellow", sliced=True)]),
            node("Image", [rt((104, 104), (0, 30)), image(icon)]),
            label("Text", caption, 36, rt((250, 48), (0, -50)), key=True, edge="#a05a00d0"),
        ], active=on),
        node("Close", [stretch()], [
            node("Image", [rt((84, 84), (0, 18)), image(icon)]),
            label("Text", caption, 30, rt((230, 44), (0, -48)), color="#dfe6ffff", key=True, edge="#1b2a70d0"),
        ], active=not on),
    ]
    if key in ("4", "5"):
        cover = [stretch(), image(None, "#00000000", raycast=True), {"type": "UiButton", "targetGraphic": ".",
                                                                     "ScaleEffect": False}]
        lock = [node("Icon", [rt((56, 56), (84, 44)), image("icon_lock", "#ffd23aff")])] if key == "4" else []
        children.append(node("Lock", cover, lock))
    return node(key, [rt((280 if on else 255, 150)), toggle], children)


def game_ui_menu():
    bar = node("bar", [rt((0, 132), (0, 0), (0, 0), (1, 0), pivot=(0.5, 0)),
                       image("panel_dark", "#1a2150f0", sliced=True, raycast=True)])
    manager = node("manager", [
        rt((1300, 170), (0, 8), (0.5, 0), pivot=(0.5, 0)),
        {"type": "HorizontalLayoutGroup", "spacing": 0, "childAlignment": 7, "childControlWidth": False,
         "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False},
        {"type": "ToggleGroup", "allowSwitchOff": False},
    ], [tab(*t) for t in TABS])
    return {
        "name": "GameUiMenu", "layer": "UI",
        "comment": "Written by tools/uikit/mainmenu.py; edit the script, not this file.",
        "components": [stretch(), {"type": "GameUiMenu", "Manager": "manager", "OpenDistance": 280,
                                   "CloseDistance": 255, "foserOpenButton": "manager/4/Lock",
                                   "FriendOpenButton": "manager/5/Lock", "toggle4": "manager/4"}],
        "children": [bar, manager],
    }


# -------------------------------------------------------------------------------------------- level-up

def reward(name, icon, pos, text_under_image):
    # The amount sits right of the icon in both pills; for the coins it is a child of the icon.
    at = (125, -4) if text_under_image else (35, 0)
    val = label("Text", "0", 46, rt((150, 60), at), edge="#6a3a00c0")
    img = node("Image", [rt((92, 92), (-90, 4)), image(icon)], [val] if text_under_image else None)
    kids = [img] if text_under_image else [img, val]
    return node(name, [rt((300, 96), pos), image("tag", "#ffc94aff", sliced=True)], kids)


def level_up_window():
    panel = node("Panel", [rt((1000, 780)), image("panel", sliced=True, raycast=True)], [
        node("Inner", [stretch((-56, -140), (0, -34)), image("white_round", "#eef0ffff", sliced=True)]),
        node("TitleBar", [rt((560, 104), (0, -6), (0.5, 1)), image("btn_blue", sliced=True)], [
            label("Text", "恭喜升级", 54, rt((520, 90), (0, 6)), key=True, edge="#1f4f9ad0"),
        ]),
    ])
    tipe = node("Tipe", [rt((800, 150), (0, 200))], [
        label("NowLevel", "Lv.1", 84, rt((300, 130), (-230, 0)), color="#6c6690ff", edge=None),
        node("Arrow", [rt((110, 110), (0, 0)), image("icon_arrow", "#ff9a1eff")]),
        label("NextLevel", "Lv.2", 100, rt((320, 140), (230, 0)), color="#ff8a1eff", edge="#7a3a00a0"),
    ])
    rew = node("Reward", [rt((800, 110), (0, 50))], [
        reward("Gold", "coin", (-170, 0), True),
        reward("Gem", "gem", (170, 0), False),
        node("Stength", [rt((300, 96), (0, -120)), image("tag", "#ffc94aff", sliced=True)], [
            node("Image", [rt((80, 80), (-90, 4)), image("icon_strength", GOLD)]),
            label("Text", "0", 46, rt((150, 60), (30, 2)), edge="#6a3a00c0"),
        ], active=False),
    ])
    new_btn = node("newBtn", [rt((170, 170), (-150, -130)), image("lockTo02", raycast=True), *button()], [
        label("desc", "", 44, rt((400, 70), (340, 0)), color=INK, special=True, align=3, edge=None),
        node("hand", [rt((110, 110), (70, -70)), image("icon_hand", "#ffffffff")]),
    ])
    close = node("Button", [rt((360, 128), (0, -300)), image("btn_green", sliced=True, raycast=True), *button()], [
        label("Text", "确定", 50, rt((330, 100), (0, 6)), key=True, edge="#2d7a23d0"),
    ])
    mask = node("Mask", [stretch(), image(None, "#0b0f26c8", raycast=True)], [
        node("Glow", [rt((1300, 1300), (0, 60)), image("fan", "#fff3b060")]),
        panel, tipe, rew, new_btn, close,
    ])
    return {
        "name": "LevelUPwindow", "layer": "UI",
        "comment": "Written by tools/uikit/mainmenu.py; edit the script, not this file.",
        "components": [stretch(), {"type": "LevelUpWindow"}],
        "children": [mask],
    }


def dump(value):
    return json.dumps(value, ensure_ascii=False, indent=1) + "\n"


def main():
    files = {"GameMainUi.json": game_main_ui(), "GameUiMenu.json": game_ui_menu(),
             "LevelUPwindow.json": level_up_window()}
    check = "--check" in sys.argv[1:]
    stale = []
    for name, value in sorted(files.items()):
        path = OUT / name
        want = dump(value)
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != want:
                stale.append(name)
        else:
            path.write_text(want, encoding="utf-8")
    if stale:
        print("out of date (run tools/uikit/mainmenu.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

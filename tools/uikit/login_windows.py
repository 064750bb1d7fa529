#!/usr/bin/env python3
"""Writes the window templates of the title screen, the settings windows and the friends/mail windows.

    tools/uikit/login_windows.py            write assets/Prefab/Ui/{LoginWindow,SetUi,GamingSetWindow,
                                            FirendWindow,MailWindow}.json
    tools/uikit/login_windows.py --check    exit 1 when a committed file differs from what this makes
    tools/uikit/login_windows.py --out DIR  write into DIR instead of assets/Prefab/Ui

Layouts are for the 1920 x 1080 reference canvas; content stays within +-780 units of the centre so that a
4:3 screen (1663 units wide at the canvas' half width/height match) shows all of it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import ATLAS, WHITE, generate_windows, image, node, outline, shadow, text  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UI_DIR = os.path.join(ROOT, "assets", "Prefab", "Ui")

INK = "#3d3560ff"        # body text on light panels
STRETCH = ([0, 0], [1, 1])
CENTRE = ([0.5, 0.5], [0.5, 0.5])


# ---- building blocks -------------------------------------------------------------------------------------

def rect(size=(100, 100), pos=(0, 0), anchors=CENTRE, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchors[0]), "anchorMax": list(anchors[1]),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def stretch(inset=(0, 0), pos=(0, 0)):
    return rect(size=(-inset[0], -inset[1]), pos=pos, anchors=STRETCH)


def label(name, key, size, r, color=WHITE, align=4, special=False, effects=None, bold=True):
    """A caption; with `special` its window writes the text, otherwise the text is its localisation key."""
    comps = [r, text(key, size, color, align, bold)]
    comps += effects or []
    comps.append({"type": "GameTextChange", "Special": True} if special else {"type": "GameTextChange"})
    return node(name, comps)


def icon(name, sprite, size, pos=(0, 0), color=WHITE):
    return node(name, [rect(size, pos), image(sprite, color)])


def panel(name, size, pos, title_key, children, title_special=False):
    """The house panel (rounded, with a title ribbon). The title is our own child so that it carries a
    GameTextChange; the widget's own ribbon caption stays empty."""
    kids = [node("title", [rect((520, 90), (0, size[1] / 2)),
                           text(title_key, 56), outline("#1f4f9ad0", 3),
                           {"type": "GameTextChange", "Special": True} if title_special
                           else {"type": "GameTextChange"}])]
    return {"template": "Prefab/Widgets/Panel", "name": name,
            "transform": {"position": [pos[0], pos[1], 0]},
            "overrides": [{"path": ".", "type": "RectTransform", "fields": {"sizeDelta": list(size)}}],
            "children": kids + children}


def close_button(name, pos, anchors=CENTRE):
    return {"template": "Prefab/Widgets/ButtonClose", "name": name,
            "transform": {"position": [pos[0], pos[1], 0]},
            "overrides": [{"path": ".", "type": "RectTransform", "fields": {"anchorMin": list(anchors[0]),
                                                                             "anchorMax": list(anchors[1])}}]}


def sliced(name, sprite, size, pos, color=WHITE, anchors=CENTRE, raycast=False, children=None, extra=None):
    comps = [rect(size, pos, anchors), image(sprite, color, sliced=True, raycast=raycast)]
    comps += extra or []
    return node(name, comps, children)


def caption_button(name, sprite, key, size, pos, icon_sprite=None, text_size=50, edge="#2d7a23d0"):
    """A sliced button of our own with a localised caption (and an optional icon on its left)."""
    kids = []
    text_x = 0
    if icon_sprite:
        kids.append(icon("icon", icon_sprite, (80, 80), (-size[0] / 2 + 74, 6)))
        text_x = 40
    kids.append(label("Text", key, text_size, rect((size[0] - 60 - text_x, size[1] - 20), (text_x, 6)),
                      effects=[outline(edge, 3)]))
    return sliced(name, sprite, size, pos, raycast=True, children=kids,
                  extra=[{"type": "UiButton", "targetGraphic": "."}])


def dim_mask():
    """Full-screen backdrop that darkens the scene and takes the touches meant for what is beneath."""
    return node("mask", [stretch(), image(color="#0b0f26b0", raycast=True)])


def empty_hint(key, pos=(0, 0)):
    return label("empty", key, 46, rect((700, 80), pos), color="#8a84a8ff", bold=False)


# ---- LoginWindow -----------------------------------------------------------------------------------------

def login_window():
    sky = [
        node("skyTop", [rect((0, 560), (0, 0), ([0, 1], [1, 1]), pivot=(0.5, 1)), image(color="#2f7fe8ff")]),
        node("skyBand", [rect((0, 200), (0, -560), ([0, 1], [1, 1]), pivot=(0.5, 1)), image(color="#3d94f2ff")]),
    ]
    effect = node("effect", [rect((2600, 2600), (0, 180)), image("fan", "#ffffff14")],
                  comment="Slow light rays over the whole sky (turns once every 50 s).")
    def cloud(i, x, y, w):
        puffs = [((w, w * 0.42), (0, 0)), ((w * 0.5, w * 0.5), (-w * 0.2, w * 0.14)),
                 ((w * 0.42, w * 0.42), (w * 0.16, w * 0.12))]
        return node("cloud%d" % i, [rect((w, w * 0.6), (x, y))],
                    [node("puff%d" % k, [rect(sz, pz), image("circle", "#ffffffe0")]) for k, (sz, pz) in
                     enumerate(puffs)])

    clouds = [cloud(0, -660, 250, 300), cloud(1, 660, 330, 340), cloud(2, 420, 420, 200)]
    hills = [
        node("hillBack", [rect((1700, 920), (720, -560)), image("circle", "#62c656ff")]),
        node("hillNear", [rect((1700, 880), (-680, -590)), image("circle", "#7fd86cff")]),
        node("hillFront", [rect((0, 190), (0, 0), ([0, 0], [1, 0]), pivot=(0.5, 0)), image(color="#4fb84cff")]),
        node("hillEdge", [rect((0, 16), (0, 190), ([0, 0], [1, 0]), pivot=(0.5, 0)), image(color="#6fd067ff")]),
    ]
    beans = [
        node("bean%d" % i, [rect((s, s * 1.3), p), image("circle", c)],
             [icon("eyeL", "circle", (s * 0.26, s * 0.3), (-s * 0.16, s * 0.18)),
              icon("eyeR", "circle", (s * 0.26, s * 0.3), (s * 0.16, s * 0.18)),
              icon("pupilL", "circle", (s * 0.12, s * 0.14), (-s * 0.13, s * 0.16), "#202040ff"),
              icon("pupilR", "circle", (s * 0.12, s * 0.14), (s * 0.19, s * 0.16), "#202040ff")])
        for i, (s, p, c) in enumerate([(120, (-640, -300), "#ff7a59ff"), (96, (-500, -330), "#ffd23fff"),
                                       (110, (560, -310), "#b26bffff"), (90, (680, -340), "#4ad0e0ff")])
    ]
    title = node("titleImg", [rect((1100, 560), (0, 170))], [
        node("fan", [rect((980, 980), (0, 0)), image("fan", "#fff3a080")],
             comment="The sun-ray burst behind the logo (turns once every 10 s)."),
        node("logo", [rect((1024, 512), (0, 0)), image("Atlas/Logo/QuorvaleLogo", preserve=True)]),
    ])
    start_root = node("startRoot", [stretch(), image(color="#00000000", raycast=True)], [
        node("startBack", [rect((900, 120), (0, 190), ([0.5, 0], [0.5, 0])),
                           image("panel_dark", "#1a2050a0", sliced=True)]),
        label("start", "点击开始游戏", 68, rect((900, 110), (0, 196), ([0.5, 0], [0.5, 0])),
              effects=[outline("#1f2a5cd8", 3)]),
        node("id", [rect((540, 100), (40, -36), ([0, 1], [0, 1]), pivot=(0, 1)),
                    image("panel_dark", "#1a2050c8", sliced=True)], [
            node("avatar", [rect((78, 78), (52, 0), ([0, 0.5], [0, 0.5])), image("circle", "#ffd23fff")], [
                icon("eyeL", "circle", (18, 22), (-12, 8), "#202040ff"),
                icon("eyeR", "circle", (18, 22), (12, 8), "#202040ff"),
            ]),
            node("name", [rect((420, 80), (110, 0), ([0, 0.5], [0, 0.5]), pivot=(0, 0.5)),
                          text("", 46, align=3), shadow("#00000066")]),
        ]),
    ])
    account = node("accountRoot", [stretch()], [
        sliced("panel", "panel", (900, 560), (0, 0)),
    ], active=False, comment="Account sign-in; the game has no accounts, so it stays hidden.")
    background = node("background", [stretch(), image(color="#56a9f5ff")],
                      sky + [effect] + clouds + hills + beans + [title, start_root, account])
    return node("LoginWindow", [stretch(), {"type": "LoginWindow"}], [background],
                comment="The title screen. A tap anywhere on startRoot enters the main menu.")


# ---- SetUi -----------------------------------------------------------------------------------------------

def switch_row(name, y, icon_sprite, key, x=0, caption=(54, 300, -90)):
    """One setting: an icon badge, the caption and an on/off switch; the whole row is the Toggle.
    `caption`: font size, width and x of the caption (longer captions take the room up to the switch)."""
    return node(name, [rect((760, 132), (x, y)), image("white_round", "#dfe4ffff", sliced=True, raycast=True),
                       {"type": "Toggle", "targetGraphic": ".", "graphic": "switch/on", "isOn": True}], [
        node("icon", [rect((104, 104), (-318, 0)), image("circle", "#5b7cf0ff")], [
            icon("glyph", icon_sprite, (72, 72)),
            node("off", [rect((84, 12), (0, 0)), image("white", "#ff5a5aff")], active=False,
                 comment="The strike through the icon while the setting is off."),
        ]),
        label("label", key, caption[0], rect((caption[1], 90), (caption[2], 0)), color=INK, align=3),
        node("switch", [rect((200, 88), (250, 0)), image("bar_bg", "#9aa0bcff", sliced=True)], [
            node("on", [stretch(), image("btn_green", sliced=True)]),
            node("knob", [rect((76, 76), (54, 0)), image("circle")]),
        ]),
    ])


def key_row(name, pos, caption_key):
    """One action of the controls page: its caption on the left, its keys in a chip on the right; the
    whole row is the button that waits for the new key."""
    return node(name, [rect((740, 104), pos), image("white_round", "#dfe4ffff", sliced=True, raycast=True),
                       {"type": "UiButton", "targetGraphic": ".", "ScaleTarget": 1.03}], [
        label("label", caption_key, 44, rect((360, 90), (-170, 0)), color=INK, align=3),
        node("chip", [rect((320, 80), (195, 0)), image("white_round", "#5b7cf0ff", sliced=True)], [
            # Written by the window (key names, or the localised "press a new key"): no GameTextChange.
            node("keys", [rect((300, 76), (0, 2)), text("", 42), outline("#2a3f9ad0", 2)]),
        ]),
    ])


# The actions of the controls page, in the order the settings code lists them (GamePlayerSettings).
CONTROL_ROWS = [("MoveForward", "前进"), ("MoveBack", "后退"), ("MoveLeft", "左移"), ("MoveRight", "右移"),
                ("Jump", "跳跃"), ("TurnLeft", "视角左转"), ("TurnRight", "视角右转"), ("Cancel", "返回")]


def controls_page():
    rows = []
    for i, (action, key) in enumerate(CONTROL_ROWS):
        col, line = divmod(i, 4)
        rows.append(key_row(action, ((-385, 385)[col], 185 - 114 * line), key))
    return panel("controls", (1600, 700), (0, 57), "按键", [
        node("rows", [rect((1600, 700))], rows),
        label("hint", "点击一行，再按下新按键", 38, rect((1000, 70), (-250, -272)), color="#6a6390ff", bold=False),
        caption_button("defaults", "btn_yellow", "恢复默认", (340, 88), (560, -266), text_size=42,
                       edge="#a0701ad0"),
        close_button("close", (770, 290)),
    ])


def set_ui():
    left, right = -390, 390
    # Three rows a column, the controls page's button centred below them.
    top, mid, low, foot = 210, 60, -90, -255
    rows = [switch_row("music", top, "icon_music", "音乐", left), switch_row("audio", mid, "icon_sound", "音效", left),
            switch_row("fps30", top, "icon_strength", "30帧省电", right, caption=(46, 390, -45)),
            switch_row("motion", mid, "icon_play", "减少动态效果", right, caption=(46, 390, -45)),
            switch_row("ghost", low, "icon_friends", "最佳成绩幽灵", right, caption=(46, 390, -45)),
            caption_button("controls", "btn_green", "按键", (760, 110), (0, foot), "icon_play"),
            close_button("close", (770, 340))]
    # A light field with dark ink: the option list the dropdown opens copies the caption's colour onto
    # white rows, so the caption must read on white.
    dropdown = node("Dropdown", [rect((760, 104), (left, low)), image("white_round", sliced=True, raycast=True),
                                 {"type": "Dropdown", "targetGraphic": ".", "captionText": "Label",
                                  "options": ["简体中文", "繁體中文", "English"]}], [
        label("caption", "语言", 44, rect((250, 90), (-225, 2)), color="#6a6390ff", align=3),
        node("Label", [rect((380, 90), (90, 2)), text("", 50, INK, align=4)]),
        node("Arrow", [rect((56, 56), (320, 0)), image("icon_arrow", "#5b7cf0ff")],
             comment="Points down: the list opens below."),
    ])
    dropdown["children"][2]["transform"] = {"rotation": [0, 0, -90]}
    root = panel("root", (1600, 800), (0, 57), "设置", [
        node("btns", [rect((1600, 800))], rows),
        node("field", [rect((760, 124), (left, low)), image("white_round", "#c9d0f5ff", sliced=True)]),
        dropdown,
    ])
    return node("SetUi", [stretch(), {"type": "SetUi"}], [dim_mask(), root, controls_page()],
                comment="Main-menu settings: music, sound effects, language, 30 fps, reduced motion, the "
                        "best-time ghost and the controls page (key bindings). The panel slides in from the left.")


# ---- GamingSetWindow -------------------------------------------------------------------------------------

def gaming_set_window():
    buttons = [
        caption_button("closeBtn", "btn_green", "继续游戏", (560, 130), (0, 150), "icon_play"),
        caption_button("replayBtn", "btn_yellow", "重新开始", (560, 130), (0, -10), "icon_strength",
                       edge="#a0701ad0"),
        caption_button("exitBtn", "btn_red", "返回主界面", (560, 130), (0, -170), "icon_home", edge="#9a2b2bd0"),
        node("cost", [rect((560, 50), (0, -262))], [
            label("val", "重新开始消耗10体力", 34, rect((560, 50)), color="#6a6390ff", bold=False),
        ]),
    ]
    image_panel = panel("Image", (760, 760), (0, 0), "游戏设置", buttons)
    back = node("back", [stretch()], [node("shade", [stretch(), image(color="#0b0f26a0", raycast=True)]),
                                      image_panel])
    return node("GamingSetWindow", [stretch(), {"type": "GamingSetWindow"}], [back],
                comment="In-round settings over the running round: resume, restart for strength, leave.")


# ---- FirendWindow ----------------------------------------------------------------------------------------

def scroll(name, size, pos):
    return node(name, [rect(size, pos), image("white_round", "#e2e6ffff", sliced=True, raycast=True),
                       {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
                        "horizontal": False, "vertical": True}], [
        node("Viewport", [stretch((24, 24)), image(color="#ffffff01", raycast=True), {"type": "RectMask2D"}], [
            node("Content", [rect((0, 0), (0, 0), ([0, 1], [1, 1]), pivot=(0.5, 1))], [
                node("item", [rect((0, 120), (0, -70), ([0, 1], [1, 1])),
                              image("white_round", sliced=True)], active=False,
                     comment="Row template of the list (the offline game has no rows)."),
            ]),
        ]),
    ])


def page_tab(name, key, pos, sprite, icon_sprite):
    return node("background", [rect((1180, 110), (0, 196))], [
        caption_button(name, sprite, key, (380, 100), pos, icon_sprite, text_size=40,
                       edge="#1f4f9ad0" if sprite == "btn_blue" else "#2d7a23d0"),
    ])


def firend_window():
    friend_list = node("friendList", [stretch()], [
        page_tab("addBtn", "添加好友", (395, 0), "btn_green", "icon_plus"),
        node("myId", [rect((760, 96), (-200, 196)), image("white_round", "#dfe4ffff", sliced=True)], [
            label("caption", "我的ID", 40, rect((170, 80), (-270, 0)), color="#6a6390ff", align=3),
            node("val", [rect((330, 80), (-10, 0)), text("", 42, INK, align=3),
                         {"type": "GameTextChange", "Special": True}]),
            caption_button("copyBtn", "btn_blue", "复制", (170, 76), (285, 2), text_size=38, edge="#1f4f9ad0"),
        ]),
        scroll("scroll", (1180, 440), (0, -90)),
        empty_hint("暂无好友", (0, -90)),
    ])
    add_page = node("add", [stretch()], [
        page_tab("listBtn", "好友列表", (395, 0), "btn_blue", "icon_friends"),
        node("search", [rect((760, 96), (-200, 196)), image("white_round", "#dfe4ffff", sliced=True)], [
            node("input", [rect((720, 80)), image(color="#ffffff00", raycast=True),
                           {"type": "InputField", "textComponent": "Text", "placeholder": "Placeholder",
                            "characterLimit": 16}], [
                node("Placeholder", [stretch((20, 0)), text("输入好友ID", 42, "#9a94b8ff", align=3, bold=False),
                                     {"type": "GameTextChange"}]),
                node("Text", [stretch((20, 0)), text("", 42, INK, align=3, bold=False)]),
            ]),
        ]),
        scroll("scroll", (1180, 440), (0, -90)),
        empty_hint("暂无推荐好友", (0, -90)),
    ])
    root = panel("root", (1300, 760), (0, 0), "好友", [
        friend_list, add_page, close_button("close", (610, 340)),
    ])
    root["active"] = False
    return node("FirendWindow", [stretch(), {"type": "FirendWindow"}], [dim_mask(), root],
                comment="Friends: a list page and an add page; the offline game has no friends to show.")


# ---- MailWindow ------------------------------------------------------------------------------------------

def mail_tab(name, key, x, on):
    return node(name, [rect((330, 100), (x, 196)), image("btn_purple", "#ffffffff", sliced=True, raycast=True),
                       {"type": "Toggle", "targetGraphic": ".", "graphic": "on", "group": "..",
                        "isOn": on}], [
        node("on", [stretch(), image("btn_green", sliced=True)]),
        label("Text", key, 44, rect((300, 80), (0, 6)), effects=[outline("#3a2d7ad0", 2)]),
    ])


def mail_window():
    tabs = node("tabs", [rect((1180, 700)), {"type": "ToggleGroup", "allowSwitchOff": False}], [
        mail_tab("systeam", "系统邮件", -420, True), mail_tab("friends", "好友邮件", -60, False),
    ])

    def page(name):
        return node(name, [stretch()], [scroll("scroll", (1180, 440), (0, -90)), empty_hint("暂无邮件", (0, -90))])

    root = panel("root", (1300, 760), (0, 0), "邮件", [
        tabs, page("sysDisplay"), page("friDisplay"), close_button("close", (610, 340)),
    ])
    return node("MailWindow", [stretch(), {"type": "MailWindow", "_systeam": "root/tabs/systeam",
                                           "_friends": "root/tabs/friends", "ColseBtn": "root/close",
                                           "SysDisplay_": "root/sysDisplay", "FriDiplay_": "root/friDisplay"}],
                [dim_mask(), root], comment="Mail: system and friends' mailboxes, empty in the offline game.")


WINDOWS = {
    "LoginWindow": login_window,
    "SetUi": set_ui,
    "GamingSetWindow": gaming_set_window,
    "FirendWindow": firend_window,
    "MailWindow": mail_window,
}


def main():
    return generate_windows(WINDOWS, UI_DIR, __doc__)


if __name__ == "__main__":
    sys.exit(main())

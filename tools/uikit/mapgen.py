#!/usr/bin/env python3
"""Writes assets/Prefab/Ui/GameMapUi.json, the level map window: 65 race level cards in four chapter
panels (pages of ten cards in two rows), the three special-mode panels with their covers, the mode tabs,
the reward-box bar, the shared level popup and the guidance cover.

    python3 tools/uikit/mapgen.py          # writes the file
    python3 tools/uikit/mapgen.py --check  # exits 1 when the committed file differs from what it writes

Standard library only; the output is deterministic (fixed key order, fixed number format).
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import ATLAS, WHITE, image, node, outline, text  # noqa: E402
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Prefab", "Ui", "GameMapUi.json")

CHAPTER_ENDS = [30, 40, 60, 65]
PANELS = ["normal", "normal2", "normal3", "normal4"]
# Pages of each chapter, first and last level. The map opens a chapter at the start, middle or end of its
# list by the reached level's share of the chapter (below a third, below two thirds, else), so the pages are
# cut at exactly those shares: the opened page always holds the level to play next.
PAGES = {
    "normal": [(1, 9), (10, 19), (20, 30)],
    "normal2": [(31, 40)],
    "normal3": [(41, 46), (47, 53), (54, 60)],
    "normal4": [(61, 65)],
}

# Colours of the house look.
INK = "#2b3a67ff"
GOLD = "#ffd23fff"

# ---------------------------------------------------------------- building blocks


def rt(size=(100, 100), pos=(0, 0), amin=(0.5, 0.5), amax=None, pivot=None):
    c = {"type": "RectTransform", "sizeDelta": list(size), "anchoredPosition": list(pos),
         "anchorMin": list(amin), "anchorMax": list(amax if amax is not None else amin)}
    if pivot is not None:
        c["pivot"] = list(pivot)
    return c


def stretch(l=0, b=0, r=0, t=0):
    """Fills the parent, inset by l, b, r, t (positive values shrink)."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [-(l + r), -(b + t)], "anchoredPosition": [(l - r) / 2, (b - t) / 2]}


def label(name, key, size, rect, color=WHITE, align=4, special=False, edge="#1f2a55c0", wrap=False):
    """A text node; static labels carry their localisation key and follow the language setting."""
    comps = [rect, text(key, size, color, align, overflow=not wrap)]
    if edge:
        comps.append(outline(edge, 2))
    change = {"type": "GameTextChange"}
    if special:
        change["Special"] = True
    comps.append(change)
    return node(name, comps)


def fit(n, smallest):
    """Lets a label shrink to fit its box (long translations)."""
    t = next(c for c in n["components"] if c["type"] == "Text")
    t.update({"resizeTextForBestFit": True, "resizeTextMinSize": smallest, "resizeTextMaxSize": t["fontSize"]})
    return n


def value(name, s, size, rect, color=WHITE, align=4, edge="#1f2a55c0"):
    """A text node the code fills with numbers (no localisation)."""
    comps = [rect, text(s, size, color, align)]
    if edge:
        comps.append(outline(edge, 2))
    return node(name, comps)


def button(name, sprite, size, pos, color=WHITE, amin=(0.5, 0.5), children=None, active=True):
    return node(name, [rt(size, pos, amin), image(sprite, color, sliced=True, raycast=True),
                       {"type": "UiButton", "targetGraphic": "."}], children, active)


def icon(name, sprite, size, pos=(0, 0), color=WHITE, amin=(0.5, 0.5)):
    return node(name, [rt(size, pos, amin), image(sprite, color)])


def star_row(name, filled, size, gap, active=True):
    """Three stars, the first `filled` of them gold."""
    stars = [icon("s%d" % i, "star" if i < filled else "star_empty", (size, size), ((i - 1) * gap, 0))
             for i in range(3)]
    return node(name, [rt((3 * gap, size))], stars, active)


# ---------------------------------------------------------------- header


def pill(name, sprite, pos, add=False):
    children = [icon("Icon", sprite, (84, 84), (30, 0), amin=(0, 0.5)),
                value("val", "0", 40, rt((200, 60), (20 if not add else 0, 2)), edge="#00000080")]
    if add:
        children.append(button("add", "btn_green", (64, 64), (-30, 0), amin=(1, 0.5),
                               children=[icon("Icon", "icon_plus", (44, 44))]))
    return node(name, [rt((290, 76), pos, (1, 1)), image("bar_bg", sliced=True)], children)


def header():
    return [
        node("top", [rt((0, 128), (0, -64), (0, 1), (1, 1)), image("panel_dark", "#213a7cff", sliced=True)]),
        node("titleIcon", [rt((84, 84), (70, -64), (0, 1)), image("icon_play", GOLD)]),
        label("titleText", "选择关卡", 50, rt((520, 90), (130, -64), (0, 1), pivot=(0, 0.5)), align=3),
        pill("coinCount", "coin", (-1010, -64)),
        pill("gemCount", "gem", (-700, -64)),
        pill("strength", "icon_strength", (-390, -64), add=True),
    ]


# ---------------------------------------------------------------- tab column


def tab(name, key, sprite, face="btn_blue", big=True):
    w, h = (300, 118) if big else (264, 82)
    if big:
        children = [
            icon("icon", sprite, (76, 76), (56, 14), amin=(0, 0.5)),
            fit(label("label", key, 34, rt((186, 40), (100, 22), (0, 0.5), pivot=(0, 0.5)), align=3, wrap=True), 18),
            icon("starIcon", "star", (40, 40), (122, -26), amin=(0, 0.5)),
            value("start", "0/0", 30, rt((150, 40), (150, -26), (0, 0.5), pivot=(0, 0.5)), GOLD, align=3),
        ]
        body = image(face, sliced=True, raycast=True)
    else:
        children = [
            fit(label("label", key, 28, rt((120, 50), (34, 0), (0, 0.5), pivot=(0, 0.5)), INK, align=3, edge=None,
                      wrap=True), 18),
            icon("starIcon", "star", (30, 30), (-84, 0), amin=(1, 0.5)),
            value("start", "0/0", 26, rt((76, 40), (-36, 0), (1, 0.5)), INK, edge=None),
        ]
        body = image("white_round", "#dfeaffff", sliced=True, raycast=True)
    return node(name, [rt((w, h)), body, {"type": "UiButton", "targetGraphic": "."},
                       {"type": "LayoutElement", "preferredWidth": w, "preferredHeight": h}], children)


def tab_column():
    tabs = [
        tab("0", "竞速关卡", "icon_play", "btn_blue"),
        tab("02", "第一章", None, big=False),
        tab("03", "第二章", None, big=False),
        tab("04", "第三章", None, big=False),
        tab("05", "第四章", None, big=False),
        tab("1", "蜂巢坠落", "lockTo04", "btn_yellow"),
        tab("2", "记忆挑战", "lockTo02", "btn_purple"),
        tab("3", "幽灵追击", "lockTo05", "btn_green"),
    ]
    content = node("content", [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [0, 980], "anchoredPosition": [0, 0]},
        {"type": "VerticalLayoutGroup", "spacing": 10, "padding": [0, 0, 10, 10], "childAlignment": 1,
         "childControlWidth": False, "childControlHeight": False,
         "childForceExpandWidth": False, "childForceExpandHeight": False},
        {"type": "ContentSizeFitter", "verticalFit": 2}], tabs)
    viewport = node("viewport", [stretch(), {"type": "RectMask2D"}], [content])
    title = node("title", [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
         "sizeDelta": [320, -168], "anchoredPosition": [24, -64]},
        {"type": "ScrollRect", "content": "viewport/content", "viewport": "viewport", "horizontal": False,
         "vertical": True, "movementType": 2}], [viewport])
    check = node("check", [rt((300, 118)), image("white_round", "#ffffff38", sliced=True)], [
        icon("bar", "white_round", (14, 92), (10, 0), GOLD, amin=(0, 0.5)),
        icon("arrow", "icon_arrow", (52, 52), (-8, 0), GOLD, amin=(1, 0.5)),
    ])
    small = node("smallCheck", [rt((264, 82)), image("white_round", "#4f86ff40", sliced=True)], [
        icon("dot", "circle", (18, 18), (14, 0), "#ff8a1eff", amin=(0, 0.5)),
    ])
    close = node("close", [rt((100, 100), (-64, -64), (1, 1)), image("btn_red", sliced=True, raycast=True),
                           {"type": "UiButton", "targetGraphic": "."}],
                 [icon("Icon", "icon_close", (60, 60))])
    panel = node("panelBg", [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
         "sizeDelta": [344, -152], "anchoredPosition": [12, -64]},
        image("panel_dark", "#1b2f6bd8", sliced=True)])
    return node("back2", [stretch()], [panel, title, check, small, close])


# ---------------------------------------------------------------- race level cards


def card(level):
    big = level % 10 == 0
    num = "%02d" % level
    face = "btn_yellow" if big else "btn_blue"
    normal = node("normal", [stretch(), image(face, sliced=True, raycast=True),
                             {"type": "UiButton", "targetGraphic": "."}],
                  [value("num", num, 64 if not big else 70, rt((180, 90), (0, 18)), edge="#1f2a55d0")]
                  + [dict(star_row("start%d" % k, k, 44, 48, active=(k == 0)),
                          components=[rt((144, 44), (0, -52))]) for k in range(4)],
                  active=False)  # each look waits for the card's first frame
    now = node("now", [rt((212, 212)), image("white", "#00000000", raycast=True),
                       {"type": "UiButton", "targetGraphic": "."}],
               [icon("glow", "white_round", (236, 236), (0, 0), "#fff27a70"),
                icon("face", "btn_green", (212, 212)),
                value("num", num, 76, rt((190, 100), (0, 22)), edge="#1d6b1fd0"),
                icon("play", "icon_play", (44, 44), (74, 74), WHITE)]
               + [dict(star_row("start%d" % k, k, 46, 50, active=(k == 0)),
                       components=[rt((150, 46), (0, -56))]) for k in range(4)],
               active=False)
    lock = node("lock", [stretch(), image("white_round", "#6f7fa6ff", sliced=True, raycast=True)],
                [value("num", num, 44, rt((160, 60), (0, -52)), "#c9d2ecff", edge=None),
                 icon("Icon", "icon_lock", (84, 84), (0, 18), "#e3e8f7ff")],
                active=False)
    return node(str(level), [rt((180, 180)), {"type": "GameMapItem"}], [normal, now, lock])


def page(levels):
    """One page of up to ten cards in two rows: the card -> row -> page -> content chain keeps every card
    seven levels below the map's background."""
    top = levels[:(len(levels) + 1) // 2]
    bottom = levels[len(top):]
    rows = []
    for r, row_levels in enumerate([top, bottom]):
        cols = max(len(row_levels), 1)
        cards = []
        for i, lv in enumerate(row_levels):
            c = card(lv)
            c["components"][0] = {"type": "RectTransform", "sizeDelta": [180, 180], "anchoredPosition": [0, 0],
                                  "anchorMin": [(i + 0.5) / cols, 0.5], "anchorMax": [(i + 0.5) / cols, 0.5]}
            cards.append(c)
        path = node("path", [{"type": "RectTransform", "anchorMin": [0.5 / cols, 0.5],
                              "anchorMax": [1 - 0.5 / cols, 0.5], "sizeDelta": [0, 18], "anchoredPosition": [0, 0]},
                             image("white_round", "#ffffff50", sliced=True)])
        rows.append(node("r%d" % r, [{"type": "RectTransform", "anchorMin": [0, 0.5 - 0.5 * r],
                                      "anchorMax": [1, 1 - 0.5 * r], "sizeDelta": [0, 0],
                                      "anchoredPosition": [0, 0]}], [path] + cards))
    return rows


def chapter_panel(name, first, last, active):
    pages = [list(range(a, b + 1)) for a, b in PAGES[name]]
    assert pages[0][0] == first and pages[-1][-1] == last, name
    n = len(pages)
    page_nodes = []
    for k, p in enumerate(pages):
        page_nodes.append(node("p%d" % k, [{"type": "RectTransform", "anchorMin": [k / n, 0],
                                            "anchorMax": [(k + 1) / n, 1], "sizeDelta": [0, 0],
                                            "anchoredPosition": [0, 0]}], page(p)))
    content = node("content", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [n, 1],
                                "pivot": [0, 0.5], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}], page_nodes)
    viewport = node("viewport", [stretch(), {"type": "RectMask2D"}], [content])
    scroll = node("normal", [stretch(16, 16, 16, 16), image(None, "#00000000", raycast=True),
                             {"type": "ScrollRect", "content": "viewport/content", "viewport": "viewport",
                              "horizontal": True, "vertical": False, "movementType": 1}], [viewport])
    children = [scroll]
    if name == "normal":
        # The swipe hint: the hand fades in and out (the map tweens this image), its caption stays.
        children.append(node("moveTip", [rt((56, 56), (-360, 30), (1, 0)), image("icon_hand", "#ff8a1eff")], [
            label("Text", "滑动查看更多关卡", 26, rt((300, 44), (64, 0), (0, 0.5), pivot=(0, 0.5)), INK, align=3,
                  edge=None)]))
    return node(name, [panel_rect(), image("panel", "#cfe6ffff", sliced=True, raycast=True)], children, active)


def panel_rect():
    # Right of the tab column, under the header, above the reward-box bar.
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-408, -388],
            "anchoredPosition": [184, 66]}


# ---------------------------------------------------------------- special-mode panels


MODES = {  # panel: title key, first round, player level that opens it, card colour
    "Memorychallenge": ("记忆挑战", 1000, 2, "#9b6bffff"),
    "Hivefalling": ("蜂巢坠落", 2000, 4, "#ffb13dff"),
    "Ghost": ("幽灵追击", 3000, 5, "#5ad0c8ff"),
}
DIFFICULTY = ["简单", "普通", "困难"]
ROUND_ICON = {1000: "lockTo02", 2000: "hex", 3000: "ghost"}
CARD_COMPONENT = {1000: "GameMapMenmory", 2000: "GameMapSpecialItem", 3000: "OpenGhost"}


def mode_card(first, i, title, tint, y):
    lv = first + i
    x = (i - 1) * 400
    return node(str(lv), [rt((360, 500), (x, y)), image("white_round", tint, sliced=True, raycast=True),
                          {"type": "UiButton", "targetGraphic": "."}, {"type": CARD_COMPONENT[first]}], [
        icon("shine", "white_round", (320, 240), (0, 90), "#ffffff40"),
        icon("badge", ROUND_ICON[first], (180, 180), (0, 100)),
        label("title", title, 40, rt((340, 60), (0, -40))),
        node("tag", [rt((220, 70), (0, -130)), image("tag", "#ffffffe0", sliced=True)],
             [label("Text", DIFFICULTY[i], 36, rt((200, 60), (0, 2)), INK, edge=None)]),
    ])


def cover(first, i, need_lv, y):
    lv = first + i
    x = (i - 1) * 400
    if i == 0:
        # Written by the map ("等级 N 解锁", localised part by part).
        msg = value("Text", "", 36, rt((320, 60), (0, -60)), GOLD)
    else:
        msg = label("Text", "请先通关之前的关卡", 30, rt((300, 100), (0, -70)), special=False, wrap=True)
    # A locked round can still be practised: the cover carries its own practice start.
    practice = button("practice", "btn_blue", (240, 90), (0, -180), children=[
        label("Text", "练习", 38, rt((220, 80), (0, 4)), edge="#1f3f8ad0")])
    return node("%dBT" % lv, [rt((360, 500), (x, y)), image("white_round", "#18224af4", sliced=True, raycast=True),
                              {"type": "UiButton", "targetGraphic": ".", "ScaleEffect": False}],
                [icon("Icon", "icon_lock", (120, 120), (0, 60), "#e3e8f7ff"), msg, practice])


def special_panel(name):
    title, first, need_lv, tint = MODES[name]
    y = -30 if name == "Ghost" else 0
    cards = [mode_card(first, i, title, tint, y) for i in range(3)]
    covers = [cover(first, i, need_lv, y) for i in range(3)]
    heading = label("heading", title, 48, rt((600, 70), (0, -46), (0.5, 1)), "#2b3a67ff", edge=None)
    if name == "Ghost":
        body = [heading] + cards + covers
        return node(name, [panel_rect(), image("panel", "#d9f5f2ff", sliced=True, raycast=True)], body, False)
    content = node("content", [stretch()], cards + covers)
    viewport = node("viewport", [stretch(), {"type": "RectMask2D"}], [content])
    scroll = node("normal", [stretch(16, 16, 16, 96), image(None, "#00000000", raycast=True),
                             {"type": "ScrollRect", "content": "viewport/content", "viewport": "viewport",
                              "horizontal": True, "vertical": False, "movementType": 2}], [viewport])
    return node(name, [panel_rect(), image("panel", "#eadfffff" if first == 1000 else "#fff1d6ff", sliced=True,
                                           raycast=True)], [heading, scroll], False)


# ---------------------------------------------------------------- reward-box bar


def box(j):
    return node("box%d" % j, [rt((140, 140), (0, 22), ((j + 1) / 3, 0.5)), image("box%d" % j, raycast=True),
                              {"type": "UiButton", "targetGraphic": "."}], [
        node("boxOpen", [stretch(), image("boxOpen", raycast=True), {"type": "UiButton", "targetGraphic": "."}],
             active=False),
        node("star", [rt((120, 48), (0, -84)), image("tag", "#1b2f6be0", sliced=True)], [
            icon("Icon", "star", (38, 38), (24, 0), amin=(0, 0.5)),
            value("val", "0", 30, rt((70, 44), (14, 0)), GOLD, edge=None)]),
    ])


def box_bar():
    bg = node("bg", [stretch(-292, -40, -130, -40), image("panel_dark", "#1b2f6bd8", sliced=True, raycast=True)])
    star = icon("starIcon", "star", (76, 76), (-200, 0), amin=(0, 0.5))
    mine = value("mine", "0", 48, rt((120, 70), (-100, 0), (0, 0.5)), GOLD)
    fill = node("Fill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0],
                          "anchoredPosition": [0, 0]}, image("bar_fill", sliced=True)])
    fill_area = node("Fill Area", [stretch(4, 4, 4, 4)], [fill])
    progress = node("progress", [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
                                  "sizeDelta": [0, 34], "anchoredPosition": [0, 0]},
                                 {"type": "Slider", "fillRect": "Fill Area/Fill", "interactable": False,
                                  "transition": 0}],
                    [node("Background", [stretch(), image("bar_bg", sliced=True)]), fill_area])
    return node("boxBar", [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [-830, 120],
         "anchoredPosition": [265, 110]},
        {"type": "GameMapRewardBoxItem",
         "CanSprite": [ATLAS + "boxCan0", ATLAS + "boxCan1", ATLAS + "boxCan2"],
         "DefultSprite": [ATLAS + "box0", ATLAS + "box1", ATLAS + "box2"]}],
        [bg, star, mine, progress] + [box(j) for j in range(3)])


# ---------------------------------------------------------------- level popup


def popup_stars(name, big):
    sets = []
    for k in range(4):
        row = star_row("star%d" % k, k, 96 if big else 86, 104 if big else 94, active=(k == 0))
        row["components"] = [rt((312, 96), (0, 0))]
        sets.append(row)
    children = sets
    if big:
        children = [node("banner", [rt((300, 52), (0, 74)), image("tag", "#ff8a1eff", sliced=True)],
                         [label("Text", "大关卡", 32, rt((280, 48), (0, 2)))])] + sets
    return node(name, [rt((340, 110), (0, 150))], children, active=not big)


def info_row(name, key, child, y):
    return node(name, [rt((560, 74), (0, y)), image("white_round", "#dfe7fbff", sliced=True)], [
        label("label", key, 34, rt((260, 60), (28, 0), (0, 0.5), pivot=(0, 0.5)), INK, align=3, edge=None),
        value(child, "--", 38, rt((240, 60), (-28, 0), (1, 0.5), pivot=(1, 0.5)), "#ff8a1eff", align=5, edge=None),
    ])


def popup():
    content = node("content", [rt((760, 760), (0, -20)), image("panel", sliced=True, raycast=True)], [
        node("Inner", [stretch(28, 28, 28, 110), image("white_round", "#eef0ffff", sliced=True)]),
        node("TitleBar", [rt((520, 104), (0, -6), (0.5, 1)), image("btn_blue", sliced=True)]),
        value("level", "", 54, rt((500, 90), (0, 374))),
        node("close", [rt((96, 96), (-30, -30), (1, 1)), image("btn_red", sliced=True, raycast=True),
                       {"type": "UiButton", "targetGraphic": "."}], [icon("Icon", "icon_close", (56, 56))]),
        popup_stars("starsN", False),
        popup_stars("starsS", True),
        info_row("tip2", "最佳名次", "num", 20),
        info_row("tip1", "最佳时间", "time", -66),
        node("cost", [rt((220, 64), (0, -160)), image("bar_bg", sliced=True)], [
            icon("Icon", "icon_strength", (56, 56), (34, 0), GOLD, amin=(0, 0.5)),
        ]),
        value("strength", "10", 40, rt((120, 60), (24, -160))),
        button("startBtn", "btn_green", (400, 130), (0, -278), children=[
            icon("Icon", "icon_play", (60, 60), (70, 4), amin=(0, 0.5)),
            label("Text", "开始游戏", 52, rt((260, 100), (40, 6)), edge="#2d7a23d0"),
        ]),
        # Special rounds only (their cards show it): a free practice start that saves and pays nothing.
        button("practiceBtn", "btn_blue", (150, 110), (285, -278), active=False, children=[
            label("Text", "练习", 36, rt((140, 90), (0, 4)), edge="#1f3f8ad0"),
        ]),
    ])
    return node("mask", [stretch(), image("white", "#0b0f26b0", raycast=True)], [content], active=False)


# ---------------------------------------------------------------- guidance cover


def force_root():
    return node("forceRoot", [stretch(), image("white", "#05081ac8", raycast=True),
                              {"type": "UiButton", "targetGraphic": ".", "ScaleEffect": False}], [
        node("hint", [rt((760, 150), (0, 190), (0.5, 0)), image("title_banner")], [
            label("Text", "新玩法已解锁", 50, rt((640, 80), (0, 20)), edge="#7a3b00d0")]),
        label("tap", "点击任意位置继续", 34, rt((640, 60), (0, 110), (0.5, 0)), "#ffffffd0"),
    ], active=False)


# ---------------------------------------------------------------- window


def window():
    ends = CHAPTER_ENDS
    firsts = [1] + [e + 1 for e in ends[:-1]]
    chapters = [chapter_panel(PANELS[i], firsts[i], ends[i], i == 0) for i in range(4)]
    background = node("background", [stretch(), image("white", "#59b4f5ff", raycast=True)], [
        node("pattern", [stretch(), {"type": "Image", "sprite": ATLAS + "hex", "color": "#ffffff1c",
                                     "raycastTarget": False, "fields": {"type": 2}}]),
    ] + header() + chapters + [special_panel("Hivefalling"), special_panel("Memorychallenge"),
                               special_panel("Ghost"), box_bar(), tab_column(), popup(), force_root()])
    return {
        "name": "GameMapUi", "layer": "UI",
        "comment": "Generated by tools/uikit/mapgen.py: edit the generator, not this file.",
        "components": [stretch(), {"type": "GameMapUi", "GmaGameMapRewardBoxItem": "background/boxBar"}],
        "children": [background],
    }


def render():
    # One node or component per line keeps the file readable in a diff and small enough to load fast.
    text = json.dumps(window(), ensure_ascii=False, indent=1)
    return re.sub(r"\[\s*([-0-9.eE]+(?:,\s*[-0-9.eE]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text) + "\n"


def main(argv):
    out = render()
    if "--check" in argv:
        try:
            with open(OUT, encoding="utf-8") as f:
                committed = f.read()
        except FileNotFoundError:
            committed = None
        if committed != out:
            sys.stderr.write("%s differs from what tools/uikit/mapgen.py writes: run it and commit the result\n"
                             % os.path.relpath(OUT, ROOT))
            return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

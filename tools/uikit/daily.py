#!/usr/bin/env python3
"""Writes the window templates of the daily economy: strength refill, free coins, seven-day gifts and the
watch-advert activity.

    tools/uikit/daily.py            write assets/Prefab/Ui/{StrengthWindow,AddCoinWindow,GameSevenDayWindow,
                                    PopWindos}.json
    tools/uikit/daily.py --check    exit 1 when a committed file differs from what this makes
    tools/uikit/daily.py --out DIR  write into DIR instead of assets/Prefab/Ui

Layouts are for the 1920 x 1080 reference canvas; content stays within +-760 units of the centre so that a
4:3 screen shows all of it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import WHITE, generate_windows, image, node, outline, shadow, text  # noqa: E402
from login_windows import (INK, caption_button, close_button, dim_mask, icon, label, rect, sliced,  # noqa: E402
                           stretch)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UI_DIR = os.path.join(ROOT, "assets", "Prefab", "Ui")
MUTED = "#6a6390ff"


def swallow():
    """A button without actions: taps on a panel stop there instead of reaching the backdrop's close."""
    return {"type": "Button", "targetGraphic": "."}


def board(name, size, pos, title_key, children, extra=None):
    """The house panel built from our own nodes (so it can take taps and carry components)."""
    ribbon = sliced("TitleBar", "btn_blue", (560, 104), (0, size[1] / 2 - 6), children=[
        label("Text", title_key, 54, rect((520, 90), (0, 6)), effects=[outline("#1f4f9ad0", 3)]),
    ])
    inner = node("Inner", [rect((size[0] - 56, size[1] - 140), (0, -34)),
                           image("white_round", "#eef0ffff", sliced=True)])
    return sliced(name, "panel", size, pos, raycast=True, children=[inner, ribbon] + children,
                  extra=(extra if extra is not None else [swallow()]))


def value_row(name, sprite, value, size, pos, width=360, color=INK):
    return node(name + "Row", [rect((width, 110), pos)], [
        icon("icon", sprite, (96, 96), (-width / 2 + 48, 0)),
        node(name, [rect((width - 110, 100), (55, 0)), text(value, size, color, align=3)]),
    ])


# ---- StrengthWindow --------------------------------------------------------------------------------------

def price_button(name, sprite, key, sub_icon, sub_text, pos, edge):
    b = caption_button(name, sprite, key, (330, 124), pos, "icon_video" if sub_icon is None else None,
                       text_size=44, edge=edge)
    b["children"].append(node("gain", [rect((330, 56), (0, -96))], [
        node("val", [rect((330, 56)), text(sub_text, 40, "#3a9a2aff"), outline("#ffffffc0", 2)]),
    ]))
    if sub_icon:
        b["children"].insert(0, icon("icon", sub_icon, (70, 70), (-112, 6)))
        b["children"][-2]["components"][0] = rect((230, 104), (36, 6))
        b["children"][-2]["components"][-1] = {"type": "GameTextChange", "Special": True}  # a price, not a key
    return b


def strength_window():
    content = board("background", (860, 660), (0, 0), "体力", [
        icon("valIcon", "icon_strength", (110, 110), (-150, 150), "#ffc531ff"),
        node("val", [rect((300, 120), (60, 150)), text("100/100", 80, INK, align=3), shadow("#00000033")]),
        label("title", "下次恢复", 40, rect((260, 60), (-100, 50)), color=MUTED, align=5, bold=False),
        node("time", [rect((160, 60), (120, 50)), text("0:59", 46, "#e0602aff", align=3)]),
        price_button("adBtn", "btn_green", "观看视频", None, "+10", (-190, -110), "#2d7a23d0"),
        price_button("gemBtn", "btn_blue", "50", "gem", "+100", (190, -110), "#1f4f9ad0"),
    ])
    mask = node("mask", [stretch(), image(color="#0b0f26b0", raycast=True),
                         {"type": "UiButton", "targetGraphic": ".", "ScaleEffect": False}], [content])
    return node("StrengthWindow", [stretch(), {"type": "StrengthWindow"}], [mask],
                comment="Strength and its refills: a video for +10, 50 gems for +100. A tap beside the panel "
                        "closes it.")


# ---- AddCoinWindow ---------------------------------------------------------------------------------------

def add_coin_window():
    content = board("background", (860, 660), (0, 0), "免费金币", [
        label("hint", "观看视频领取奖励", 40, rect((700, 60), (0, 190)), color=MUTED, bold=False),
        value_row("coin", "coin", "x50", 64, (-170, 80), width=300),
        value_row("gem", "gem", "x20", 64, (170, 80), width=300),
        node("time", [rect((500, 80), (0, -40)), text("0/5", 56, "#e0602aff"), shadow("#00000022")]),
        caption_button("adBtn", "btn_green", "观看视频", (420, 130), (0, -190), "icon_video"),
        close_button("closeBtn", (400, 300)),
    ])
    return node("AddCoinWindow", [stretch(), {"type": "AddCoinWindow"}], [dim_mask_named("mask", [content])],
                comment="Free coins: a rewarded video pays 50 coins and 20 gems, five times a day, ten minutes "
                        "apart.")


def dim_mask_named(name, children):
    m = dim_mask()
    m["name"] = name
    m["children"] = children
    return m


# ---- GameSevenDayWindow ----------------------------------------------------------------------------------

CARD_SPOTS = [(-495, 156), (-165, 156), (165, 156), (495, 156), (-495, -214), (-165, -214), (330, -214)]


def day_card(i):
    wide = i == 6
    w, h = (640, 320) if wide else (300, 320)
    backs = [
        node("can1", [stretch(), image("btn_yellow", sliced=True)], active=False),
        node("can2", [stretch(), image("btn_green", sliced=True)], active=False),
        node("cant1", [stretch(), image("panel_dark", "#8c90b0ff", sliced=True)], active=False),
        node("cant2", [stretch(), image("panel_dark", "#9a9cbcff", sliced=True)], active=False),
    ]
    pic_x = -140 if wide else 0
    kids = backs + [
        label("dayText", "第{0}日", 40, rect((w - 20, 56), (0, h / 2 - 40)), special=True,
              effects=[outline("#1b1740c0", 2)]),
        node("icon", [rect((130, 130), (0, 10)), image("gem", preserve=True)], active=False),
        node("role", [rect((170, 170), (pic_x, 0)), image("icon_wardrobe", "#fff3d0ff", preserve=True)],
             active=False, comment="The look reward's picture (the 3D look shows on the scene's display stage)."),
        label("desc", "X20", 38 if not wide else 36, rect((w - 30 if not wide else 360, 60),
                                                           (0 if not wide else 120, -h / 2 + 40)),
              special=True, effects=[outline("#1b1740c0", 2)]),
        node("mask", [stretch(), image("white_round", "#1a1630a8", sliced=True)], [
            node("ok", [rect((150, 150), (0, 0)), image("circle", "#43c35bff")], [
                label("Text", "已领取", 36, rect((150, 60)), effects=[outline("#1f6a2ad0", 2)]),
            ]),
        ], active=False),
    ]
    x, y = CARD_SPOTS[i]
    return node(str(i), [rect((w, h), (x, y)), image("white_round", "#ffffff00", sliced=True, raycast=True),
                         {"type": "UiButton", "targetGraphic": "."}, {"type": "GameSevenDayItem"}], kids)


def seven_day_window():
    back = board("Back", (1480, 900), (0, 0), "七日签到", [close_button("close", (700, 400))], extra=[])
    rotate = node("rotate", [rect((1480, 900), (0, 0))], [day_card(i) for i in range(7)])
    background = node("background", [stretch(), image(color="#0b0f26ff", raycast=True)], [back, rotate])
    return node("GameSevenDayWindow", [stretch(), {"type": "GameSevenDayWindow"}], [background],
                comment="Seven daily gifts from the first start: day n opens at midnight n - 1 days after it.")


# ---- PopWindos -------------------------------------------------------------------------------------------

def stage_item(i, y):
    bar = node("Slider", [rect((420, 36), (40, -22)), {"type": "Slider", "fillRect": "Fill Area/Fill",
                                                         "interactable": False, "value": 0}], [
        node("Background", [stretch(), image("bar_bg", sliced=True)]),
        node("Fill Area", [stretch((10, 10))], [
            node("Fill", [rect((0, 0), (0, 0), ([0, 0], [0, 1]), pivot=(0, 0.5)), image("bar_fill", sliced=True)]),
        ]),
    ])
    return node("item%d" % i, [rect((600, 120), (-300, y)), image("white_round", "#ffffffff", sliced=True),
                               {"type": "PopWindowItem", "Id": i}], [
        node("badge", [rect((90, 90), (-240, 0)), image("circle", "#b26bffff")], [icon("gift", "icon_gift", (60, 60))]),
        node("name", [rect((420, 50), (40, 24)), text("", 38, INK, align=3),
                      {"type": "GameTextChange", "Special": True}]),
        bar,
        node("ok", [rect((76, 76), (250, 0)), image("circle", "#43c35bff")], [
            icon("star", "star", (52, 52)),
        ], active=False),
        node("late", [rect((170, 50), (210, 26)), image("tag", "#e05a5aff", sliced=True)], [
            label("Text", "已过期", 30, rect((160, 44))),
        ], active=False),
    ])


def pop_windos():
    preview = node("preview", [rect((520, 400), (330, 80)), image("white_round", "#dfe4ffff", sliced=True)], [
        node("ray", [rect((400, 400)), image("fan", "#ffc83cb0")]),
        icon("look", "icon_wardrobe", (230, 230), (0, 20), "#b26bffff"),
        label("caption", "免费皮肤", 40, rect((480, 60), (0, -160)), color=INK),
    ])
    pop = board("PopUp", (1400, 860), (0, 0), "免费皮肤", [
        node("timeCaption", [rect((300, 50), (-400, 300)), text("活动倒计时", 36, MUTED, align=5, bold=False),
                             {"type": "GameTextChange"}]),
        node("timeCount", [rect((400, 60), (-30, 300)), text("00:00:00", 46, "#e0602aff", align=3)]),
        stage_item(0, 180), stage_item(1, 40), stage_item(2, -100), stage_item(3, -240),
        preview,
        node("tip", [rect((560, 80), (330, -185)), text("", 40, INK, overflow=True)]),
        caption_button("watchAd", "btn_green", "观看视频", (420, 120), (330, -300), "icon_video"),
        caption_button("getIt", "btn_yellow", "领取", (420, 120), (330, -300), "icon_gift", edge="#a0701ad0"),
        close_button("closeBtn", (660, 380)),
    ])
    pop["children"][-2]["active"] = False
    return node("PopWindos", [stretch(), {"type": "PopWindos"}], [dim_mask_named("mask", [pop])],
                comment="The watch-advert activity: four stages, each a look for a number of shown videos.")


WINDOWS = {
    "StrengthWindow": strength_window,
    "AddCoinWindow": add_coin_window,
    "GameSevenDayWindow": seven_day_window,
    "PopWindos": pop_windos,
}


def main():
    return generate_windows(WINDOWS, UI_DIR, __doc__)


if __name__ == "__main__":
    sys.exit(main())

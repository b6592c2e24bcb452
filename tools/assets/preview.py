#!/usr/bin/env python3
"""Rough mock-ups of the game's screens made from the committed pictures, for judging sizes and
places by eye before the game runs: build/assets/preview_*.png.

    python3 tools/assets/preview.py

Sprites are placed as the game places them (design points, origin bottom left, anchor, scale,
rotation clockwise); the zoomed views scale the leg layer about its anchor like the rooms do.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True  # no cache folders in the source tree
sys.path.insert(0, os.path.join(ROOT, "tools", "pylib"))
from system_python import require  # noqa: E402

require("preview.py", ["python3-pil"], ["PIL.Image"])
from PIL import Image  # noqa: E402
RES = os.path.join(ROOT, "resources")
OUT = os.path.join(ROOT, "build", "assets")
W, H = 768, 1024

NAILS = [(558, 729), (391, 739), (267, 645), (151, 547), (69, 454)]
ZOOM = [((0.7, 0.7), 1.3, (-100, -150)), ((0.6, 0.6), 1.7, (50, -300)),
        ((0.5, 0.5), 1.9, (200, -200)), ((0.4, 0.4), 1.9, (300, -150)),
        ((0.3, 0.3), 1.9, (450, -50))]


def pic(name):
    return Image.open(os.path.join(RES, name)).convert("RGBA")


def put(canvas, name, x, y, anchor=(0.5, 0.5), scale=1.0, rot=0.0, opacity=1.0):
    im = pic(name) if isinstance(name, str) else name
    sx, sy = (scale, scale) if not isinstance(scale, tuple) else scale
    w, h = im.size
    im = im.resize((max(1, int(w * sx)), max(1, int(h * sy))), Image.LANCZOS)
    ax, ay = anchor[0] * im.size[0], (1 - anchor[1]) * im.size[1]
    if rot:
        # rotate about the anchor: pad so the anchor is the centre, then rotate
        pw = int(2 * max(ax, im.size[0] - ax)) + 2
        ph = int(2 * max(ay, im.size[1] - ay)) + 2
        pad = Image.new("RGBA", (pw, ph))
        pad.paste(im, (int(pw / 2 - ax), int(ph / 2 - ay)))
        im = pad.rotate(-rot, resample=Image.BICUBIC, expand=True)
        ax, ay = im.size[0] / 2, im.size[1] / 2
    if opacity < 1:
        a = im.getchannel("A").point(lambda v: int(v * opacity))
        im.putalpha(a)
    canvas.alpha_composite(im, (int(round(x - ax)), int(round(H - y - ay))))


def zoom(layer, toe):
    """The leg layer scaled about its anchor point and then shifted, as the rooms zoom it."""
    (axn, ayn), s, (dx, dy) = ZOOM[toe]
    px, py = axn * W, ayn * H
    c = px - (px + dx) / s
    f = H - py - (H - py - dy) / s
    return layer.transform((W, H), Image.AFFINE, (1 / s, 0, c, 0, 1 / s, f), Image.BICUBIC)


def first_view():
    c = pic("playarea_bg.png")
    layer = Image.new("RGBA", (W, H))
    put(layer, "leg_2.png", 379, 410)
    put(layer, "view1_leg_clay.png", 379, 410)
    c.alpha_composite(layer)
    put(c, "view1_shower.png", 374, 920, (0.5, 0.2))
    put(c, "playarea_hand.png", 606, 800)
    put(c, "view1_towel.png", 600, 204)
    put(c, "first_to_zoom_view.png", 627, 97)
    put(c, "menu.png", 70, 954, scale=(1, 0.8))
    return c


def zoomed_room(toe, props):
    """The room background with the leg layer (leg plus the given props) zoomed onto a toe."""
    c = pic("playarea_bg.png")
    layer = Image.new("RGBA", (W, H))
    put(layer, "leg_%d.png" % (1 + toe % 4), 379, 410)
    for name, (x, y) in props:
        put(layer, name, x, y)
    c.alpha_composite(zoom(layer, toe))
    return c


def zoomed(toe):
    t = toe + 1
    c = zoomed_room(toe, [("injury_%d.png" % t, NAILS[toe]), ("broken_nail_%d.png" % t, NAILS[toe])])
    put(c, "setting_close.png", 114, 82)
    for k, x in enumerate((-150, -20, 110, 250)):
        put(c, "iteam_btn_%d.png" % (k + 1), 384 + x, 512 - 430)
    put(c, "hint_%d.png" % (toe + 1), 668, 863)
    put(c, "NB_pad_button.png", 698, 450)
    put(c, "menu.png", 70, 954, scale=(1, 0.8))
    inj = [[(374, 618), (323, 709)], [(292, 487), (241, 574)], [(290, 468), (233, 564)],
           [(396, 553), (341, 646)], [(343, 468), (290, 557)]][toe]
    put(c, "playarea_indicate.png", inj[0][0], inj[0][1], scale=1.2)
    put(c, "injection_part1.png", inj[1][0], inj[1][1], rot=150, opacity=0.85)
    return c


def second_room(toe):
    t = toe + 1
    cast = [(568, 674), (398, 620), (279, 564), (182, 471), (94, 392)][toe]
    c = zoomed_room(toe, [("injury_%d_1.png" % t, NAILS[toe]), ("broken_nail_%d.png" % t, NAILS[toe]),
                          ("Plaster%s.png" % ("" if t == 1 else "_%d" % t), cast)])
    put(c, "iteam_btn_8.png", 264, 82)
    put(c, "iteam_btn_12.png", 464, 82)
    put(c, "gopaint_new.png", 250, 850)
    put(c, "NB_pad_button.png", 698, 450)
    return c


def main_screen():
    c = pic("main_screen_bg.jpg").resize((W, int(H * 1.15)))
    c = c.crop((0, int(H * 0.075), W, int(H * 0.075) + H)).convert("RGBA")
    put(c, "main_screen_game_name.png", 650, 860, (0.85, 1.0), rot=1)
    put(c, "G1.png", 631, 547, (0.1, 0.2))
    put(c, "main_screen_leg.png", 337, 300)
    put(c, "main_play_btn.png", 240, 239)
    put(c, "main_screen_btn_panel.png", 384, 250)
    put(c, "setting.png", 90, 970)
    return c


def level_screen():
    c = pic("level_screen_bg.jpg").convert("RGBA")
    for n, (x, y, ax) in enumerate(((92, 820, 0.15), (671, 829, 0.85), (92, 490, 0.15),
                                    (671, 490, 0.85))):
        put(c, "level_screen_leg%d.png" % (n + 1), x, y, (ax, 0.85), 0.9)
    put(c, "LS_WatchAd.png", 671 - 0.85 * 0.9 * 320 + 0.45 * 320 * 0.9 * 1.0, 490, scale=0.9)
    put(c, "level_back_btn.png", 384, 102)
    return c


def board():
    c = zoomed(0)
    put(c, "playarea_injury_complete_bg.png", 384, 512, scale=1.3)
    put(c, "NB_pad.png", 384, 512)
    for x in (151, 453):
        for y in (647, 589, 531):
            put(c, "NB_right.png", x, y)
    put(c, "NB_time.png", 225, 239, (0, 0.5), (0.083 * 6, 1))
    put(c, "playarea_injury_complete_close.png", 640, 756)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    shots = {"first_view": first_view(), "main": main_screen(), "level": level_screen(),
             "board": board()}
    for toe in range(5):
        shots["zoom_toe%d" % (toe + 1)] = zoomed(toe)
        shots["room2_toe%d" % (toe + 1)] = second_room(toe)
    for name, im in shots.items():
        im.convert("RGB").save(os.path.join(OUT, "preview_%s.png" % name))
    print("previews in %s" % OUT)


if __name__ == "__main__":
    main()

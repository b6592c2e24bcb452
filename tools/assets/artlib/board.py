"""Kit case, completion pad, bandage picker, cast designer, second-room extras and balloons."""

import math
import random

import cairo

from . import draw as D
from . import foot
from . import tools

P = D.PAL
W, H = 768, 1024

# The twelve tasks in the pad's row order (left column top to bottom, then the right column).
TASKS = ["Injection", "Water Spray", "Dryer", "Germs", "Pus Remover", "Cotton",
         "Ice", "Cream", "Finger Spray", "Bandage", "Plaster", "X-Ray"]
TICK_Y = [647, 589, 531, 476, 422, 364]
TICK_X = [151, 453]

# Ten bandage colours and the ten cast-paint bottles (the bottles match the brush colours).
BANDAGE_COLOURS = [P["orange"], P["pink"], P["sky"], P["lime"], P["yellow"], P["purple"],
                   P["red"], P["teal"], (0.98, 0.80, 0.62), P["blue"]]
BOTTLE_COLOURS = [(228, 32, 87), (56, 212, 21), (114, 57, 255), (0, 65, 223), (118, 18, 73),
                  (219, 41, 155), (27, 90, 57), (0, 169, 223), (179, 57, 255), (229, 29, 51)]


def suitcase(ctx, cx, cy, w, h, c=None):
    c = P["red"] if c is None else c
    handle = D.p_rrect(cx - w * 0.2, cy - h * 0.62, w * 0.4, h * 0.3, h * 0.12)
    D.outline(ctx, handle, D.darker(c, 0.5), h * 0.12)
    D.outline(ctx, handle, (0.95, 0.95, 0.98), h * 0.06)
    body = D.p_rrect(cx - w / 2, cy - h * 0.4, w, h * 0.85, h * 0.16)
    D.blob(ctx, body, c, lw=5)
    D.flat_fill(ctx, D.p_rrect(cx - w / 2, cy - h * 0.12, w, h * 0.08, 0), D.darker(c, 0.2), 0.6)
    D.cross(ctx, cx, cy + h * 0.05, h * 0.2, (1, 1, 1), line=D.darker(c, 0.45), lw=3)


def kit(out):
    # closed kit, centred where the kit button sits (114, 82)
    surf, ctx = D.canvas(150, 130)
    suitcase(ctx, 75, 70, 130, 100)
    out.png("setting_close.png", surf)
    # open kit: the lid stands up behind; the case body lies where the buttons come out from
    surf, ctx = D.canvas(200, 170)
    lid = D.p_blob([(14, 56), (30, 8), (150, 2), (170, 46)], True, 0.3)
    D.blob(ctx, lid, D.darker(P["red"], 0.1), lw=5)
    D.flat_fill(ctx, D.p_blob([(26, 50), (38, 18), (144, 14), (158, 44)], True, 0.3),
                (0.98, 0.85, 0.85))
    D.cross(ctx, 92, 32, 12, P["red"], lw=2)
    inside = D.p_rrect(10, 56, 140, 90, 18)
    D.blob(ctx, inside, (0.55, 0.12, 0.18), lw=5, line=(0.35, 0.05, 0.10), shade=False, gloss=False)
    out.png("setting_open.png", surf)
    # front wall of the open kit, drawn over the buttons so they come out of the case
    surf, ctx = D.canvas(140, 80)
    front = D.p_rrect(8, 10, 124, 64, 16)
    D.blob(ctx, front, P["red"], lw=5)
    D.flat_fill(ctx, D.p_rrect(8, 10, 124, 10, 5), D.lighter(P["red"], 0.4))
    D.cross(ctx, 70, 44, 16, (1, 1, 1), line=D.darker(P["red"], 0.45), lw=3)
    out.png("setting_open_dummy.png", surf)
    # the second kit button: the kit with a 'next' arrow
    surf, ctx = D.canvas(130, 130)
    D.round_button(ctx, 65, 65, 58, P["yellow"])
    suitcase(ctx, 58, 70, 70, 56)
    arr = D.p_blob([(84, 48), (112, 68), (84, 88), (84, 76), (70, 76), (70, 60), (84, 60)], True, 0.1)
    D.blob(ctx, arr, P["green"], lw=4, shade=False)
    out.png("Suitcase_Next btn.png", surf)


def pad(out):
    """The completion pad: a clipboard with the twelve tasks, a box beside each, and a bar."""
    w, h = 620, 700
    ox, oy = 384 - w / 2, 512 + h / 2  # design point (x, y) -> pixel (x - ox, oy - y)
    surf, ctx = D.canvas(w, h)
    board = D.p_rrect(6, 30, w - 12, h - 40, 40)
    D.blob(ctx, board, P["wood"], lw=7)
    paper = D.p_rrect(30, 70, w - 60, h - 100, 24)
    D.blob(ctx, paper, (1, 0.99, 0.95), lw=4, line=(0.75, 0.65, 0.55), shade=True, gloss=False)
    clip = D.p_rrect(w / 2 - 90, 10, 180, 60, 20)
    D.blob(ctx, clip, STEEL, lw=5)
    D.text(ctx, "Treatment", w / 2, 120, 44, P["blue"], (1, 1, 1), 8)
    D.text(ctx, "Treatment", w / 2, 120, 44, P["blue"])
    # Every label in one size, the size at which the longest fits its column, on one baseline per
    # row, and clear of the tick, which reaches past its box's right side.
    gap, widths = 42, (222, 162)
    size = 28
    for n, label in enumerate(TASKS):
        ext = D.text_path(ctx, label, size)
        size = min(size, size * widths[n // 6] / ext.width)
    for col in range(2):
        for row in range(6):
            n = col * 6 + row
            x, y = TICK_X[col] - ox, oy - TICK_Y[row]
            box = D.p_rrect(x - 22, y - 22, 44, 44, 10)
            D.flat_fill(ctx, box, (1, 1, 1))
            D.outline(ctx, box, (0.55, 0.62, 0.75), 4)
            ext = D.text_path(ctx, TASKS[n], size)
            ctx.new_path()
            ctx.move_to(x + gap - ext.x_bearing, y + size * 0.36)
            ctx.text_path(TASKS[n])
            D.set_rgba(ctx, (0.25, 0.22, 0.35))
            ctx.fill()
            if row < 5:
                ctx.new_path()
                ctx.move_to(x - 22, y + 29)
                ctx.line_to(x + 250 if col == 0 else x + 196, y + 29)
                D.set_rgba(ctx, (0.85, 0.80, 0.75))
                ctx.set_line_width(2)
                ctx.stroke()
    # bar track: the bar grows from (225, 239) to the right, 420 long when full
    bx, by = 225 - ox, oy - 239
    track = D.p_rrect(bx - 8, by - 24, 436, 48, 24)
    D.flat_fill(ctx, track, (0.92, 0.90, 0.88))
    D.outline(ctx, track, (0.55, 0.62, 0.75), 4)
    D.blob(ctx, D.p_star(bx - 50, by, 28, 13, 5, -math.pi / 2, 0.3), P["yellow"], lw=4, shade=False)
    # Not palette-reduced: the reduction rounds some opaque text pixels to alpha 254, and the paper
    # must stay wholly opaque to hide the room under the board.
    out.png("NB_pad.png", surf, quantize=False)

    surf, ctx = D.canvas(110, 120)
    b = D.p_rrect(12, 16, 86, 98, 16)
    D.blob(ctx, b, P["wood"], lw=5)
    D.flat_fill(ctx, D.p_rrect(22, 28, 66, 78, 10), (1, 1, 1))
    for k in range(3):
        y = 46 + k * 20
        D.outline(ctx, D.p_rrect(28, y - 6, 12, 12, 3), P["green"], 3)
        ctx.new_path()
        ctx.move_to(46, y)
        ctx.line_to(80, y)
        D.set_rgba(ctx, (0.6, 0.6, 0.7))
        ctx.set_line_width(4)
        ctx.stroke()
    D.blob(ctx, D.p_rrect(36, 6, 38, 20, 8), STEEL, lw=4, shade=False)
    out.png("NB_pad_button.png", surf)

    surf, ctx = D.canvas(60, 60)
    tick = [(8, 32), (24, 48), (54, 12)]
    ctx.new_path()
    ctx.move_to(*tick[0])
    for p in tick[1:]:
        ctx.line_to(*p)
    D.set_rgba(ctx, (1, 1, 1))
    ctx.set_line_width(16)
    ctx.stroke_preserve()
    D.set_rgba(ctx, P["green"])
    ctx.set_line_width(9)
    ctx.stroke()
    out.png("NB_right.png", surf)

    surf, ctx = D.canvas(420, 36)
    bar = D.p_rrect(2, 2, 416, 32, 16)
    g = cairo.LinearGradient(0, 0, 420, 0)
    for k, c in enumerate((P["red"], P["orange"], P["yellow"], P["lime"], P["green"])):
        g.add_color_stop_rgb(k / 4, *c)
    ctx.new_path()
    bar(ctx)
    ctx.set_source(g)
    ctx.fill()
    D.add_gloss(ctx, bar, 0.5)
    D.outline(ctx, bar, (0.3, 0.45, 0.25), 3, 0.7)
    out.png("NB_time.png", surf)

    surf, ctx = D.canvas(W, H)
    ctx.set_source_rgba(0.10, 0.05, 0.20, 0.55)
    ctx.paint()
    out.png("playarea_injury_complete_bg.png", surf, quantize=False)

    for name, c in (("playarea_injury_complete_close.png", P["red"]),
                    ("playarea_bandaid_close.png", P["red"])):
        surf, ctx = D.canvas(100, 100)
        D.round_button(ctx, 50, 50, 42, c)
        for a, b in (((34, 34), (66, 66)), ((66, 34), (34, 66))):
            ctx.new_path()
            ctx.move_to(*a)
            ctx.line_to(*b)
            D.set_rgba(ctx, (1, 1, 1))
            ctx.set_line_width(11)
            ctx.stroke()
        out.png(name, surf)


STEEL = tools.STEEL


def bandages(out):
    for k, c in enumerate(BANDAGE_COLOURS):
        surf, ctx = D.canvas(230, 100)
        ctx.translate(115, 50)
        tools.bandage(ctx, c, 210, 80)
        out.png("bandage_on_leg_%d.png" % (k + 1), surf)
        surf, ctx = D.canvas(116, 116)
        D.round_button(ctx, 58, 58, 52, (1, 1, 1))
        ctx.translate(58, 58)
        ctx.rotate(-math.radians(35))
        tools.bandage(ctx, c, 96, 38)
        out.png("bandaid_thumb_%d.png" % (k + 1), surf)
    surf, ctx = D.canvas(700, 520)
    plate = D.p_rrect(10, 10, 680, 490, 50)
    D.blob(ctx, plate, P["sky"], lw=8, line=D.darker(P["sky"], 0.5))
    D.flat_fill(ctx, D.p_rrect(34, 90, 632, 386, 34), (1, 1, 1), 0.55)
    # dark ink with a white rim, as the board's title: it reads on the pale blue plate
    D.text(ctx, "Pick a colour!", 350, 52, 42, P["navy"], (1, 1, 1), 9)
    for k in range(10):
        x = [130, 255, 380, 505, 630][k % 5] - 34
        y = 512 + 260 - (640 if k < 5 else 400)
        D.flat_fill(ctx, D.p_circle(x, y, 58), (1, 1, 1), 0.8)
    out.png("playarea_bandaid_plate.png", surf)


def designer(out):
    surf, ctx = D.canvas(W, H)
    g = cairo.LinearGradient(0, 0, 0, H)
    g.add_color_stop_rgb(0, 0.99, 0.90, 0.72)
    g.add_color_stop_rgb(1, 0.98, 0.78, 0.60)
    ctx.set_source(g)
    ctx.paint()
    rnd = random.Random(8)
    for _ in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        D.flat_fill(ctx, D.p_star(x, y, 12, 5, 5, rnd.uniform(0, 6), 0.3), (1, 1, 1), 0.3)
    # The paints' shelf holds both bottle rows (centred at y 775 and 650, 120 high); the easel
    # frame below it holds the cast (the tallest reaches from y 179 to 521), and the three
    # buttons rising from the bottom sit on its lower edge.
    D.blob(ctx, D.p_rrect(100, H - 844, 568, 264, 40), (1, 1, 1), lw=0, shade=False, gloss=False,
           alpha=0.35)
    frame = D.p_rrect(40, H - 566, 688, 400, 40)
    D.outline(ctx, frame, P["wood"], 24)
    D.outline(ctx, frame, D.darker(P["wood"], 0.4), 4)
    D.text(ctx, "Paint the cast!", 384, 100, 46, P["purple"], (1, 1, 1), 8)
    D.text(ctx, "Paint the cast!", 384, 100, 46, P["purple"])
    out.png("BG_Plaster_Board.png", surf)
    for k, c255 in enumerate(BOTTLE_COLOURS):
        c = D.rgb255(*c255)
        surf, ctx = D.canvas(96, 120)
        body = D.p_rrect(14, 34, 68, 80, 22)
        D.blob(ctx, body, c, lw=5)
        D.flat_fill(ctx, D.p_rrect(24, 56, 48, 30, 8), (1, 1, 1), 0.85)
        D.blob(ctx, D.p_heart(48, 72, 10), c, lw=2, shade=False, gloss=False)
        neck = D.p_rrect(34, 18, 28, 20, 6)
        D.blob(ctx, neck, D.lighter(c, 0.3), lw=4, line=D.darker(c, 0.45), shade=False)
        D.blob(ctx, D.p_rrect(30, 4, 36, 18, 8), (0.98, 0.98, 1.0), lw=4, line=(0.5, 0.5, 0.6),
               shade=False)
        out.png("Color%d_Bottle.png" % (k + 1), surf)
    for name, c, sym in (("BTN_Plaster_Eraser.png", P["pink"], "eraser"),
                         ("BTN_Plaster_Secer.png", P["orange"], "knife"),
                         ("BTN_Plaster_Right.png", P["green"], "tick")):
        surf, ctx = D.canvas(120, 120)
        D.round_button(ctx, 60, 60, 52, c)
        if sym == "tick":
            ctx.new_path()
            ctx.move_to(36, 62)
            ctx.line_to(54, 80)
            ctx.line_to(86, 42)
            D.set_rgba(ctx, (1, 1, 1))
            ctx.set_line_width(14)
            ctx.stroke()
        elif sym == "eraser":
            out_eraser(ctx, 60, 62, 1.0)
        else:
            ctx.save()
            ctx.translate(64, 72)
            ctx.scale(0.5, 0.5)
            tools.cast_knife(ctx, 0)
            ctx.restore()
        out.png(name, surf)
    for i in range(5):
        out.png("Plaster%s.png" % ("" if i == 0 else "_%d" % (i + 1)), foot.cast_picture(i))
        out.png("Thumb_Plaster%s.png" % ("" if i == 0 else "_%d" % (i + 1)),
                foot.cast_picture(i, thumb=True))


def out_eraser(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.6)
    ctx.scale(s, s)
    a = D.p_rrect(-34, -18, 40, 36, 8)
    b = D.p_rrect(0, -18, 34, 36, 8)
    D.blob(ctx, b, (0.96, 0.96, 1.0), lw=4, line=(0.35, 0.35, 0.5), shade=False)
    D.blob(ctx, a, P["pink"], lw=4, line=D.darker(P["pink"], 0.5), shade=False)
    ctx.restore()


def second_room(out):
    surf, ctx = D.canvas(130, 130)
    D.round_button(ctx, 65, 65, 58, P["purple"])
    # a brush and a little palette: 'go and paint'
    pal = D.p_blob([(28, 66), (44, 36), (84, 32), (104, 56), (92, 92), (60, 100), (48, 84), (32, 88)])
    D.blob(ctx, pal, (0.98, 0.90, 0.75), lw=4, line=(0.6, 0.45, 0.3), shade=False)
    for (x, y, c) in ((52, 50, P["red"]), (74, 46, P["yellow"]), (90, 64, P["blue"]),
                      (76, 84, P["green"])):
        D.flat_fill(ctx, D.p_circle(x, y, 8), c)
    ctx.save()
    ctx.translate(70, 70)
    ctx.rotate(0.7)
    D.blob(ctx, D.p_rrect(-5, -50, 10, 60, 4), P["wood"], lw=3, shade=False)
    D.blob(ctx, D.p_blob([(-7, -50), (7, -50), (0, -70)], True, 0.5), P["pink"], lw=3, shade=False)
    ctx.restore()
    out.png("gopaint_new.png", surf)

    # the hand that rises to start the balloon game: an open hand, palm up
    surf, ctx = D.canvas(210, 260)
    skin = (1.0, 0.82, 0.68)
    palm = D.p_rrect(50, 110, 110, 110, 44)
    fingers = [D.p_capsule(60 + k * 28, 120, 56 + k * 30, 40 - (k in (1, 2)) * 16, 14) for k in range(4)]
    thumb = D.p_capsule(60, 170, 20, 120, 15)
    sleeve = D.p_rrect(40, 205, 130, 60, 14)
    parts = [palm, thumb] + fingers
    D.union_outline(ctx, parts, [lambda c, p: D.grad_fill(c, p, skin)] * len(parts),
                    D.darker(skin, 0.45), 4.5)
    D.blob(ctx, sleeve, P["blue"], lw=5)
    D.flat_fill(ctx, D.p_ellipse(105, 160, 30, 20), (1, 0.6, 0.6), 0.25)
    D.sparkle(ctx, 180, 40, 14, P["yellow"])
    D.sparkle(ctx, 24, 60, 10, P["yellow"])
    out.png("playarea_giveme_hand.png", surf)

    # balloons: orange, sky blue, blue and pink, as the game's prompts name them
    cols = [(1.0, 0.58, 0.12), (0.45, 0.80, 1.0), (0.16, 0.34, 0.90), (1.0, 0.50, 0.75)]
    for k, c in enumerate(cols):
        surf, ctx = D.canvas(130, 200)
        ctx.new_path()
        ctx.move_to(65, 138)
        ctx.curve_to(50, 160, 80, 175, 62, 198)
        D.set_rgba(ctx, (0.45, 0.45, 0.5))
        ctx.set_line_width(3)
        ctx.stroke()
        b = D.p_blob([(65, 6), (108, 30), (118, 72), (98, 116), (65, 134), (32, 116), (12, 72),
                      (22, 30)])
        D.blob(ctx, b, c, lw=5, style="radial")
        D.flat_fill(ctx, D.p_ellipse(44, 44, 12, 22, 0.4), (1, 1, 1), 0.65)
        D.blob(ctx, D.p_poly([(58, 142), (72, 142), (65, 130)]), D.darker(c, 0.15), lw=3,
               shade=False, gloss=False)
        out.png("bath_view_flying_bbl_%d.png" % (k + 1), surf)

    # the balloon game's prompt banner (612 x 84 with its shadow): the game writes the asked colour
    # on it in purple and stands that balloon's picture in the round room at its left end
    surf, ctx = D.canvas(612, 84)
    band = D.p_rrect(4, 4, 604, 72, 36)
    D.blob(ctx, band, P["cream"], lw=5, line=P["purple"], gloss=False)
    D.flat_fill(ctx, D.p_circle(42, 40, 30), (1, 1, 1), 0.9)
    D.outline(ctx, D.p_circle(42, 40, 30), D.lighter(P["purple"], 0.45), 3)
    out.png("balloon_prompt.png", surf)


def build(out):
    kit(out)
    pad(out)
    bandages(out)
    designer(out)
    second_room(out)

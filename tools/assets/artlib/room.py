"""The treatment room: background, first view, everything that sits on the toe, the x-ray."""

import math
import random

import cairo

from . import draw as D
from . import foot

P = D.PAL
W, H = 768, 1024

# How far each toe's x-ray picture is shifted so that, placed as the room places it, it lies
# exactly over the zoomed toe (picture pixel = leg-layer point + shift).
XRAY_SHIFT = {0: (18, -9), 1: (-2, 3), 2: (5, 2), 3: (6, -1), 4: (5, 1)}
# Where the room shows each toe's x-ray (place, anchor, scale) and the viewer's window over it
# (centre; the window is 356 x 496 and pulses to 1.1 times its height).
XRAY_PLACEMENT = {0: ((384, 512), (0.67, 0.65), 1.3, (474, 405)), 1: ((448, 223), (0.55, 0.55), 1.7, (412, 309)),
                  2: ((648, 405), (0.55, 0.55), 1.9, (409, 436)), 3: ((596, 261), (0.4, 0.4), 1.9, (387, 433)),
                  4: ((671, 255), (0.3, 0.3), 1.9, (429, 452))}


def xray_crack_down(i):
    """How far down the toe (leg-layer points) the crack moves from next to the nail, so that its
    red ring lies inside the viewer's window with room to spare as the window pulses."""
    place, anchor, k, viewer = XRAY_PLACEMENT[i]
    t = foot.Toe(i)
    tip = t.at(t.r0 * 0.55, 0, t.ct)
    total = math.hypot(tip[0] - t.base[0], tip[1] - t.base[1])
    mid = t.at(-0.1 * total, 0, tip)
    # the crack's height on the screen: place + k * (layer point + shift - anchor * picture size)
    y = place[1] + k * (mid[1] + XRAY_SHIFT[i][1] - anchor[1] * 1024)
    top = viewer[1] + 0.9 * 248 - k * t.r0 * foot.XRAY_RING - 8  # highest the ring's centre may be
    if y <= top:
        return 0.0
    return (y - top) / (k * t.u[1])  # along the toe, which leans a little, mostly down


def playarea_bg(out):
    surf, ctx = D.canvas(W, H)
    g = cairo.LinearGradient(0, 0, 0, H)
    g.add_color_stop_rgb(0, 0.78, 0.93, 0.98)
    g.add_color_stop_rgb(1, 0.66, 0.86, 0.93)
    ctx.set_source(g)
    ctx.paint()
    # soft bathroom tiles
    t = 96
    for y in range(0, H, t):
        for x in range(0, W, t):
            p = D.p_rrect(x + 4, y + 4, t - 8, t - 8, 16)
            D.flat_fill(ctx, p, (1, 1, 1), 0.22 if (x // t + y // t) % 2 else 0.12)
    rnd = random.Random(2)
    for _ in range(14):
        x, y = rnd.uniform(20, W - 20), rnd.uniform(20, H - 20)
        r = rnd.uniform(10, 26)
        p = D.p_circle(x, y, r)
        D.flat_fill(ctx, p, (1, 1, 1), 0.25)
        D.outline(ctx, p, (1, 1, 1), 3, 0.55)
        D.flat_fill(ctx, D.p_circle(x - r * 0.35, y - r * 0.35, r * 0.22), (1, 1, 1), 0.7)
    # a fluffy bath mat under the foot
    mat = D.p_rrect(40, 230, 690, 720, 120)
    D.shadow(ctx, mat, 0, 8, 0.18, 8)
    D.grad_fill(ctx, mat, (1.0, 0.86, 0.62))
    ctx.save()
    mat(ctx)
    ctx.clip()
    for k in range(-10, 20):
        ctx.new_path()
        ctx.move_to(k * 48, 230)
        ctx.line_to(k * 48 + 300, 950)
        D.set_rgba(ctx, (1, 1, 1), 0.18)
        ctx.set_line_width(14)
        ctx.stroke()
    ctx.restore()
    D.outline(ctx, mat, (0.92, 0.62, 0.30), 6)
    ctx.set_dash([14, 10])
    D.outline(ctx, D.p_rrect(60, 250, 650, 680, 104), (1, 1, 1), 4, 0.7)
    ctx.set_dash([])
    # the kit's shelf along the bottom
    shelf = D.p_rrect(-20, 900, W + 40, 160, 40)
    D.grad_fill(ctx, shelf, (0.45, 0.74, 0.86))
    D.outline(ctx, shelf, (0.25, 0.50, 0.65), 6)
    out.png("playarea_bg.png", surf)


def first_view(out):
    # shower head: the head at the bottom facing down, the hose going up; anchor (0.5, 0.2)
    surf, ctx = D.canvas(190, 300)
    ctx.new_path()
    ctx.move_to(95, 200)
    ctx.curve_to(95, 120, 140, 80, 120, 0)
    D.set_rgba(ctx, (0.45, 0.5, 0.6))
    ctx.set_line_width(18)
    ctx.stroke_preserve()
    D.set_rgba(ctx, (0.80, 0.85, 0.92))
    ctx.set_line_width(11)
    ctx.stroke()
    handle = D.p_rrect(76, 150, 38, 80, 16)
    D.blob(ctx, handle, P["sky"], lw=5)
    head = D.p_blob([(30, 232), (160, 232), (172, 262), (150, 290), (40, 290), (18, 262)], True, 0.5)
    D.blob(ctx, head, (0.85, 0.90, 0.97), lw=5, line=(0.35, 0.45, 0.60))
    for k in range(7):
        D.flat_fill(ctx, D.p_circle(48 + k * 16, 278, 3.5), (0.35, 0.55, 0.85))
    D.flat_fill(ctx, D.p_rrect(30, 226, 130, 14, 7), P["sky"])
    out.png("view1_shower.png", surf)

    # pointing hand (points up-left at the shower)
    surf, ctx = D.canvas(130, 130)
    ctx.translate(65, 65)
    ctx.rotate(-math.radians(35))
    skin = (1.0, 0.82, 0.68)
    fist = D.p_rrect(-30, -6, 60, 56, 22)
    finger = D.p_capsule(-12, 0, -12, -52, 11)
    D.union_outline(ctx, [fist, finger], [lambda c, p: D.grad_fill(c, p, skin)] * 2,
                    D.darker(skin, 0.45), 4)
    for k in range(3):
        ctx.new_path()
        ctx.move_to(-2 + k * 12, 8)
        ctx.line_to(-2 + k * 12, 26)
        D.set_rgba(ctx, D.darker(skin, 0.45), 0.6)
        ctx.set_line_width(3)
        ctx.stroke()
    cuff = D.p_rrect(-34, 40, 68, 22, 8)
    D.blob(ctx, cuff, P["blue"], lw=4, shade=False)
    out.png("playarea_hand.png", surf)

    # towel
    surf, ctx = D.canvas(220, 170)
    t = D.p_blob([(20, 40), (120, 18), (200, 36), (206, 120), (110, 150), (14, 130)], True, 0.6)
    D.blob(ctx, t, P["pink"], lw=5)
    ctx.save()
    t(ctx)
    ctx.clip()
    for y in (52, 116):
        ctx.new_path()
        ctx.move_to(0, y)
        ctx.curve_to(70, y - 18, 140, y + 10, 220, y - 8)
        D.set_rgba(ctx, (1, 1, 1), 0.85)
        ctx.set_line_width(10)
        ctx.stroke()
    ctx.restore()
    for x in range(30, 200, 20):
        D.flat_fill(ctx, D.p_circle(x, 145 - (x - 110) ** 2 / 1000.0, 4), (1, 1, 1), 0.6)
    out.png("view1_towel.png", surf)

    # one water drop
    surf, ctx = D.canvas(34, 46)
    d = D.p_drop(17, 30, 12)
    D.flat_fill(ctx, d, (0.55, 0.80, 1.0), 0.85)
    D.outline(ctx, d, (0.25, 0.50, 0.85), 2.5)
    D.flat_fill(ctx, D.p_ellipse(12, 28, 3, 5), (1, 1, 1), 0.9)
    out.png("view1_water_drop.png", surf)

    out.png("view1_leg_clay.png", foot.clay_picture())

    # the zoom button: a big magnifier
    surf, ctx = D.canvas(140, 140)
    D.round_button(ctx, 70, 70, 62, P["orange"])
    D.outline(ctx, D.p_circle(62, 62, 26), (1, 1, 1), 9)
    D.flat_fill(ctx, D.p_circle(62, 62, 22), P["sky"], 0.7)
    ctx.new_path()
    ctx.move_to(82, 82)
    ctx.line_to(104, 104)
    D.set_rgba(ctx, (1, 1, 1))
    ctx.set_line_width(14)
    ctx.stroke()
    D.text(ctx, "+", 62, 62, 34, (1, 1, 1))
    out.png("first_to_zoom_view.png", surf)

    # marks: tiny, only seen where the game pulses one as a target
    surf, ctx = D.canvas(10, 10)
    D.flat_fill(ctx, D.p_circle(5, 5, 4.6), P["red"], 0.85)
    D.flat_fill(ctx, D.p_circle(5, 5, 2.2), (1, 1, 1), 0.9)
    out.png("playarea_indicate.png", surf, quantize=False)


def toe_props(out):
    for i in range(5):
        out.png("nail_%d.png" % (i + 1), foot.nail_picture(i))
        out.png("broken_nail_%d.png" % (i + 1), foot.broken_nail_picture(i))
        out.png("injury_%d.png" % (i + 1), foot.injury_picture(i))
        out.png("injury_%d_1.png" % (i + 1), foot.injury_picture(i, True))
        out.png("dust_%d.png" % (i + 1), foot.dust_picture(i))
        out.png("pus_%d.png" % (i + 1), foot.pus_picture(i))
        sh = XRAY_SHIFT[i]
        out.png("finger%d_xray.png" % (i + 1), foot.xray_picture(i, False, sh, xray_crack_down(i)))
    out.png("pus_1_1.png", foot.pus_picture(0, True))
    out.png("common_xray.png", foot.xray_picture(None, True, (0, 0)))

    rnd = random.Random(21)
    # clotting ring: a soft bruise with a darker rim, filled so that it reads as a bruise both
    # under the wound at a toe's base and where the second room puts it on the foot
    surf, ctx = D.canvas(180, 110)
    ctx.save()
    ctx.translate(90, 55)
    ctx.scale(1.0, 40.0 / 78.0)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 78)
    g.add_color_stop_rgba(0.0, 0.62, 0.30, 0.62, 0.42)
    g.add_color_stop_rgba(0.6, 0.70, 0.30, 0.55, 0.36)
    g.add_color_stop_rgba(0.9, 0.75, 0.28, 0.42, 0.30)
    g.add_color_stop_rgba(1.0, 0.75, 0.28, 0.42, 0.0)
    ctx.set_source(g)
    ctx.arc(0, 0, 78, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    for (x, y, rx, ry) in ((64, 48, 22, 13), (112, 62, 26, 14), (88, 40, 16, 9)):
        D.flat_fill(ctx, D.p_ellipse(x, y, rx, ry), (0.55, 0.22, 0.50), 0.18)
    D.outline(ctx, D.p_ellipse(90, 55, 74, 37), (0.80, 0.30, 0.45), 4, 0.35)
    out.png("cloting_ring.png", surf)

    # the cut below the nail: at the room's scale (0.6) about half the little toe's width (86 points),
    # so it lies on the toe's base clear of the other props
    def scrape(white):
        surf, ctx = D.canvas(72, 56)
        p = foot._wobbly(36, 28, 30, 22, random.Random(3), 14, 0.12)
        if white:
            D.blob(ctx, p, (0.97, 0.98, 1.0), lw=4, line=(0.62, 0.72, 0.88), shade=False)
            for k in range(3):
                D.sparkle(ctx, 18 + k * 18, 22 + (k % 2) * 12, 7, P["sky"])
        else:
            D.flat_fill(ctx, p, (0.95, 0.35, 0.38), 0.9)
            D.outline(ctx, p, (0.70, 0.12, 0.18), 4)
            q = foot._wobbly(36, 29, 19, 13, random.Random(4), 10, 0.2)
            D.radial_fill(ctx, q, (0.80, 0.08, 0.15), 0.5, 0.4, 0.2, 0.3)
            for _ in range(5):
                D.flat_fill(ctx, D.p_circle(rnd.uniform(16, 56), rnd.uniform(14, 42),
                                            rnd.uniform(1.5, 3)), (0.5, 0.05, 0.1), 0.9)
        return surf

    out.png("red_injury.png", scrape(False))
    out.png("white_injury.png", scrape(True))

    surf, ctx = D.canvas(140, 110)
    sw = D.p_blob([(14, 70), (30, 28), (70, 12), (112, 24), (128, 66), (100, 98), (40, 98)])
    g = cairo.RadialGradient(70, 56, 4, 70, 56, 70)
    g.add_color_stop_rgba(0, 1.0, 0.35, 0.40, 0.80)
    g.add_color_stop_rgba(0.6, 1.0, 0.50, 0.50, 0.55)
    g.add_color_stop_rgba(1, 1.0, 0.60, 0.60, 0.0)
    ctx.new_path()
    sw(ctx)
    ctx.set_source(g)
    ctx.fill()
    D.outline(ctx, sw, (0.85, 0.30, 0.35), 3, 0.5)
    D.flat_fill(ctx, D.p_ellipse(52, 40, 22, 10, -0.3), (1, 1, 1), 0.45)
    out.png("swelling.png", surf)

    # pain mark: zigzag rays from the lower left corner (anchor 0.2, 0), small enough to pulse on the
    # little toe's tip beside its nail
    surf, ctx = D.canvas(40, 40)
    for k, a in enumerate((-75, -45, -15)):
        ar = math.radians(a)
        ctx.new_path()
        x0, y0 = 8 + 6 * math.cos(ar), 39 + 6 * math.sin(ar)
        ctx.move_to(x0, y0)
        for j in range(1, 5):
            d = 6 + j * 7
            off = 3.5 if j % 2 else -3.5
            ctx.line_to(8 + d * math.cos(ar) - off * math.sin(ar),
                        39 + d * math.sin(ar) + off * math.cos(ar))
        D.set_rgba(ctx, (1, 1, 1))
        ctx.set_line_width(6.5)
        ctx.stroke_preserve()
        D.set_rgba(ctx, (0.95, 0.15, 0.25))
        ctx.set_line_width(3.2)
        ctx.stroke()
    out.png("painimage.png", surf)

    surf, ctx = D.canvas(36, 48)
    d = D.p_drop(18, 31, 12)
    D.blob(ctx, d, (0.85, 0.08, 0.15), lw=2.5, line=(0.5, 0.02, 0.08), shade=False)
    D.flat_fill(ctx, D.p_ellipse(13, 30, 3, 5), (1, 1, 1), 0.8)
    out.png("blood.png", surf)

    germ_colours = [P["lime"], P["purple"], P["orange"], P["pink"], P["teal"], P["yellow"]]
    for k in range(6):
        surf, ctx = D.canvas(80, 80)
        c = germ_colours[k]
        spikes = 7 + k % 3
        pts = []
        for j in range(spikes * 2):
            a = j * math.pi / spikes
            r = 30 if j % 2 == 0 else 23
            pts.append((40 + r * math.cos(a), 40 + r * math.sin(a)))
        body = D.p_blob(pts, True, 0.8)
        D.blob(ctx, body, c, lw=4)
        D.face(ctx, 40, 42, 20, ["grin", "happy", "open", "grin", "happy", "open"][k])
        # little horns so they read as mischievous germs
        for sx in (-1, 1):
            D.flat_fill(ctx, D.p_poly([(40 + sx * 10, 16), (40 + sx * 18, 4), (40 + sx * 20, 18)]),
                        D.darker(c, 0.3))
        out.png("gume_%d.png" % (k + 1), surf)

    for k in range(5):
        surf, ctx = D.canvas(110, 110)
        t = (k + 1) / 5.0
        n = 8
        for j in range(n):
            a = j * 2 * math.pi / n + k * 0.3
            r = 12 + 38 * t
            x, y = 55 + r * math.cos(a), 55 + r * math.sin(a)
            D.flat_fill(ctx, D.p_circle(x, y, 10 * (1.1 - t) + 3), (1, 1, 1), 1.0 - 0.6 * t)
            D.outline(ctx, D.p_circle(x, y, 10 * (1.1 - t) + 3), (0.2, 0.5, 0.1), 2.5, 1 - 0.6 * t)
        if k < 3:
            D.blob(ctx, D.p_star(55, 55, 30 - 6 * k, 14 - 3 * k, 8, k * 0.2, 0.3), (1, 1, 1), lw=3,
                   line=(0.3, 0.5, 0.2), shade=False)
        D.outline(ctx, D.p_circle(55, 55, 20 + 30 * t), (1, 1, 1), 6 * (1 - t) + 1, 0.9 - 0.6 * t)
        out.png("germs_blast_%d.png" % (k + 1), surf)

    for k in range(2):
        surf, ctx = D.canvas(80, 100)
        c = (0.30, 0.55, 0.98)
        body = D.p_blob([(40, 10), (64, 24), (72, 60), (62, 92), (18, 92), (8, 60), (16, 24)])
        D.blob(ctx, body, c, lw=4.5)
        for x in (18, 62):
            D.flat_fill(ctx, D.p_ellipse(x, 96, 12, 5), D.darker(c, 0.3))
        for x, y in ((24, 12), (56, 12)):
            ctx.new_path()
            ctx.move_to(x, y + 12)
            ctx.line_to(x + (x - 40) * 0.4, y - 4)
            D.set_rgba(ctx, D.darker(c, 0.4))
            ctx.set_line_width(4)
            ctx.stroke()
            D.flat_fill(ctx, D.p_circle(x + (x - 40) * 0.4, y - 4, 5), P["yellow"])
        D.face(ctx, 40, 52, 24, "grin" if k == 0 else "open", blink=(k == 1))
        out.png("new_blue_germ_%d.png" % (k + 1), surf)

    # splinter (anchor at its bottom, where it enters the skin) and the skin bulge around it,
    # short enough that three stand side by side on the smallest toe, stretched as they are pulled
    surf, ctx = D.canvas(14, 32)
    sp = D.p_poly([(4.5, 31), (9.5, 31), (11.5, 11), (7, 1), (2.5, 11)])
    D.blob(ctx, sp, P["wood"], lw=2, line=(0.45, 0.28, 0.12), shade=False)
    ctx.new_path()
    ctx.move_to(5.5, 14)
    ctx.line_to(8.5, 19)
    D.set_rgba(ctx, (0.55, 0.35, 0.18), 0.8)
    ctx.set_line_width(1.5)
    ctx.stroke()
    out.png("playarea_fork.png", surf)
    surf, ctx = D.canvas(40, 22)
    bump = D.p_blob([(1, 21), (8, 10), (20, 3), (32, 10), (39, 21)], True, 0.6)
    D.flat_fill(ctx, bump, (1.0, 0.55, 0.55), 0.55)
    D.outline(ctx, bump, (0.85, 0.35, 0.40), 2, 0.7)
    D.flat_fill(ctx, D.p_ellipse(15, 10, 5, 2), (1, 1, 1), 0.5)
    out.png("playarea_fork_skin.png", surf)

    # the dust plate that takes pulled germs and splinters away
    surf, ctx = D.canvas(170, 90)
    dish = D.p_blob([(8, 30), (162, 30), (146, 76), (24, 76)], True, 0.3)
    D.blob(ctx, dish, P["sky"], lw=5)
    D.flat_fill(ctx, D.p_ellipse(85, 32, 77, 14), D.lighter(P["sky"], 0.45))
    D.outline(ctx, D.p_ellipse(85, 32, 77, 14), D.darker(P["sky"], 0.45), 4)
    D.cross(ctx, 85, 56, 10, P["red"], lw=2)
    out.png("dust_plate.png", surf)

    # wet skin after the spray: a glossy sheet of water with drops, seen over the zoomed toe
    surf, ctx = D.canvas(280, 320)
    sheet = D.p_blob([(40, 80), (140, 20), (240, 80), (260, 200), (140, 300), (20, 200)])
    D.flat_fill(ctx, sheet, (0.55, 0.82, 1.0), 0.35)
    D.outline(ctx, sheet, (0.35, 0.65, 0.95), 4, 0.5)
    for _ in range(22):
        x, y = rnd.uniform(50, 230), rnd.uniform(60, 270)
        r = rnd.uniform(5, 11)
        d = D.p_drop(x, y, r)
        D.flat_fill(ctx, d, (0.70, 0.88, 1.0), 0.85)
        D.outline(ctx, d, (0.30, 0.55, 0.90), 2)
        D.flat_fill(ctx, D.p_circle(x - r * 0.3, y - r * 0.2, r * 0.25), (1, 1, 1), 0.9)
    out.png("water_after_spray.png", surf)


def xray_screen(out):
    """The x-ray viewer: one picture is the window's shape, the other the frame around it."""
    w, h, b = 400, 540, 22
    win = D.p_rrect(b, b, w - 2 * b, h - 2 * b, 30)
    surf, ctx = D.canvas(w, h)
    D.flat_fill(ctx, win, (0.2, 0.3, 0.5))
    out.png("xray_v2.png", surf, quantize=False)
    surf, ctx = D.canvas(w, h)
    frame = D.p_rrect(2, 2, w - 4, h - 4, 44)
    ctx.save()
    frame(ctx)
    win(ctx)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.clip()
    D.grad_fill(ctx, frame, (0.62, 0.70, 0.82))
    ctx.restore()
    D.outline(ctx, frame, (0.28, 0.34, 0.46), 4)
    D.outline(ctx, win, (0.28, 0.34, 0.46), 4)
    for k, c in enumerate((P["red"], P["yellow"], P["lime"])):
        D.flat_fill(ctx, D.p_circle(w / 2 - 30 + k * 30, h - b / 2, 6), c)
    for x, y in ((b + 20, b + 20), (w - b - 20, b + 20)):
        D.sparkle(ctx, x, y, 10, (1, 1, 1), 0.7)
    out.png("xray_v2_copy.png", surf)


def build(out):
    playarea_bg(out)
    first_view(out)
    toe_props(out)
    xray_screen(out)
    for n in range(1, 5):
        out.png("leg_%d.png" % n, foot.leg_picture(n))

"""The patients' feet: one shared toe geometry, four patients, and everything that sits on a toe.

Geometry is written in the game's design coordinates of the leg layer (origin bottom left, y up).
The leg picture is centred at (379, 410) on that layer, so a picture pixel maps to a layer point
through a Frame. The five nails sit exactly on the game's nail places; every toe prop picture is
drawn around the same toe description, so a prop placed on its toe's nail point fits that toe.
"""

import math
import random

import cairo

from . import draw as D

NAILS = [(558, 729), (391, 739), (267, 645), (151, 547), (69, 454)]
# Tilt of each toe (degrees, negative: the tip leans to the left, towards the little toe).
TILT = [-7, -5, -9, -17, -22]
RADIUS = [80, 56, 52, 48, 43]  # half width of each toe
LENGTH = [190, 170, 140, 110, 90]  # from the toe's tip circle back to where it joins the foot

LEG_POS = (379, 410)
LEG_SIZE = (740, 840)


class Frame:
    """Maps design points (y up) to picture pixels (y down), with an optional scale."""

    def __init__(self, ox, oy, k=1.0):
        self.ox, self.oy, self.k = ox, oy, k

    def __call__(self, x, y):
        return ((x - self.ox) * self.k, (self.oy - y) * self.k)

    def s(self, v):
        return v * self.k


def leg_frame(k=1.0):
    w, h = LEG_SIZE
    return Frame(LEG_POS[0] - w / 2, LEG_POS[1] + h / 2, k)


class Toe:
    def __init__(self, i, f=1.0):
        self.i = i
        self.n = NAILS[i]
        self.tilt = TILT[i]
        a = math.radians(self.tilt)
        self.u = (math.sin(a), math.cos(a))  # along the toe, towards the tip (design, y up)
        self.w = (self.u[1], -self.u[0])  # across the toe, towards the big toe side
        self.r0 = RADIUS[i]
        self.r = RADIUS[i] * f
        self.ct = self.at(-0.22 * self.r0, 0)  # centre of the tip circle
        self.base = (self.ct[0] - LENGTH[i] * self.u[0], self.ct[1] - LENGTH[i] * self.u[1])

    def at(self, along, across, origin=None):
        o = self.n if origin is None else origin
        return (o[0] + along * self.u[0] + across * self.w[0],
                o[1] + along * self.u[1] + across * self.w[1])

    def angle_px(self):
        """Rotation to apply in picture space (cairo, y down) so that 'up' follows the toe."""
        return math.radians(self.tilt)


def toes(f=1.0):
    return [Toe(i, f) for i in range(5)]


# ---------------------------------------------------------------- patients

PATIENTS = {
    1: dict(skin=(1.00, 0.80, 0.66), f=1.00, wide=0, cloth="jeans"),
    2: dict(skin=(0.86, 0.62, 0.42), f=0.95, wide=-8, cloth="pyjama"),
    3: dict(skin=(0.55, 0.35, 0.23), f=1.07, wide=14, cloth="shorts"),
    4: dict(skin=(1.00, 0.86, 0.80), f=0.91, wide=-16, cloth="dots"),
}


def body_points(wide=0):
    """Outline of the foot body and the shin, clockwise from the big toe's outer base."""
    m, l = wide, -wide  # medial side moves right, lateral side left when wider
    pts = [
        (628 + m, 668), (660 + m, 610), (680 + m, 520), (670 + m, 420), (630 + m, 315),
        (580 + m, 215), (552 + m, 150), (556 + m, 118), (534 + m, 70), (526 + m, 10),
        (526 + m, -40), (236 + l, -40), (238 + l, 10), (228 + l, 90), (192 + l, 172),
        (132 + l, 240), (76 + l, 300), (40, 360), (46, 410), (112, 452), (160, 500), (213, 532),
        (270, 580), (335, 612), (400, 640), (478, 662), (560, 668),
    ]
    return pts


def foot_paths(fr, f=1.0, wide=0):
    """(body path, [toe paths]) in picture space for a Frame."""
    body = D.p_blob([fr(*p) for p in body_points(wide)], True, 1.0)
    tps = []
    for t in toes(f):
        tip = fr(*t.ct)
        base = fr(*t.base)
        tps.append(D.p_capsule(base[0], base[1], tip[0], tip[1], fr.s(t.r * 0.97), fr.s(t.r)))
    return body, tps


def draw_nail(ctx, fr, t, broken=False):
    """A toe nail centred on the toe's nail point, turned along the toe."""
    cx, cy = fr(*t.n)
    w = fr.s(t.r0 * 1.08)
    h = fr.s(t.r0 * 1.12)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(t.angle_px())
    shape = D.p_blob([(0, -h * 0.55), (w * 0.42, -h * 0.42), (w * 0.5, 0), (w * 0.44, h * 0.40),
                      (0, h * 0.47), (-w * 0.44, h * 0.40), (-w * 0.5, 0), (-w * 0.42, -h * 0.42)])
    lw = max(1.5, fr.s(3.2))
    if not broken:
        D.grad_fill(ctx, shape, (1.0, 0.90, 0.88), top=(1.0, 0.97, 0.96), bottom=(0.98, 0.80, 0.80))
        ctx.save()
        shape(ctx)
        ctx.clip()
        D.flat_fill(ctx, D.p_ellipse(0, h * 0.42, w * 0.34, h * 0.2), (1, 1, 1), 0.55)
        D.flat_fill(ctx, D.p_ellipse(-w * 0.16, -h * 0.12, w * 0.09, h * 0.28, 0.15), (1, 1, 1), 0.6)
        ctx.restore()
        D.outline(ctx, shape, (0.80, 0.52, 0.52), lw)
    else:
        D.grad_fill(ctx, shape, (0.93, 0.74, 0.78), top=(0.98, 0.86, 0.88), bottom=(0.80, 0.55, 0.62))
        ctx.save()
        shape(ctx)
        ctx.clip()
        # a bruised, chipped corner and a zigzag crack
        D.flat_fill(ctx, D.p_blob([(w * 0.1, -h * 0.6), (w * 0.6, -h * 0.6), (w * 0.6, h * 0.05),
                                   (w * 0.3, -h * 0.12), (w * 0.18, -h * 0.35)]), (0.62, 0.20, 0.32))
        D.flat_fill(ctx, D.p_ellipse(-w * 0.1, h * 0.1, w * 0.3, h * 0.22), (0.55, 0.35, 0.70), 0.35)
        ctx.restore()
        D.outline(ctx, shape, (0.62, 0.30, 0.38), lw)
        ctx.new_path()
        ctx.move_to(-w * 0.35, -h * 0.38)
        for k, (px, py) in enumerate([(-w * 0.18, -h * 0.12), (-w * 0.3, h * 0.05),
                                       (-w * 0.05, h * 0.22), (-w * 0.15, h * 0.38)]):
            ctx.line_to(px, py)
        D.set_rgba(ctx, (0.45, 0.12, 0.20))
        ctx.set_line_width(max(1.5, fr.s(3.0)))
        ctx.stroke()
    ctx.restore()


def draw_foot(ctx, fr, skin, f=1.0, wide=0, nails=True, drop_shadow=True):
    line = D.darker(skin, 0.42)
    body, tps = foot_paths(fr, f, wide)
    lw = fr.s(4.5)
    allp = D.p_union(body, *tps)
    if drop_shadow:
        D.shadow(ctx, allp, fr.s(6), fr.s(10), 0.25, fr.s(12))
    for p in [body] + tps:
        D.outline(ctx, p, line, lw * 2)
    # body and toes share one gradient, light at the toes and a touch deeper towards the ankle
    x0, y0 = fr(0, 780)
    x1, y1 = fr(0, 0)
    g = cairo.LinearGradient(0, y0, 0, y1)
    for stop, c in ((0, D.lighter(skin, 0.16)), (0.6, skin), (1, D.darker(skin, 0.10))):
        g.add_color_stop_rgb(stop, *c)
    for p in [body] + tps:
        ctx.new_path()
        p(ctx)
        ctx.set_source(g)
        ctx.fill()
    # side shading of the shin and foot, so it reads round
    ctx.save()
    body(ctx)
    ctx.clip()
    gx0, _ = fr(200, 0)
    gx1, _ = fr(560, 0)
    g2 = cairo.LinearGradient(gx0, 0, gx1, 0)
    dk = D.darker(skin, 0.25)
    g2.add_color_stop_rgba(0, dk[0], dk[1], dk[2], 0.35)
    g2.add_color_stop_rgba(0.35, 1, 1, 1, 0.0)
    g2.add_color_stop_rgba(0.55, 1, 1, 1, 0.12)
    g2.add_color_stop_rgba(1, dk[0], dk[1], dk[2], 0.30)
    _, ya = fr(0, 560)
    _, yb = fr(0, 400)
    fade = cairo.LinearGradient(0, ya, 0, yb)
    fade.add_color_stop_rgba(0, 0, 0, 0, 0)
    fade.add_color_stop_rgba(1, 0, 0, 0, 1)
    ctx.set_source(g2)
    ctx.mask(fade)
    # ankle bone bump
    ax, ay = fr(530 + wide, 140)
    D.flat_fill(ctx, D.p_ellipse(ax, ay, fr.s(22), fr.s(30)), D.lighter(skin, 0.25), 0.35)
    ctx.restore()
    ts = toes(f)
    # creases where the toes meet each other and the knuckle lines
    for t, p in zip(ts, tps):
        cx, cy = fr(*t.ct)
        ctx.save()
        D.p_circle(cx, cy, fr.s(t.r * 1.45))(ctx)
        ctx.clip()
        D.outline(ctx, p, line, fr.s(3.0), 0.45)
        ctx.restore()
        k = t.at(-0.55 * t.r0 - 0.55 * t.r, 0)
        kx, ky = fr(*k)
        ctx.save()
        ctx.translate(kx, ky)
        ctx.rotate(t.angle_px())
        for dy in (0, fr.s(9)):
            ctx.new_path()
            ctx.move_to(-fr.s(t.r * 0.35), dy)
            ctx.curve_to(-fr.s(t.r * 0.12), dy + fr.s(5), fr.s(t.r * 0.12), dy + fr.s(5),
                         fr.s(t.r * 0.35), dy)
            D.set_rgba(ctx, line, 0.30)
            ctx.set_line_width(fr.s(2.5))
            ctx.stroke()
        ctx.restore()
        bx, by = fr(*t.at(0.1 * t.r, 0, t.ct))
        D.flat_fill(ctx, D.p_ellipse(bx, by, fr.s(t.r * 0.8), fr.s(t.r * 0.7), t.angle_px()),
                    (1.0, 0.45, 0.50), 0.10)
        # a soft highlight on every toe tip
        hx, hy = fr(*t.at(0.35 * t.r, -0.35 * t.r, t.ct))
        D.flat_fill(ctx, D.p_ellipse(hx, hy, fr.s(t.r * 0.28), fr.s(t.r * 0.18), t.angle_px()),
                    (1, 1, 1), 0.18)
    if nails:
        for t in ts:
            draw_nail(ctx, fr, t)
    return allp


def draw_clothes(ctx, fr, kind, wide=0):
    """The trouser leg at the bottom of the picture: each patient has their own."""
    x0, y0 = fr(222 - wide - 8, 78)
    x1, y1 = fr(538 + wide + 8, -40)
    hem_h = fr.s(26)
    cols = {"jeans": (0.30, 0.48, 0.80), "pyjama": (0.96, 0.42, 0.42), "shorts": (0.35, 0.72, 0.45),
            "dots": (0.98, 0.62, 0.80)}
    c = cols[kind]
    p = D.p_blob([(x0, y0 + fr.s(6)), ((x0 + x1) / 2, y0 - fr.s(6)), (x1, y0 + fr.s(6)),
                  (x1 + fr.s(4), y1), (x0 - fr.s(4), y1)], True, 0.4)
    D.shadow(ctx, p, 0, fr.s(5), 0.25, fr.s(6))
    D.grad_fill(ctx, p, c)
    ctx.save()
    p(ctx)
    ctx.clip()
    if kind == "pyjama":
        for k in range(-4, 12):
            xx = x0 + k * fr.s(34)
            ctx.new_path()
            ctx.move_to(xx, y0 - fr.s(20))
            ctx.line_to(xx + fr.s(40), y1 + fr.s(20))
            D.set_rgba(ctx, (1, 1, 1), 0.8)
            ctx.set_line_width(fr.s(11))
            ctx.stroke()
    elif kind == "dots":
        rnd = random.Random(4)
        for k in range(26):
            D.flat_fill(ctx, D.p_circle(rnd.uniform(x0, x1), rnd.uniform(y0, y1), fr.s(7)),
                        (1, 1, 1), 0.9)
    elif kind == "jeans":
        ctx.new_path()
        ctx.move_to(x0 + fr.s(20), y0 + hem_h + fr.s(8))
        ctx.line_to(x1 - fr.s(20), y0 + hem_h + fr.s(8))
        D.set_rgba(ctx, (1.0, 0.80, 0.35), 0.9)
        ctx.set_line_width(fr.s(2.5))
        ctx.set_dash([fr.s(8), fr.s(6)])
        ctx.stroke()
        ctx.set_dash([])
    elif kind == "shorts":
        for k in range(3):
            yy = y0 + hem_h + fr.s(18 + 18 * k)
            ctx.new_path()
            ctx.move_to(x0, yy)
            ctx.line_to(x1, yy)
            D.set_rgba(ctx, (1, 1, 1), 0.5)
            ctx.set_line_width(fr.s(5))
            ctx.stroke()
    # the hem
    D.flat_fill(ctx, D.p_rrect(x0 - fr.s(10), y0 - fr.s(10), x1 - x0 + fr.s(20), hem_h + fr.s(10),
                               fr.s(8)), D.darker(c, 0.18))
    ctx.restore()
    D.outline(ctx, p, D.darker(c, 0.45), fr.s(4.5))


def leg_picture(n, k=1.0):
    w, h = LEG_SIZE
    surf, ctx = D.canvas(w * k, h * k)
    fr = leg_frame(k)
    pt = PATIENTS[n]
    draw_foot(ctx, fr, pt["skin"], pt["f"], pt["wide"])
    draw_clothes(ctx, fr, pt["cloth"], pt["wide"])
    return surf


def clay_picture():
    """Mud over the foot, inside the outline of the smallest foot so it never hangs in the air."""
    w, h = LEG_SIZE
    surf, ctx = D.canvas(w, h)
    fr = leg_frame()
    body, tps = foot_paths(fr, 0.90, -16)
    ctx.save()
    D.p_union(body, *tps)(ctx)
    ctx.clip()
    x0, y0 = fr(0, 92)
    ctx.rectangle(0, 0, w, y0)
    ctx.clip()
    rnd = random.Random(7)
    mud = [(0.66, 0.48, 0.30), (0.58, 0.42, 0.26), (0.72, 0.55, 0.36)]
    spots = []
    for t in toes():
        for _ in range(4):
            a, c = rnd.uniform(-1.0, 0.8), rnd.uniform(-0.6, 0.6)
            spots.append((t.at(a * t.r, c * t.r, t.ct), rnd.uniform(0.45, 0.8) * t.r))
    for _ in range(22):
        spots.append(((rnd.uniform(140, 620), rnd.uniform(120, 560)), rnd.uniform(34, 70)))
    for (x, y), r in spots:
        px, py = fr(x, y)
        pts = []
        m = 11
        for j in range(m):
            a = 2 * math.pi * j / m
            rr = r * rnd.uniform(0.75, 1.1)
            pts.append((px + rr * math.cos(a), py + rr * math.sin(a)))
        p = D.p_blob(pts)
        c = rnd.choice(mud)
        D.flat_fill(ctx, p, c, 0.80)
        D.flat_fill(ctx, D.p_ellipse(px - r * 0.25, py - r * 0.3, r * 0.35, r * 0.16), (1, 0.92, 0.75),
                    0.22)
    # splashes: little drops of mud around the patches
    for _ in range(40):
        px, py = fr(rnd.uniform(80, 650), rnd.uniform(100, 780))
        D.flat_fill(ctx, D.p_circle(px, py, rnd.uniform(4, 9)), rnd.choice(mud), 0.85)
    # a few dark specks of dirt
    for _ in range(60):
        px, py = fr(rnd.uniform(60, 660), rnd.uniform(100, 790))
        D.flat_fill(ctx, D.p_circle(px, py, rnd.uniform(1.5, 3.5)), (0.40, 0.27, 0.15), 0.7)
    ctx.restore()
    return surf


# ---------------------------------------------------------------- per-toe props


def toe_canvas(t, w, h):
    """A canvas centred on toe t's nail point, with a frame that maps layer points into it."""
    surf, ctx = D.canvas(w, h)
    fr = Frame(t.n[0] - w / 2, t.n[1] + h / 2)
    return surf, ctx, fr


def nail_picture(i):
    t = Toe(i)
    s = int(t.r0 * 1.6)
    surf, ctx, fr = toe_canvas(t, s, s)
    draw_nail(ctx, fr, t)
    return surf


def broken_nail_picture(i):
    t = Toe(i)
    s = int(t.r0 * 1.6)
    surf, ctx, fr = toe_canvas(t, s, s)
    draw_nail(ctx, fr, t, broken=True)
    return surf


def _wobbly(cx, cy, rx, ry, rnd, n=12, jitter=0.18, angle=0.0):
    pts = []
    for j in range(n):
        a = 2 * math.pi * j / n
        k = 1 + rnd.uniform(-jitter, jitter)
        x, y = rx * k * math.cos(a), ry * k * math.sin(a)
        ca, sa = math.cos(angle), math.sin(angle)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return D.p_blob(pts)


def injury_picture(i, cleaned=False):
    """A scrape around the nail, kept inside the toe's tip (the cracked nail lies over its middle, so
    it shows as a sore red rim); the cleaned form is pink and calm with a neat little scab."""
    t = Toe(i)
    s = int(t.r0 * 1.8)
    surf, ctx, fr = toe_canvas(t, s, s)
    rnd = random.Random(10 + i)
    cx, cy = s / 2, s / 2
    rx, ry = t.r0 * 0.72, t.r0 * 0.66
    a = t.angle_px()
    if not cleaned:
        outer = _wobbly(cx, cy, rx, ry, rnd, 14, 0.08, a)
        D.flat_fill(ctx, outer, (0.95, 0.45, 0.45), 0.85)
        D.outline(ctx, outer, (0.75, 0.18, 0.22), 3, 0.8)
        inner = _wobbly(cx, cy + 2, rx * 0.82, ry * 0.8, rnd, 12, 0.1, a)
        D.radial_fill(ctx, inner, (0.85, 0.12, 0.18), 0.5, 0.4, 0.2, 0.3)
        for _ in range(9):
            ang = rnd.uniform(0, 2 * math.pi)
            x = cx + math.cos(ang) * rx * 0.86
            y = cy + math.sin(ang) * ry * 0.86
            D.flat_fill(ctx, D.p_circle(x, y, rnd.uniform(2, 3.5)), (0.55, 0.05, 0.10), 0.9)
    else:
        outer = _wobbly(cx, cy, rx * 0.95, ry * 0.9, rnd, 14, 0.08, a)
        D.flat_fill(ctx, outer, (1.0, 0.70, 0.70), 0.55)
        inner = _wobbly(cx, cy, rx * 0.5, ry * 0.42, rnd, 10, 0.12, a)
        D.flat_fill(ctx, inner, (0.95, 0.55, 0.55), 0.75)
        D.outline(ctx, inner, (0.85, 0.45, 0.48), 2, 0.7)
        for k in range(3):
            ctx.new_path()
            x = cx - rx * 0.3 + k * rx * 0.3
            ctx.move_to(x - 6, cy - 4)
            ctx.line_to(x + 6, cy + 4)
            D.set_rgba(ctx, (0.8, 0.38, 0.40), 0.8)
            ctx.set_line_width(2.5)
            ctx.stroke()
        D.sparkle(ctx, cx + rx * 0.55, cy - ry * 0.55, 9, (1, 1, 1), 0.9)
    return surf


def dust_picture(i):
    """Grey-brown dirt over the toe's tip and its upper half, clipped to the slimmest patient's toe."""
    t = Toe(i)
    w, h = int(t.r0 * 2.8), int(t.r0 * 3.8)
    surf, ctx, fr = toe_canvas(t, w, h)
    rnd = random.Random(30 + i)
    body, tps = foot_paths(fr, min(p["f"] for p in PATIENTS.values()) * 0.96)
    ctx.save()
    tps[i](ctx)
    ctx.clip()
    for _ in range(8):
        x, y = fr(*t.at(rnd.uniform(-0.8, 0.8) * t.r0, rnd.choice((-1, 1)) * rnd.uniform(0.45, 0.85) * t.r0))
        r = rnd.uniform(0.16, 0.28) * t.r0
        p = _wobbly(x, y, r, r * 0.8, rnd, 9, 0.25)
        c = rnd.choice([(0.55, 0.45, 0.35), (0.48, 0.40, 0.32), (0.62, 0.52, 0.40)])
        D.flat_fill(ctx, p, c, 0.72)
    for _ in range(40):
        x, y = fr(*t.at(rnd.uniform(-0.9, 1.0) * t.r0, rnd.uniform(-1, 1) * t.r0))
        D.flat_fill(ctx, D.p_circle(x, y, rnd.uniform(1.5, 4)), (0.30, 0.24, 0.18), 0.85)
    ctx.restore()
    return surf


PUS_SIZE = 48  # one size for every toe: the squeezed picture (one for all toes) replaces any of them


def pus_picture(i, squeezed=False):
    """Yellow-green pus bubbles; the squeezed form is smaller and flatter."""
    s = PUS_SIZE
    surf, ctx = D.canvas(s, s)
    rnd = random.Random(50 + i)
    k = 0.7 if squeezed else 1.0
    c = (0.93, 0.85, 0.30) if not squeezed else (0.88, 0.82, 0.40)
    # a round drop (thrown off by the pus remover it must still read as a drop, not a tile)
    base = D.p_ellipse(s / 2, s / 2, s * 0.34 * k, s * 0.29 * k)
    D.blob(ctx, base, c, lw=3, line=(0.62, 0.55, 0.12), shade=False)
    for _ in range(4 if not squeezed else 2):
        x = s / 2 + rnd.uniform(-0.2, 0.2) * s * k
        y = s / 2 + rnd.uniform(-0.16, 0.16) * s * k
        r = rnd.uniform(0.07, 0.12) * s * k
        p = D.p_circle(x, y, r)
        D.radial_fill(ctx, p, (0.98, 0.92, 0.45), 0.35, 0.3, 0.6, 0.1)
        D.outline(ctx, p, (0.70, 0.62, 0.18), 2)
        D.flat_fill(ctx, D.p_circle(x - r * 0.35, y - r * 0.35, r * 0.25), (1, 1, 1), 0.8)
    return surf


def cast_picture(i, thumb=False):
    """The plaster cast around toe i, turned along the toe; its centre is the cast's place."""
    t = Toe(i)
    places = [(568, 674), (398, 620), (279, 564), (182, 471), (94, 392)]
    cx, cy = places[i]
    # extent along the toe: from beyond the tip down past the cast's centre by the same length
    tip = t.at(t.r0 * 0.85, 0, t.ct)
    half = math.hypot(tip[0] - cx, tip[1] - cy)
    rad = t.r0 * 1.18
    a = 0 if thumb else abs(t.angle_px())
    w = int(2 * (rad * math.cos(a) + half * math.sin(a)) + 24)
    h = int(2 * (half * math.cos(a) + rad * math.sin(a)) + 24)
    if thumb:
        scale = 100.0 / h
    else:
        scale = 1.0
    surf, ctx = D.canvas(w * scale, h * scale)
    ctx.scale(scale, scale)
    ctx.translate(w / 2, h / 2)
    # draw it upright; the toe's tilt is applied as a rotation around the picture centre
    ctx.rotate(t.angle_px() if not thumb else 0)
    L = half
    body = D.p_capsule(0, L - rad * 0.9, 0, -L + rad, rad * 0.98, rad)
    if thumb:
        # Only the button casts a shadow: the cast on the toe is also the designer's paint mask,
        # and a shadow's faint pixels would let the paint run past the cast's outline.
        D.shadow(ctx, body, 3, 6, 0.25, 6)
    D.grad_fill(ctx, body, (0.98, 0.97, 0.94), top=(1, 1, 1), bottom=(0.88, 0.87, 0.84))
    ctx.save()
    body(ctx)
    ctx.clip()
    # wrapped gauze bands
    for k in range(-12, 12):
        y = k * rad * 0.42
        ctx.new_path()
        ctx.move_to(-rad * 1.2, y)
        ctx.curve_to(-rad * 0.4, y + rad * 0.22, rad * 0.4, y + rad * 0.22, rad * 1.2, y - rad * 0.1)
        D.set_rgba(ctx, (0.78, 0.76, 0.72), 0.55)
        ctx.set_line_width(2.2)
        ctx.stroke()
    g = cairo.LinearGradient(-rad, 0, rad, 0)
    g.add_color_stop_rgba(0, 0.5, 0.5, 0.55, 0.25)
    g.add_color_stop_rgba(0.4, 1, 1, 1, 0)
    g.add_color_stop_rgba(1, 0.5, 0.5, 0.55, 0.3)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    D.outline(ctx, body, (0.62, 0.62, 0.66), 4)
    if thumb:
        D.sparkle(ctx, rad * 0.5, -L * 0.6, rad * 0.35, (1, 0.9, 0.4), 0.95)
    return surf


XRAY_RING = 0.8  # the fracture ring's radius, in toe half widths


def xray_picture(toe_index=None, flash=False, shift=(0, 0), crack_down=0.0):
    """A whole-foot x-ray in the leg layer's frame (768 x 1024), so that placed on the zoomed
    toe it lies over the real toe; toe_index marks the broken bone, crack_down points down the
    toe from next to the nail (so that its ring stays inside the viewer's window)."""
    W, H = 768, 1024
    surf, ctx = D.canvas(W, H)
    bg = (0.06, 0.14, 0.28) if not flash else (0.16, 0.30, 0.48)
    g = cairo.RadialGradient(W * 0.5, H * 0.45, 50, W * 0.5, H * 0.45, 700)
    g.add_color_stop_rgb(0, *D.lighter(bg, 0.08))
    g.add_color_stop_rgb(1, *D.darker(bg, 0.3))
    ctx.set_source(g)
    ctx.paint()
    fr = Frame(-shift[0], H - shift[1])  # picture pixel = layer point + shift
    body, tps = foot_paths(fr)
    flesh = D.p_union(body, *tps)
    D.flat_fill(ctx, flesh, (0.35, 0.55, 0.80), 0.28)
    D.outline(ctx, flesh, (0.55, 0.75, 0.95), 3, 0.45)
    bone = (0.92, 0.96, 1.0) if not flash else (1, 1, 1)
    glow = (0.60, 0.80, 1.0)

    def bone_seg(a, b, r1, r2):
        pa, pb = fr(*a), fr(*b)
        p = D.p_capsule(pa[0], pa[1], pb[0], pb[1], r1, r2)
        D.outline(ctx, p, glow, 8, 0.25)
        D.radial_fill(ctx, p, bone, 0.5, 0.3, 0.2, 0.25, 0.92)
        D.flat_fill(ctx, D.p_circle(pa[0], pa[1], r1 * 1.05), bone, 0.9)
        D.flat_fill(ctx, D.p_circle(pb[0], pb[1], r2 * 1.05), bone, 0.9)

    for t in toes():
        segs = 2 if t.i == 0 else 3
        tip = t.at(t.r0 * 0.55, 0, t.ct)
        start = t.base
        joint = [tip]
        lengths = [0.30, 0.42, 0.28] if segs == 3 else [0.45, 0.55]
        total = math.hypot(tip[0] - start[0], tip[1] - start[1])
        acc = 0
        for L in lengths:
            acc += L
            joint.append(t.at(-acc * total, 0, tip))
        for k in range(segs):
            a, b = joint[k], joint[k + 1]
            gap = 5
            ua = t.at(-gap, 0, a)
            ub = t.at(gap, 0, b)
            rr = t.r0 * (0.30 + 0.05 * k)
            bone_seg(ua, ub, rr * 0.9, rr)
        # metatarsal down to the middle of the foot
        mt_top = t.at(-6, 0, joint[-1])
        mt_bot = (340 + (t.n[0] - 300) * 0.35, 250)
        bone_seg(mt_top, mt_bot, t.r0 * 0.34, t.r0 * 0.26)
        if toe_index is not None and t.i == toe_index and not flash:
            # the crack in the bone next to the nail, ringed in red
            mid = t.at(-0.1 * total - crack_down, 0, tip)
            mx, my = fr(*mid)
            ctx.save()
            ctx.translate(mx, my)
            ctx.rotate(t.angle_px())
            ctx.new_path()
            rr = t.r0 * 0.42
            ctx.move_to(-rr, -4)
            for kx, ky in ((-rr * 0.45, 5), (-rr * 0.1, -6), (rr * 0.3, 5), (rr, -3)):
                ctx.line_to(kx, ky)
            D.set_rgba(ctx, (0.08, 0.12, 0.25))
            ctx.set_line_width(5)
            ctx.stroke()
            ctx.restore()
            D.outline(ctx, D.p_circle(mx, my, t.r0 * XRAY_RING), (1.0, 0.25, 0.30), 6, 0.95)
    for (x, y, rx, ry) in ((345, 205, 120, 60), (360, 130, 100, 55), (380, 60, 130, 50)):
        px, py = fr(x, y)
        p = D.p_ellipse(px, py, rx, ry)
        D.outline(ctx, p, glow, 8, 0.2)
        D.radial_fill(ctx, p, bone, 0.5, 0.3, 0.2, 0.3, 0.85)
    # shin bones
    for (a, b, r) in (((330, 40), (300, -60), 48), ((470, 40), (480, -60), 30)):
        bone_seg(a, b, r, r)
    if flash:
        for k in range(9):
            rnd = random.Random(k)
            px, py = fr(rnd.uniform(60, 680), rnd.uniform(300, 800))
            D.sparkle(ctx, px, py, rnd.uniform(10, 22), (1, 1, 1), 0.85)
        D.flat_fill(ctx, D.p_rrect(0, 0, W, H, 0), (1, 1, 1), 0.08)
    return surf

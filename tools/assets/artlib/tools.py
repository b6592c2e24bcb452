"""The doctor's tools: sprites for the rooms, icons for the kit buttons, and the hint cards.

Each tool has one drawing routine in its own local frame (cairo space, y down); the sprite, its
kit icon and its hint card all call the same routine, so the three always match. Where the game
works with a point relative to a tool (a nozzle, a tip), the picture is laid out so that point is
where the game expects it; the README lists those points.
"""

import math

import cairo

from . import draw as D

P = D.PAL
STEEL = (0.70, 0.76, 0.84)


# ---------------------------------------------------------------- syringe (needle up, y down)

BARREL_TOP, BARREL_BOT, BARREL_W = -92, 60, 56


def syringe_body(ctx):
    """Barrel, flanges, hub and needle; centre of the barrel assembly at the origin."""
    needle = D.p_rrect(-3, -150, 6, 62, 3)
    D.flat_fill(ctx, needle, (0.85, 0.88, 0.92))
    D.outline(ctx, needle, (0.45, 0.50, 0.58), 2)
    hub = D.p_rrect(-12, -100, 24, 14, 4)
    D.blob(ctx, hub, P["teal"], lw=3, shade=False)
    barrel = D.p_rrect(-BARREL_W / 2, BARREL_TOP, BARREL_W, BARREL_BOT - BARREL_TOP, 10)
    D.flat_fill(ctx, barrel, (0.85, 0.95, 1.0), 0.55)
    for k in range(7):
        y = BARREL_TOP + 18 + k * 18
        ctx.new_path()
        ctx.move_to(BARREL_W / 2 - 4, y)
        ctx.line_to(BARREL_W / 2 - (16 if k % 2 == 0 else 10), y)
        D.set_rgba(ctx, (0.30, 0.45, 0.65), 0.8)
        ctx.set_line_width(2.5)
        ctx.stroke()
    D.flat_fill(ctx, D.p_rrect(-BARREL_W / 2 + 6, BARREL_TOP + 8, 8, 120, 4), (1, 1, 1), 0.7)
    D.outline(ctx, barrel, (0.30, 0.45, 0.65), 4)
    flange = D.p_rrect(-52, BARREL_BOT - 6, 104, 16, 8)
    D.blob(ctx, flange, P["teal"], lw=3.5, shade=False)


def syringe_medicine(ctx, w=44, h=100):
    liquid = D.p_rrect(-w / 2, -h / 2, w, h, 8)
    D.grad_fill(ctx, liquid, (0.45, 0.85, 0.55), alpha=0.9)
    D.flat_fill(ctx, D.p_rrect(-w / 2 + 5, -h / 2 + 6, 7, h - 12, 3), (1, 1, 1), 0.55)
    for k in range(3):
        D.flat_fill(ctx, D.p_circle(6 - k * 4, -h / 2 + 20 + k * 26, 4 - k), (1, 1, 1), 0.7)


def syringe_plunger(ctx, length=190):
    """Stopper at the top (y = 0), thumb pad at the bottom (y = length)."""
    rod = D.p_rrect(-8, 10, 16, length - 20, 5)
    D.blob(ctx, rod, (0.95, 0.96, 0.98), lw=3, line=(0.45, 0.50, 0.58), shade=False)
    stopper = D.p_rrect(-23, 0, 46, 20, 6)
    D.blob(ctx, stopper, (0.35, 0.35, 0.42), lw=2.5, shade=False)
    pad = D.p_rrect(-34, length - 16, 68, 16, 8)
    D.blob(ctx, pad, P["teal"], lw=3.5, shade=False)


def syringe_whole(ctx, push=0.0):
    syringe_body(ctx)
    ctx.save()
    ctx.translate(0, -20)
    syringe_medicine(ctx, 44, 100 * (1 - 0.5 * push))
    ctx.restore()
    ctx.save()
    ctx.translate(0, 30 - 60 * push)
    syringe_plunger(ctx, 150)
    ctx.restore()


# ---------------------------------------------------------------- other tools (icon frames)


def spray_bottle(ctx):
    """A trigger sprayer with its nozzle at the upper right; origin at the trigger grip."""
    body = D.p_rrect(-200, -10, 112, 150, 30)
    D.blob(ctx, body, (0.55, 0.80, 1.0), lw=5, line=(0.20, 0.40, 0.70))
    ctx.save()
    body(ctx)
    ctx.clip()
    D.flat_fill(ctx, D.p_rrect(-200, 50, 112, 100, 0),
                (0.30, 0.62, 0.98), 0.55)
    ctx.restore()
    D.flat_fill(ctx, D.p_rrect(-184, 8, 14, 100, 6), (1, 1, 1), 0.6)
    neck = D.p_rrect(-168, -32, 48, 26, 6)
    D.blob(ctx, neck, P["blue"], lw=4, shade=False)
    head = D.p_blob([(-176, -34), (-170, -70), (-40, -74), (18, -62), (20, -40), (-60, -32)], True,
                    0.6)
    D.blob(ctx, head, P["coral"], lw=5, shade=False)
    nozzle = D.p_rrect(10, -64, 30, 22, 6)
    D.blob(ctx, nozzle, P["yellow"], lw=4, shade=False)
    trigger = D.p_blob([(-40, -36), (-8, -34), (6, 20), (-10, 26), (-26, -10)], True, 0.5)
    D.blob(ctx, trigger, P["orange"], lw=4, shade=False)
    D.sparkle(ctx, -150, 30, 10)


def hair_dryer(ctx):
    """Nozzle pointing to the upper right, handle to the lower left; origin at the body centre."""
    ctx.save()
    ctx.rotate(-math.radians(45))
    handle = D.p_rrect(-28, 20, 56, 120, 22)
    ctx.save()
    ctx.rotate(math.radians(25))
    D.blob(ctx, handle, P["purple"], lw=5)
    D.flat_fill(ctx, D.p_rrect(-14, 60, 28, 12, 5), P["yellow"])
    ctx.restore()
    barrel = D.p_rrect(-30, -48, 150, 80, 36)
    D.blob(ctx, barrel, P["pink"], lw=5)
    mouth = D.p_rrect(108, -40, 34, 64, 12)
    D.blob(ctx, mouth, (0.55, 0.55, 0.62), lw=4, shade=False)
    for k in range(3):
        ctx.new_path()
        ctx.move_to(118 + k * 8, -30)
        ctx.line_to(118 + k * 8, 14)
        D.set_rgba(ctx, (0.25, 0.25, 0.30), 0.7)
        ctx.set_line_width(3)
        ctx.stroke()
    back = D.p_circle(-30, -8, 54)
    D.blob(ctx, back, P["pink"], lw=5)
    D.flat_fill(ctx, D.p_circle(-30, -8, 34), D.lighter(P["pink"], 0.5))
    for k in range(6):
        a = k * math.pi / 3
        ctx.new_path()
        ctx.move_to(-30, -8)
        ctx.line_to(-30 + 30 * math.cos(a), -8 + 30 * math.sin(a))
        D.set_rgba(ctx, D.darker(P["pink"], 0.4), 0.8)
        ctx.set_line_width(4)
        ctx.stroke()
    D.outline(ctx, D.p_circle(-30, -8, 34), D.darker(P["pink"], 0.4), 3)
    ctx.restore()


def germ_zapper(ctx):
    """Handle to the upper left, glowing tip at (115, 80)."""
    ang = math.atan2(80, 115)
    ctx.save()
    ctx.rotate(ang)
    L = math.hypot(115, 80)
    shaft = D.p_rrect(-10, -7, L - 14, 14, 7)
    D.blob(ctx, shaft, STEEL, lw=3.5, shade=False)
    handle = D.p_rrect(-L + 8, -20, L - 14, 40, 20)
    D.blob(ctx, handle, P["lime"], lw=5)
    for k in range(4):
        x = -L + 40 + k * 22
        D.flat_fill(ctx, D.p_rrect(x, -20, 8, 40, 4), D.darker(P["lime"], 0.25), 0.8)
    ctx.restore()
    D.flat_fill(ctx, D.p_circle(115, 80, 24), P["yellow"], 0.35)
    D.blob(ctx, D.p_star(115, 80, 20, 9, 5, 0, 0.3), P["yellow"], lw=3, shade=False)


def suction_bulb(ctx, squeezed=False, pus=False):
    """A rubber bulb with a glass spout; the spout ends at the lower left."""
    ctx.save()
    ctx.rotate(math.radians(45))
    spout = D.p_blob([(-10, 0), (10, 0), (5, 110), (-5, 110)], True, 0.2)
    D.flat_fill(ctx, spout, (0.85, 0.95, 1.0), 0.75)
    if pus:
        D.flat_fill(ctx, D.p_blob([(-7, 40), (7, 40), (5, 100), (-5, 100)], True, 0.2),
                    (0.93, 0.85, 0.30))
    D.outline(ctx, spout, (0.30, 0.45, 0.65), 3.5)
    bw = 44 if not squeezed else 34
    bulb = D.p_blob([(0, -112), (bw, -80), (bw * 0.9, -22), (18, 2), (-18, 2), (-bw * 0.9, -22),
                     (-bw, -80)])
    D.blob(ctx, bulb, P["red"], lw=5)
    D.flat_fill(ctx, D.p_rrect(-22, -8, 44, 16, 6), (0.55, 0.55, 0.62))
    ctx.restore()


def cotton_ball(ctx, stained=False, r=46):
    pts = [(-r, 0), (-r * 0.6, -r * 0.6), (0, -r * 0.75), (r * 0.6, -r * 0.6), (r, 0),
           (r * 0.6, r * 0.55), (0, r * 0.7), (-r * 0.6, r * 0.55)]
    path = D.p_union(*[D.p_circle(x, y, r * 0.55) for x, y in pts], D.p_circle(0, 0, r * 0.8))
    D.shadow(ctx, path, 0, 5, 0.2, 5)
    for x, y in pts + [(0, 0)]:
        D.outline(ctx, D.p_circle(x, y, r * (0.55 if (x, y) != (0, 0) else 0.8)),
                  (0.70, 0.72, 0.80), 8)
    for x, y in pts:
        D.radial_fill(ctx, D.p_circle(x, y, r * 0.55), (0.97, 0.97, 1.0), 0.4, 0.3, 0.5, 0.08)
    D.radial_fill(ctx, D.p_circle(0, 0, r * 0.8), (0.99, 0.99, 1.0), 0.4, 0.3, 0.5, 0.05)
    if stained:
        for (x, y, s, c) in ((-r * 0.3, -r * 0.1, 0.45, (0.85, 0.20, 0.25)),
                             (r * 0.35, r * 0.2, 0.32, (0.78, 0.15, 0.20)),
                             (r * 0.1, -r * 0.5, 0.22, (0.60, 0.45, 0.30)),
                             (-r * 0.6, r * 0.35, 0.2, (0.85, 0.30, 0.30))):
            D.flat_fill(ctx, D.p_ellipse(x, y, r * s, r * s * 0.8), c, 0.8)


def ice_pack(ctx):
    bag = D.p_blob([(-70, -30), (-40, -62), (40, -62), (72, -30), (64, 46), (0, 60), (-64, 46)])
    D.blob(ctx, bag, (0.55, 0.85, 1.0), lw=5, line=(0.20, 0.45, 0.75))
    for (x, y, s, a) in ((-30, -10, 24, 0.2), (18, -20, 22, -0.3), (-6, 24, 22, 0.5), (36, 22, 18, 0.1)):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a)
        cube = D.p_rrect(-s / 2, -s / 2, s, s, 5)
        D.flat_fill(ctx, cube, (0.92, 0.98, 1.0), 0.9)
        D.outline(ctx, cube, (0.35, 0.60, 0.85), 2.5)
        ctx.restore()
    cap = D.p_rrect(-34, -80, 68, 24, 10)
    D.blob(ctx, cap, P["blue"], lw=4, shade=False)
    D.face(ctx, 0, 10, 42, "happy", (0.10, 0.25, 0.45))
    D.sparkle(ctx, 48, -40, 9)


def medicine_bottle(ctx):
    """Bottle body centred at the origin; its neck is at the upper right, where the cap sits."""
    body = D.p_rrect(-60, -70, 120, 175, 30)
    D.blob(ctx, body, (0.98, 0.60, 0.75), lw=5, line=(0.65, 0.22, 0.40))
    label = D.p_rrect(-44, -20, 88, 70, 14)
    D.blob(ctx, label, (1, 1, 1), lw=3, line=(0.65, 0.22, 0.40), shade=False, gloss=False)
    D.cross(ctx, 0, 15, 22, P["red"], lw=3)
    shoulder = D.p_blob([(10, -72), (30, -110), (70, -110), (70, -60), (40, -60)], True, 0.3)
    D.blob(ctx, shoulder, (0.98, 0.60, 0.75), lw=5, line=(0.65, 0.22, 0.40), shade=False)
    neck = D.p_rrect(34, -124, 44, 20, 6)
    D.blob(ctx, neck, P["purple"], lw=4, shade=False)


def spray_cap(ctx):
    """The pump head of the medicine spray; its jet leaves at the right edge."""
    head = D.p_rrect(-36, -22, 60, 44, 12)
    D.blob(ctx, head, P["purple"], lw=4)
    nozzle = D.p_rrect(20, -10, 18, 20, 5)
    D.blob(ctx, nozzle, P["yellow"], lw=3, shade=False)
    D.flat_fill(ctx, D.p_rrect(-18, -32, 26, 12, 5), D.lighter(P["purple"], 0.4))


def cream_tube(ctx):
    """Nozzle at the top (y = -130), crimped end at the bottom."""
    tube = D.p_blob([(-42, -70), (42, -70), (48, 90), (56, 112), (-56, 112), (-48, 90)], True, 0.25)
    D.blob(ctx, tube, (0.98, 0.98, 1.0), lw=5, line=(0.35, 0.50, 0.75))
    band = D.p_rrect(-46, -20, 92, 60, 8)
    ctx.save()
    tube(ctx)
    ctx.clip()
    D.flat_fill(ctx, band, P["sky"])
    ctx.restore()
    D.cross(ctx, 0, 10, 20, P["red"], lw=3)
    crimp = D.p_rrect(-58, 104, 116, 20, 5)
    D.blob(ctx, crimp, P["sky"], lw=4, shade=False)
    shoulder = D.p_blob([(-42, -68), (-16, -98), (16, -98), (42, -68)], False)
    D.blob(ctx, D.p_poly([(-42, -66), (-16, -100), (16, -100), (42, -66)]), (0.95, 0.95, 1.0), lw=4,
           line=(0.35, 0.50, 0.75), shade=False)
    cap = D.p_rrect(-14, -132, 28, 36, 6)
    D.blob(ctx, cap, P["blue"], lw=4, shade=False)


def cream_blob(ctx):
    p = D.p_blob([(-40, 18), (-34, -4), (-14, -14), (-18, -30), (4, -38), (20, -20), (38, -10),
                  (42, 16), (0, 26)])
    D.blob(ctx, p, (0.99, 0.99, 1.0), lw=4, line=(0.62, 0.70, 0.85))
    ctx.new_path()
    ctx.move_to(-24, 2)
    ctx.curve_to(-10, -10, 10, -8, 24, 4)
    D.set_rgba(ctx, (0.62, 0.70, 0.85), 0.8)
    ctx.set_line_width(3)
    ctx.stroke()


def cotton_pad(ctx, r=52):
    p = D.p_circle(0, 0, r)
    D.blob(ctx, p, (0.99, 0.97, 0.97), lw=5, line=(0.72, 0.70, 0.80))
    for k in range(3):
        D.outline(ctx, D.p_circle(0, 0, r * (0.3 + 0.2 * k)), (0.85, 0.82, 0.90), 2.5, 0.9)
    D.outline(ctx, D.p_circle(0, 0, r - 6), (0.9, 0.6, 0.7), 2.5, 0.6)


def xray_plate(ctx, w=200, h=240):
    frame = D.p_rrect(-w / 2, -h / 2, w, h, 26)
    D.blob(ctx, frame, (0.60, 0.66, 0.76), lw=5, line=(0.30, 0.34, 0.44))
    win = D.p_rrect(-w / 2 + 20, -h / 2 + 20, w - 40, h - 60, 14)
    D.flat_fill(ctx, win, (0.08, 0.16, 0.32))
    # a tiny bone inside
    bone = D.p_capsule(0, -h / 2 + 45, 0, h / 2 - 70, 12)
    D.flat_fill(ctx, bone, (0.85, 0.92, 1.0))
    D.flat_fill(ctx, D.p_circle(0, h / 2 - 25, 8), P["red"])
    D.flat_fill(ctx, D.p_circle(-30, h / 2 - 25, 6), P["lime"])


def bandage(ctx, c, w=200, h=76, pattern=True):
    """A sticking plaster in colour c, lying across; centre at the origin."""
    strip = D.p_rrect(-w / 2, -h / 2, w, h, h / 2)
    D.blob(ctx, strip, c, lw=4.5, line=D.darker(c, 0.45))
    pad = D.p_rrect(-w * 0.18, -h / 2 + 8, w * 0.36, h - 16, 10)
    D.flat_fill(ctx, pad, D.lighter(c, 0.6))
    D.outline(ctx, pad, D.darker(c, 0.25), 2.5, 0.8)
    if pattern:
        for sx in (-1, 1):
            for k in range(3):
                for j in range(2):
                    x = sx * (w * 0.26 + k * 12)
                    y = -h * 0.18 + j * h * 0.36
                    D.flat_fill(ctx, D.p_circle(x, y, 2.6), D.darker(c, 0.3), 0.7)
    D.add_gloss(ctx, strip, 0.35)


def cast_knife(ctx, frame=0):
    """A round cast cutter: the blade turns and sparkles between the two frames."""
    handle = D.p_rrect(-16, 0, 32, 78, 14)
    ctx.save()
    ctx.rotate(math.radians(-30))
    D.blob(ctx, handle, P["orange"], lw=4.5)
    for k in range(3):
        D.flat_fill(ctx, D.p_rrect(-16, 30 + k * 14, 32, 6, 3), D.darker(P["orange"], 0.25), 0.8)
    arm = D.p_rrect(-8, -44, 16, 50, 6)
    D.blob(ctx, arm, STEEL, lw=3.5, shade=False)
    n = 12
    pts = []
    rot = (math.pi / n) if frame else 0
    for k in range(2 * n):
        r = 40 if k % 2 == 0 else 33
        a = rot + k * math.pi / n
        pts.append((r * math.cos(a), -52 + r * math.sin(a)))
    blade = D.p_poly(pts)
    D.blob(ctx, blade, (0.86, 0.90, 0.96), lw=3.5, line=(0.40, 0.45, 0.55), shade=False)
    D.flat_fill(ctx, D.p_circle(0, -52, 12), P["red"])
    D.outline(ctx, D.p_circle(0, -52, 12), D.darker(P["red"], 0.4), 3)
    ctx.restore()
    if frame:
        for (x, y, r) in ((-20, -88, 9), (40, -70, 7), (28, -100, 6)):
            D.sparkle(ctx, x, y, r, (1.0, 0.85, 0.3))
    else:
        for k in range(3):
            ctx.new_path()
            a = -2.2 + k * 0.35
            ctx.arc(-26, -45, 58, a, a + 0.22)
            D.set_rgba(ctx, (1, 1, 1), 0.9)
            ctx.set_line_width(4)
            ctx.stroke()


# ---------------------------------------------------------------- sprites


def _sprite(w, h, ox, oy, fn, *args, scale=1.0, rot=0.0):
    surf, ctx = D.canvas(w, h)
    ctx.translate(ox, oy)
    ctx.rotate(rot)
    ctx.scale(scale, scale)
    fn(ctx, *args)
    return surf


def grey_version(surf, alpha=0.5):
    """A flat grey silhouette of a picture with a soft dashed edge feel: the 'put it here' guide."""
    w, h = surf.get_width(), surf.get_height()
    out, ctx = D.canvas(w, h)
    ctx.set_source_rgba(0.55, 0.58, 0.65, alpha)
    ctx.mask_surface(surf, 0, 0)
    return out


def build(out):
    # syringe, drawn needle up; the game turns all three parts by 150 degrees
    out.png("injection_part1.png", _sprite(120, 320, 60, 160, syringe_body))
    out.png("injection_part2.png", _sprite(50, 106, 25, 53, syringe_medicine))
    out.png("injection_part3.png", _sprite(74, 194, 37, 2, syringe_plunger))
    whole, ctx = D.canvas(120, 340)
    ctx.translate(60, 150)
    syringe_body(ctx)
    ctx.translate(0, -10)
    syringe_medicine(ctx)
    ctx.translate(0, 0)
    ctx.save()
    ctx.translate(0, -2)
    syringe_plunger(ctx, 190)
    ctx.restore()
    out.png("injection_gray_hint.png", grey_version(whole, 0.55))

    out.png("water_spray.png", _sprite(300, 340, 261, 102, spray_bottle, rot=-math.radians(32)),
            trim=None)
    out.png("water_dryer_obj.png", _sprite(280, 280, 140, 140, hair_dryer))
    out.png("germs_remover.png", _sprite(300, 220, 150, 110, germ_zapper))
    out.png("pus_remover1.png", _sprite(200, 200, 105, 95, suction_bulb))
    out.png("pus_remover3.png", _sprite(200, 200, 105, 95, suction_bulb, True, True))
    out.png("pus_remover_gray.png", grey_version(_sprite(200, 200, 105, 95, suction_bulb), 0.5))
    out.png("cutton.png", _sprite(130, 120, 65, 60, cotton_ball))
    out.png("cutton_color.png", _sprite(130, 120, 65, 60, cotton_ball, True))
    out.png("ice.png", _sprite(170, 170, 85, 92, ice_pack))
    out.png("drug_spray_botel.png", _sprite(170, 250, 80, 130, medicine_bottle))
    out.png("drug_spray.png", _sprite(84, 70, 44, 38, spray_cap))
    out.png("cream_pest.png", _sprite(124, 280, 62, 140, cream_tube))
    out.png("cream.png", _sprite(100, 80, 50, 44, cream_blob))
    out.png("cream_cutton.png", _sprite(124, 124, 62, 60, cotton_pad))
    out.png("Plaster_Knife1.png", _sprite(170, 170, 80, 110, cast_knife, 0))
    out.png("Plaster_Knife2.png", _sprite(170, 170, 80, 110, cast_knife, 1))
    dot, ctx = D.canvas(80, 80)
    g = cairo.RadialGradient(40, 40, 0, 40, 40, 40)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.7, 1, 1, 1, 1)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()
    out.png("VaccumeDot.png", dot, quantize=False)


# ---------------------------------------------------------------- kit icons and hints

# kit button number -> (icon routine, scale, rotation, dx, dy)
ICONS = {
    1: (lambda c: syringe_whole(c), 0.36, math.radians(40), 0, 0),
    2: (spray_bottle, 0.34, -math.radians(10), 30, 4),
    3: (hair_dryer, 0.36, 0, 0, 0),
    4: (germ_zapper, 0.34, 0, 0, 0),
    5: (suction_bulb, 0.40, 0, 6, 4),
    6: (cotton_ball, 0.78, 0, 0, 0),
    7: (ice_pack, 0.52, 0, 0, 4),
    8: (cream_tube, 0.34, math.radians(35), 0, 0),
    9: (medicine_bottle, 0.36, 0, -6, 6),
    10: (lambda c: bandage(c, P["orange"]), 0.40, -math.radians(35), 0, 0),
    11: (xray_plate, 0.36, 0, 0, 0),
    12: (None, 0, 0, 0, 0),
}
BUTTON_COLOURS = {1: "sky", 2: "mint", 3: "pink", 4: "lime", 5: "yellow", 6: "coral", 7: "sky",
                  8: "mint", 9: "purple", 10: "orange", 11: "teal", 12: "yellow"}


def draw_icon(ctx, n, size):
    """Tool n drawn into a box of about size x size centred at the origin."""
    fn, s, rot, dx, dy = ICONS[n]
    k = size / 100.0
    ctx.save()
    if n == 12:
        from . import foot
        ctx.scale(k * 0.45, k * 0.45)
        ctx.translate(-60, -95)
        thumb = foot.cast_picture(1, thumb=True)
        ctx.scale(1.9, 1.9)
        ctx.set_source_surface(thumb, 0, 0)
        ctx.paint()
    else:
        ctx.translate(dx * k, dy * k)
        ctx.rotate(rot)
        ctx.scale(s * k, s * k)
        fn(ctx)
    ctx.restore()


def kit_button(n, size=120):
    surf, ctx = D.canvas(size, size)
    c = P[BUTTON_COLOURS[n]]
    D.round_button(ctx, size / 2, size / 2, size * 0.45, D.lighter(c, 0.35))
    ctx.save()
    ctx.translate(size / 2, size / 2)
    draw_icon(ctx, n, size * 0.78)
    ctx.restore()
    return surf


def blank_slot(size=120):
    surf, ctx = D.canvas(size, size)
    p = D.p_circle(size / 2, size / 2, size * 0.43)
    D.flat_fill(ctx, p, (1, 1, 1), 0.35)
    ctx.set_dash([10, 8])
    D.outline(ctx, p, (0.45, 0.55, 0.70), 4, 0.9)
    ctx.set_dash([])
    D.flat_fill(ctx, D.p_circle(size / 2, size / 2, size * 0.08), (0.45, 0.55, 0.70), 0.5)
    return surf


GESTURE = {1: "drag", 2: "rub", 3: "rub", 4: "tap", 5: "rub", 6: "rub", 7: "rub", 8: "tap",
           9: "drag", 10: "drag", 11: "tap", 12: "drag"}


def _mini_toe(ctx, cx, cy, s):
    skin = (1.0, 0.80, 0.66)
    toe = D.p_capsule(cx, cy + 60 * s, cx, cy, 34 * s)
    D.blob(ctx, toe, skin, lw=4 * s, line=D.darker(skin, 0.42))
    nail = D.p_rrect(cx - 18 * s, cy - 24 * s, 36 * s, 34 * s, 12 * s)
    D.flat_fill(ctx, nail, (1, 0.9, 0.88))
    D.outline(ctx, nail, (0.8, 0.52, 0.52), 2.5 * s)
    D.flat_fill(ctx, D.p_circle(cx + 10 * s, cy + 24 * s, 9 * s), P["red"], 0.7)


def _arrow(ctx, pts, c, lw=7):
    ctx.new_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    D.set_rgba(ctx, (1, 1, 1))
    ctx.set_line_width(lw + 6)
    ctx.stroke_preserve()
    D.set_rgba(ctx, c)
    ctx.set_line_width(lw)
    ctx.stroke()
    (x0, y0), (x1, y1) = pts[-2], pts[-1]
    a = math.atan2(y1 - y0, x1 - x0)
    head = D.p_poly([(x1 + 14 * math.cos(a), y1 + 14 * math.sin(a)),
                     (x1 + 14 * math.cos(a + 2.3), y1 + 14 * math.sin(a + 2.3)),
                     (x1 + 14 * math.cos(a - 2.3), y1 + 14 * math.sin(a - 2.3))])
    D.outline(ctx, head, (1, 1, 1), 6)
    D.flat_fill(ctx, head, c)


# What each card tells the child to do with the tool, in one word a parent can read out.
HINT_WORDS = {"drag": "Drag", "rub": "Rub", "tap": "Tap"}

# The room shows a card centred at (668, 863), pulsing to 1.1 times. The card is drawn in the
# upper part of its picture, from 12 to 142 points above that centre and 89 either side, so that
# even at its largest it stays on the screen and above the yellow kit button below it.
HINT_SIZE = (180, 288)
HINT_CARD = (2, 2, 176, 130)  # x, y, width, height of the card inside the picture (y down)


def hint_card(n):
    """How to use tool n: the tool, a toe with the finger's movement on it, and the word for it."""
    w, h = HINT_SIZE
    surf, ctx = D.canvas(w, h)
    c = P[BUTTON_COLOURS[n]]
    x0, y0, cw, ch = HINT_CARD
    card = D.p_rrect(x0 + 2, y0 + 2, cw - 4, ch - 8, 22)
    D.shadow(ctx, card, 0, 4, 0.25, 5)
    D.flat_fill(ctx, card, (1, 1, 1))
    ctx.save()
    card(ctx)
    ctx.clip()
    D.grad_fill(ctx, D.p_rrect(0, 0, w, y0 + 34, 0), D.lighter(c, 0.2))
    ctx.restore()
    D.outline(ctx, card, D.darker(c, 0.35), 4)
    g = GESTURE[n]
    D.text(ctx, HINT_WORDS[g] + "!", x0 + cw * 0.5, y0 + 20, 24, D.darker(c, 0.55), (1, 1, 1), 5)
    # the tool at the left, the toe at the right with the gesture on it
    ctx.save()
    ctx.translate(x0 + 44, y0 + 78)
    draw_icon(ctx, n, 64)
    ctx.restore()
    tx, ty = x0 + 128, y0 + 70
    ctx.save()
    card(ctx)
    ctx.clip()  # the toe comes up from the card's lower edge
    _mini_toe(ctx, tx, ty, 0.62)
    ctx.restore()
    if g == "drag":
        _arrow(ctx, [(x0 + 70, y0 + 96), (x0 + 96, y0 + 84), (tx - 8, ty + 14)], P["orange"], 6)
    elif g == "rub":
        _arrow(ctx, [(tx - 26, ty + 34), (tx - 8, ty + 10), (tx + 8, ty + 38), (tx + 26, ty + 14)],
               P["orange"], 6)
    else:
        for k in range(3):
            D.outline(ctx, D.p_circle(tx, ty + 16, 8 + k * 8), P["orange"], 4 - k, 0.95 - 0.25 * k)
        D.flat_fill(ctx, D.p_circle(tx, ty + 16, 6), P["orange"])
    return surf


def build_kit(out):
    for n in range(1, 13):
        name = "iteam_btn_10_bend.png" if n == 10 else "iteam_btn_%d.png" % n
        out.png(name, kit_button(n))
    out.png("item_btn_blank.png", blank_slot())
    for n in range(1, 13):
        out.png("hint_%d.png" % n, hint_card(n))

"""The design studio: panels, category buttons, pencils, brush stamps and twenty stickers."""

import math
import random

import cairo

from . import draw as D

P = D.PAL


def panels(out):
    for name, c in (("Mainpanel.png", P["purple"]), ("panel_down.png", P["navy"])):
        # The panel fills its canvas: the two panels, stretched by the studio, meet edge to edge
        # and leave no slit where the room picture would show through.
        surf, ctx = D.canvas(640, 110)
        p = D.p_rrect(3, 2, 634, 106, 30)
        D.blob(ctx, p, c, lw=5, line=D.darker(c, 0.5))
        D.outline(ctx, D.p_rrect(13, 12, 614, 86, 24), D.lighter(c, 0.4), 3, 0.6)
        out.png(name, surf)
    icons = ["colours", "brushes", "stickers1", "stickers2", "clear"]
    cols = [P["orange"], P["sky"], P["pink"], P["lime"], P["red"]]
    for k, (ic, c) in enumerate(zip(icons, cols)):
        surf, ctx = D.canvas(96, 96)
        D.round_button(ctx, 48, 48, 42, c)
        if ic == "colours":
            for j, cc in enumerate((P["red"], P["yellow"], P["blue"], P["green"])):
                a = j * math.pi / 2 + 0.6
                D.blob(ctx, D.p_circle(48 + 15 * math.cos(a), 48 + 15 * math.sin(a), 10), cc, lw=3,
                       shade=False)
        elif ic == "brushes":
            ctx.save()
            ctx.translate(48, 48)
            ctx.rotate(0.7)
            D.blob(ctx, D.p_rrect(-6, -6, 12, 36, 4), P["wood"], lw=3, shade=False)
            D.blob(ctx, D.p_rrect(-8, -14, 16, 10, 2), STEEL, lw=3, shade=False)
            D.blob(ctx, D.p_blob([(-8, -14), (8, -14), (0, -34)], True, 0.6), P["purple"], lw=3,
                   shade=False)
            ctx.restore()
        elif ic == "stickers1":
            D.blob(ctx, D.p_star(48, 50, 26, 12, 5, -math.pi / 2, 0.3), P["yellow"], lw=3.5,
                   shade=False)
        elif ic == "stickers2":
            D.blob(ctx, D.p_heart(48, 52, 22), P["pink"], lw=3.5, shade=False)
        else:
            bin_ = D.p_poly([(32, 36), (64, 36), (60, 72), (36, 72)])
            D.blob(ctx, bin_, (1, 1, 1), lw=3.5, line=(0.4, 0.2, 0.2), shade=False, gloss=False)
            D.blob(ctx, D.p_rrect(28, 28, 40, 8, 3), (1, 1, 1), lw=3, line=(0.4, 0.2, 0.2),
                   shade=False, gloss=False)
            for x in (42, 48, 54):
                ctx.new_path()
                ctx.move_to(x, 42)
                ctx.line_to(x, 66)
                D.set_rgba(ctx, (0.4, 0.2, 0.2))
                ctx.set_line_width(2.5)
                ctx.stroke()
        out.png("Mainpanel_%d_paint.png" % (k + 1), surf)


STEEL = (0.70, 0.76, 0.84)


def pencil_shape():
    return D.p_poly([(10, 24), (50, 24), (50, 96), (30, 116), (10, 96)])


def pencils(out):
    # lower layer: the pencil's body in white, so the tint shows the colour
    surf, ctx = D.canvas(60, 120)
    body = D.p_rrect(10, 24, 40, 74, 6)
    D.flat_fill(ctx, body, (1, 1, 1))
    D.flat_fill(ctx, D.p_poly([(22, 108), (38, 108), (30, 118)]), (1, 1, 1))
    out.png("pencil-icon01.png", surf)
    # upper layer: outline, wood cone, cap and shine, transparent where the colour shows
    surf, ctx = D.canvas(60, 120)
    cone = D.p_poly([(10, 96), (50, 96), (38, 108), (22, 108)])
    D.flat_fill(ctx, cone, (0.98, 0.85, 0.62))
    D.outline(ctx, cone, (0.45, 0.30, 0.20), 2.5)
    cap = D.p_rrect(10, 4, 40, 22, 8)
    D.blob(ctx, cap, (0.95, 0.95, 0.98), lw=3, line=(0.35, 0.35, 0.45), shade=False)
    D.flat_fill(ctx, D.p_rrect(16, 30, 7, 60, 3), (1, 1, 1), 0.45)
    D.outline(ctx, D.p_rrect(10, 24, 40, 74, 6), (0.20, 0.18, 0.25), 3)
    D.outline(ctx, D.p_poly([(22, 108), (38, 108), (30, 118)]), (0.20, 0.18, 0.25), 2.5)
    out.png("pencil-icon02.png", surf)
    surf, ctx = D.canvas(60, 120)
    D.blob(ctx, D.p_rrect(10, 24, 40, 54, 8), P["pink"], lw=3.5, shade=False)
    D.blob(ctx, D.p_rrect(10, 76, 40, 36, 8), (0.96, 0.96, 1.0), lw=3.5, line=(0.3, 0.3, 0.45),
           shade=False)
    D.flat_fill(ctx, D.p_rrect(10, 64, 40, 10, 0), (0.30, 0.55, 0.90))
    out.png("eraser.png", surf)
    surf, ctx = D.canvas(60, 120)
    body = D.p_rrect(10, 24, 40, 74, 6)
    ctx.save()
    body(ctx)
    ctx.clip()
    for k, c in enumerate((P["red"], P["orange"], P["yellow"], P["lime"], P["sky"], P["purple"])):
        D.flat_fill(ctx, D.p_rrect(10 + k * 40 / 6.0, 24, 40 / 6.0 + 1, 74, 0), c)
    ctx.restore()
    D.outline(ctx, body, (0.20, 0.18, 0.25), 3)
    cone = D.p_poly([(10, 96), (50, 96), (38, 108), (22, 108)])
    D.flat_fill(ctx, cone, (0.98, 0.85, 0.62))
    D.outline(ctx, cone, (0.45, 0.30, 0.20), 2.5)
    tip = D.p_poly([(22, 108), (38, 108), (30, 118)])
    D.flat_fill(ctx, tip, P["pink"])
    D.blob(ctx, D.p_rrect(10, 4, 40, 22, 8), (0.95, 0.95, 0.98), lw=3, line=(0.35, 0.35, 0.45),
           shade=False)
    D.sparkle(ctx, 30, 15, 7, P["yellow"])
    out.png("multicolor.png", surf)


# Every brush picture has this canvas (the largest stamp), the stamp centred: the brush strip
# spaces its buttons by one picture's width, and a stamp's transparent margin paints nothing.
BRUSH_CANVAS = 56
# Every sticker of both strips sits centred on this canvas, for the same reason; it is a little
# lower than the strip's panel, so no sticker pokes out of it.
STICKER_CANVAS = 116
STICKER_SCALE = 0.84


def brushes(out):
    """White stamps (the brush colour tints them); a stamp is laid every point of a stroke."""
    shapes = [
        ("round", 24), ("round", 36), ("soft", 50), ("star", 40), ("heart", 40), ("round", 14),
        ("flower", 42), ("spray", 48), ("soft", 30), ("round", 56), ("diamond", 36), ("ring", 40),
    ]
    for k, (kind, s) in enumerate(shapes):
        surf, ctx = D.canvas(s, s)
        c = s / 2
        if kind == "round":
            D.flat_fill(ctx, D.p_circle(c, c, c - 1), (1, 1, 1))
        elif kind == "soft":
            g = cairo.RadialGradient(c, c, 0, c, c, c)
            g.add_color_stop_rgba(0, 1, 1, 1, 0.9)
            g.add_color_stop_rgba(1, 1, 1, 1, 0)
            ctx.set_source(g)
            ctx.paint()
        elif kind == "star":
            D.flat_fill(ctx, D.p_star(c, c * 1.05, c - 1, c * 0.45, 5), (1, 1, 1))
        elif kind == "heart":
            D.flat_fill(ctx, D.p_heart(c, c * 1.05, c * 0.78), (1, 1, 1))
        elif kind == "flower":
            for j in range(5):
                a = j * 2 * math.pi / 5
                D.flat_fill(ctx, D.p_circle(c + c * 0.45 * math.cos(a), c + c * 0.45 * math.sin(a),
                                            c * 0.42), (1, 1, 1))
        elif kind == "spray":
            rnd = random.Random(k)
            for _ in range(40):
                a, r = rnd.uniform(0, 2 * math.pi), c * math.sqrt(rnd.random()) * 0.9
                D.flat_fill(ctx, D.p_circle(c + r * math.cos(a), c + r * math.sin(a), 1.4),
                            (1, 1, 1))
        elif kind == "diamond":
            D.flat_fill(ctx, D.p_poly([(c, 1), (s - 1, c), (c, s - 1), (1, c)]), (1, 1, 1))
        elif kind == "ring":
            D.outline(ctx, D.p_circle(c, c, c - 5), (1, 1, 1), 6)
        out.png("Main_Brush_%d.png" % (k + 1), surf, quantize=False, size=(BRUSH_CANVAS, BRUSH_CANVAS))


def sticker(kind):
    s = 140
    surf, ctx = D.canvas(s, s)
    c = s / 2
    ctx.translate(c, c)
    ctx.scale(STICKER_SCALE, STICKER_SCALE)
    ctx.translate(-c, -c + 6)
    white_border = 7

    def stickerize(path, colour, style="grad"):
        D.outline(ctx, path, (1, 1, 1), white_border * 2 + 4)
        D.blob(ctx, path, colour, lw=4.5, style=style)

    if kind == "heart":
        stickerize(D.p_heart(c, c + 4, 40), P["red"])
    elif kind == "star":
        stickerize(D.p_star(c, c + 4, 48, 22, 5, -math.pi / 2, 0.25), P["yellow"])
        D.face(ctx, c, c + 8, 20, "happy")
    elif kind == "smile":
        stickerize(D.p_circle(c, c, 46), P["yellow"], "radial")
        D.face(ctx, c, c + 2, 36, "grin")
    elif kind == "sun":
        for j in range(10):
            a = j * math.pi / 5
            ray = D.p_capsule(c + 34 * math.cos(a), c + 34 * math.sin(a), c + 52 * math.cos(a),
                              c + 52 * math.sin(a), 6)
            D.blob(ctx, ray, P["orange"], lw=3, shade=False, gloss=False)
        stickerize(D.p_circle(c, c, 32), P["yellow"], "radial")
        D.face(ctx, c, c + 2, 24, "happy")
    elif kind == "flower":
        for j in range(6):
            a = j * math.pi / 3
            stickerize(D.p_circle(c + 26 * math.cos(a), c + 26 * math.sin(a), 18), P["pink"])
        stickerize(D.p_circle(c, c, 18), P["yellow"], "radial")
    elif kind == "rainbow":
        for j, col in enumerate((P["red"], P["orange"], P["yellow"], P["lime"], P["sky"], P["purple"])):
            ctx.new_path()
            ctx.arc(c, c + 26, 50 - j * 7, math.pi, 2 * math.pi)
            D.set_rgba(ctx, col)
            ctx.set_line_width(7.5)
            ctx.stroke()
        for x in (c - 40, c + 40):
            from .screens import cloud
            cloud(ctx, x, c + 32, 14)
    elif kind == "butterfly":
        for sx in (-1, 1):
            stickerize(D.p_ellipse(c + sx * 24, c - 14, 24, 28, sx * 0.4), P["purple"])
            stickerize(D.p_ellipse(c + sx * 20, c + 24, 16, 18, -sx * 0.3), P["pink"])
        D.blob(ctx, D.p_capsule(c, c - 30, c, c + 36, 7), P["navy"], lw=3, shade=False)
    elif kind == "plaster":
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(-0.6)
        from .tools import bandage
        D.outline(ctx, D.p_rrect(-52, -20, 104, 40, 20), (1, 1, 1), 16)
        bandage(ctx, P["pink"], 104, 40)
        ctx.restore()
    elif kind == "bear":
        for sx in (-1, 1):
            stickerize(D.p_circle(c + sx * 32, c - 30, 15), P["wood"])
        stickerize(D.p_circle(c, c + 4, 42), P["wood"], "radial")
        D.flat_fill(ctx, D.p_ellipse(c, c + 20, 18, 13), (1.0, 0.88, 0.75))
        D.face(ctx, c, c + 6, 34, "happy")
    elif kind == "balloon":
        ctx.new_path()
        ctx.move_to(c, c + 30)
        ctx.curve_to(c - 10, c + 44, c + 10, c + 50, c, c + 58)
        D.set_rgba(ctx, (0.4, 0.4, 0.5))
        ctx.set_line_width(3)
        ctx.stroke()
        stickerize(D.p_ellipse(c, c - 10, 34, 40), P["sky"], "radial")
    elif kind in ("cat", "dog", "bunny", "frog", "owl", "duck"):
        col = {"cat": P["orange"], "dog": P["wood"], "bunny": (0.95, 0.92, 0.96), "frog": P["lime"],
               "owl": P["purple"], "duck": P["yellow"]}[kind]
        if kind == "cat":
            for sx in (-1, 1):
                stickerize(D.p_poly([(c + sx * 16, c - 30), (c + sx * 40, c - 50), (c + sx * 40, c - 14)]),
                           col)
        elif kind == "dog":
            for sx in (-1, 1):
                stickerize(D.p_ellipse(c + sx * 40, c - 6, 13, 26, sx * 0.3), D.darker(col, 0.3))
        elif kind == "bunny":
            for sx in (-1, 1):
                stickerize(D.p_ellipse(c + sx * 16, c - 44, 11, 28), col)
        elif kind == "frog":
            for sx in (-1, 1):
                stickerize(D.p_circle(c + sx * 22, c - 30, 15), col)
        elif kind == "owl":
            for sx in (-1, 1):
                stickerize(D.p_poly([(c + sx * 14, c - 34), (c + sx * 38, c - 48), (c + sx * 36, c - 18)]),
                           col)
        stickerize(D.p_ellipse(c, c + 4, 42, 38), col, "radial")
        if kind == "owl":
            for sx in (-1, 1):
                D.flat_fill(ctx, D.p_circle(c + sx * 16, c - 2, 13), (1, 1, 1))
        if kind == "duck":
            D.blob(ctx, D.p_ellipse(c, c + 18, 18, 9), P["orange"], lw=3, shade=False)
            D.face(ctx, c, c - 2, 30, "happy")
        elif kind == "frog":
            D.face(ctx, c, c + 4, 36, "grin")
            for sx in (-1, 1):
                D.flat_fill(ctx, D.p_circle(c + sx * 22, c - 30, 7), (0.15, 0.1, 0.15))
                D.flat_fill(ctx, D.p_circle(c + sx * 22 + 2, c - 32, 2.5), (1, 1, 1))
        else:
            D.face(ctx, c, c + 4, 32, "happy")
            if kind in ("cat", "bunny", "dog"):
                D.flat_fill(ctx, D.p_ellipse(c, c + 8, 6, 4), (0.9, 0.35, 0.45))
    elif kind == "ladybug":
        stickerize(D.p_circle(c, c - 30, 16), (0.15, 0.12, 0.18))
        stickerize(D.p_ellipse(c, c + 8, 40, 42), P["red"], "radial")
        ctx.new_path()
        ctx.move_to(c, c - 32)
        ctx.line_to(c, c + 50)
        D.set_rgba(ctx, (0.15, 0.12, 0.18))
        ctx.set_line_width(3.5)
        ctx.stroke()
        for (x, y) in ((-18, -6), (18, -6), (-22, 20), (22, 20), (-8, 36), (8, 36)):
            D.flat_fill(ctx, D.p_circle(c + x, c + y, 6), (0.15, 0.12, 0.18))
    elif kind == "fish":
        stickerize(D.p_poly([(c + 28, c), (c + 54, c - 22), (c + 54, c + 22)]), P["orange"])
        stickerize(D.p_ellipse(c - 6, c, 40, 28), P["sky"], "radial")
        D.flat_fill(ctx, D.p_circle(c - 24, c - 6, 7), (0.15, 0.1, 0.15))
        D.flat_fill(ctx, D.p_circle(c - 22, c - 8, 2.5), (1, 1, 1))
    elif kind == "crown":
        stickerize(D.p_poly([(c - 44, c + 30), (c - 44, c - 22), (c - 22, c), (c, c - 36), (c + 22, c),
                             (c + 44, c - 22), (c + 44, c + 30)]), P["yellow"])
        for x, col in ((-24, P["red"]), (0, P["sky"]), (24, P["lime"])):
            D.flat_fill(ctx, D.p_circle(c + x, c + 16, 6), col)
    elif kind == "cupcake":
        stickerize(D.p_poly([(c - 34, c + 4), (c + 34, c + 4), (c + 24, c + 46), (c - 24, c + 46)]),
                   P["sky"])
        stickerize(D.p_blob([(c - 40, c + 6), (c - 30, c - 22), (c, c - 36), (c + 30, c - 22),
                             (c + 40, c + 6)]), P["pink"])
        stickerize(D.p_circle(c, c - 40, 9), P["red"], "radial")
    return surf


def stickers(out):
    cat1 = ["heart", "star", "smile", "sun", "flower", "rainbow", "butterfly", "plaster", "bear",
            "balloon"]
    cat2 = ["cat", "dog", "fish", "ladybug", "bunny", "frog", "owl", "duck", "crown", "cupcake"]
    for k, kind in enumerate(cat1):
        out.png("Category1_Clip_Art_%d.png" % (k + 1), sticker(kind), trim="all",
                size=(STICKER_CANVAS, STICKER_CANVAS))
    for k, kind in enumerate(cat2):
        out.png("Category2_Clip_Art_%d.png" % (k + 1), sticker(kind), trim="all",
                size=(STICKER_CANVAS, STICKER_CANVAS))


def build(out):
    panels(out)
    pencils(out)
    brushes(out)
    stickers(out)

"""The desktop icon: a cheerful toe in a doctor's head mirror and stethoscope, on the game's teal.

Drawn on a 256-unit square and scaled to every size desktops ask for; the smallest sizes leave out
what would only blur (the stethoscope, the mirror's band, the cheeks' sparkle).
"""

import os

from . import draw as D

P = D.PAL
SIZES = (16, 24, 32, 48, 64, 128, 256)
SKIN = (1.00, 0.80, 0.66)
STEEL = (0.78, 0.83, 0.90)


def _icon(ctx, small):
    tile = D.p_rrect(10, 10, 236, 236, 52)
    D.grad_fill(ctx, tile, P["teal"], top=D.lighter(P["mint"], 0.2), bottom=P["teal"])
    D.outline(ctx, tile, D.darker(P["teal"], 0.45), 8)

    # The toe, rising from the bottom edge, nail on top.
    toe = D.p_blob([(64, 246), (56, 150), (74, 84), (128, 52), (182, 84), (200, 150), (192, 246)],
                   True, 0.9)
    ctx.save()
    tile(ctx)
    ctx.clip()
    D.blob(ctx, toe, SKIN, lw=8, line=D.darker(SKIN, 0.55))
    ctx.restore()
    nail = D.p_ellipse(128, 92, 40, 26)
    D.blob(ctx, nail, (1.0, 0.90, 0.90), lw=5, line=D.darker(SKIN, 0.45), shade=False)
    D.face(ctx, 128, 168, 64, "happy")

    # The head mirror on its band, over the nail.
    if not small:
        ctx.new_path()
        ctx.move_to(66, 108)
        ctx.curve_to(96, 128, 160, 128, 190, 108)
        D.set_rgba(ctx, D.darker(P["navy"], 0.1))
        ctx.set_line_width(9)
        ctx.stroke()
    mirror = D.p_circle(150, 100, 30 if not small else 36)
    D.blob(ctx, mirror, STEEL, lw=6, line=D.darker(STEEL, 0.55))
    D.flat_fill(ctx, D.p_circle(150, 100, 9), D.darker(STEEL, 0.6))

    # The stethoscope round the toe's neck.
    if not small:
        ctx.new_path()
        ctx.move_to(78, 196)
        ctx.curve_to(88, 236, 168, 236, 178, 196)
        D.set_rgba(ctx, (0.30, 0.35, 0.50))
        ctx.set_line_width(8)
        ctx.stroke()
        D.blob(ctx, D.p_circle(128, 226, 14), STEEL, lw=5, line=D.darker(STEEL, 0.55), shade=False)

    # The red cross badge.
    badge = D.p_circle(62, 64, 40 if not small else 46)
    D.blob(ctx, badge, (1, 1, 1), lw=6, line=D.darker(P["red"], 0.4), shade=False)
    D.cross(ctx, 62, 64, 26 if not small else 30, P["red"], lw=0 if small else 3)


def build(icons_dir):
    """Writes korvalin-<size>.png for every size into icons_dir; returns the file names."""
    from .output import _surface_to_image

    os.makedirs(icons_dir, exist_ok=True)
    names = []
    for size in SIZES:
        surf, ctx = D.canvas(size, size)
        ctx.scale(size / 256.0, size / 256.0)
        _icon(ctx, small=size < 32)
        name = "korvalin-%d.png" % size
        _surface_to_image(surf).save(os.path.join(icons_dir, name), "PNG", optimize=True)
        names.append(name)
    return names

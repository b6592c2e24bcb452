"""Drawing helpers shared by every picture: canvases, colours, outlined soft shapes, text.

All helpers work in cairo's own pixel space (origin top left, y down). Shapes are built as
"path functions" (callables that add a path to a context) so that one shape can be filled,
outlined, shadowed and clipped without being described twice.
"""

import math

import cairo

FONT = "Comfortaa"

# The house palette: bright, warm and a little soft, so that every screen feels like one game.
PAL = {
    "red": (0.93, 0.30, 0.33),
    "coral": (1.00, 0.48, 0.42),
    "orange": (1.00, 0.62, 0.18),
    "yellow": (1.00, 0.84, 0.25),
    "lime": (0.55, 0.85, 0.30),
    "green": (0.30, 0.75, 0.45),
    "mint": (0.55, 0.90, 0.80),
    "teal": (0.15, 0.70, 0.72),
    "sky": (0.45, 0.78, 0.98),
    "blue": (0.22, 0.48, 0.92),
    "navy": (0.16, 0.24, 0.52),
    "purple": (0.60, 0.42, 0.88),
    "pink": (1.00, 0.55, 0.75),
    "white": (1.0, 1.0, 1.0),
    "cream": (1.00, 0.97, 0.90),
    "grey": (0.72, 0.76, 0.80),
    "steel": (0.62, 0.68, 0.75),
    "wood": (0.80, 0.56, 0.34),
    "ink": (0.20, 0.16, 0.22),
}


def rgb255(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


def darker(c, f=0.35):
    return mix(c, (0.12, 0.06, 0.10), f)


def lighter(c, f=0.45):
    return mix(c, (1, 1, 1), f)


def canvas(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(surf)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


def set_rgba(ctx, c, a=1.0):
    ctx.set_source_rgba(c[0], c[1], c[2], a)


# ---------------------------------------------------------------- path functions


def p_circle(cx, cy, r):
    def f(ctx):
        ctx.new_sub_path()
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        ctx.close_path()

    return f


def p_ellipse(cx, cy, rx, ry, angle=0.0):
    def f(ctx):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(angle)
        ctx.scale(rx, ry)
        ctx.new_sub_path()
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.close_path()
        ctx.restore()

    return f


def p_rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)

    def f(ctx):
        ctx.new_sub_path()
        ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
        ctx.close_path()

    return f


def p_capsule(x1, y1, x2, y2, r1, r2=None):
    """A rounded limb from (x1, y1) with radius r1 to (x2, y2) with radius r2."""
    if r2 is None:
        r2 = r1
    dx, dy = x2 - x1, y2 - y1
    d = math.hypot(dx, dy) or 1e-6
    a = math.atan2(dy, dx)
    # tangent angle offset for unequal radii
    s = max(-0.99, min(0.99, (r1 - r2) / d))
    off = math.acos(s)

    def f(ctx):
        ctx.new_sub_path()
        ctx.arc(x2, y2, r2, a - off, a + off)
        ctx.arc(x1, y1, r1, a + off, a - off + 2 * math.pi)
        ctx.close_path()

    return f


def p_poly(points, closed=True):
    def f(ctx):
        ctx.new_sub_path()
        ctx.move_to(*points[0])
        for p in points[1:]:
            ctx.line_to(*p)
        if closed:
            ctx.close_path()

    return f


def _catmull(points, closed, tension=1.0):
    n = len(points)
    segs = []
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        segs.append((c1, c2, p2))
    return segs


def p_blob(points, closed=True, tension=1.0):
    """A smooth curve through the points (Catmull-Rom turned into Bezier segments)."""

    def f(ctx):
        ctx.new_sub_path()
        ctx.move_to(*points[0])
        for c1, c2, p in _catmull(points, closed, tension):
            ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p[0], p[1])
        if closed:
            ctx.close_path()

    return f


def p_star(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2, round_=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if round_ > 0:
        return p_blob(pts, True, round_)
    return p_poly(pts)


def p_heart(cx, cy, s):
    def f(ctx):
        ctx.new_sub_path()
        ctx.move_to(cx, cy + 0.85 * s)
        ctx.curve_to(cx - 1.25 * s, cy + 0.05 * s, cx - 0.95 * s, cy - 1.05 * s, cx, cy - 0.45 * s)
        ctx.curve_to(cx + 0.95 * s, cy - 1.05 * s, cx + 1.25 * s, cy + 0.05 * s, cx, cy + 0.85 * s)
        ctx.close_path()

    return f


def p_union(*fns):
    def f(ctx):
        for fn in fns:
            fn(ctx)

    return f


def p_drop(cx, cy, r):
    """A water or blood drop, point up, round bottom centred at (cx, cy)."""

    def f(ctx):
        ctx.new_sub_path()
        ctx.move_to(cx, cy - 2.2 * r)
        ctx.curve_to(cx + 0.35 * r, cy - 1.4 * r, cx + r, cy - 0.75 * r, cx + r, cy)
        ctx.arc(cx, cy, r, 0, math.pi)
        ctx.curve_to(cx - r, cy - 0.75 * r, cx - 0.35 * r, cy - 1.4 * r, cx, cy - 2.2 * r)
        ctx.close_path()

    return f


# ---------------------------------------------------------------- painting


def _extents(ctx, path):
    ctx.new_path()
    path(ctx)
    e = ctx.fill_extents()
    ctx.new_path()
    return e


def grad_fill(ctx, path, c, top=None, bottom=None, alpha=1.0):
    """Fill with a soft top-to-bottom gradient around colour c."""
    top = lighter(c, 0.30) if top is None else top
    bottom = darker(c, 0.12) if bottom is None else bottom
    x0, y0, x1, y1 = _extents(ctx, path)
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, top[0], top[1], top[2], alpha)
    g.add_color_stop_rgba(0.55, c[0], c[1], c[2], alpha)
    g.add_color_stop_rgba(1, bottom[0], bottom[1], bottom[2], alpha)
    ctx.new_path()
    path(ctx)
    ctx.set_source(g)
    ctx.fill()


def radial_fill(ctx, path, c, hx=0.35, hy=0.3, light=0.35, dark=0.18, alpha=1.0):
    """Fill with a ball-like radial gradient, the light coming from the upper left."""
    x0, y0, x1, y1 = _extents(ctx, path)
    w, h = x1 - x0, y1 - y0
    fx, fy = x0 + w * hx, y0 + h * hy
    r = max(w, h) * 0.85
    g = cairo.RadialGradient(fx, fy, 0, fx, fy, r)
    lc, dc = lighter(c, light), darker(c, dark)
    g.add_color_stop_rgba(0, lc[0], lc[1], lc[2], alpha)
    g.add_color_stop_rgba(0.5, c[0], c[1], c[2], alpha)
    g.add_color_stop_rgba(1, dc[0], dc[1], dc[2], alpha)
    ctx.new_path()
    path(ctx)
    ctx.set_source(g)
    ctx.fill()


def flat_fill(ctx, path, c, alpha=1.0):
    ctx.new_path()
    path(ctx)
    set_rgba(ctx, c, alpha)
    ctx.fill()


def outline(ctx, path, c, lw=5.0, alpha=1.0):
    ctx.new_path()
    path(ctx)
    set_rgba(ctx, c, alpha)
    ctx.set_line_width(lw)
    ctx.stroke()


def shadow(ctx, path, dx=0, dy=6, alpha=0.22, blur=6):
    """A soft drop shadow: the shape stroked with growing width and falling alpha."""
    ctx.save()
    ctx.translate(dx, dy)
    steps = max(1, int(blur))
    for i in range(steps, 0, -1):
        ctx.new_path()
        path(ctx)
        ctx.set_source_rgba(0.1, 0.05, 0.15, alpha / steps)
        ctx.set_line_width(i * 2.0)
        ctx.stroke_preserve()
        ctx.fill()
    ctx.restore()


def blob(ctx, path, c, lw=5.0, line=None, style="grad", shade=True, gloss=True, alpha=1.0):
    """The house shape: soft shadow, gradient body, darker soft outline and a gloss highlight."""
    line = darker(c, 0.45) if line is None else line
    if shade:
        shadow(ctx, path, 0, lw * 0.9, 0.20, max(2, lw))
    if style == "grad":
        grad_fill(ctx, path, c, alpha=alpha)
    elif style == "radial":
        radial_fill(ctx, path, c, alpha=alpha)
    else:
        flat_fill(ctx, path, c, alpha=alpha)
    if gloss:
        add_gloss(ctx, path)
    if lw > 0:
        outline(ctx, path, line, lw)


def add_gloss(ctx, path, strength=0.40):
    x0, y0, x1, y1 = _extents(ctx, path)
    w, h = x1 - x0, y1 - y0
    ctx.save()
    ctx.new_path()
    path(ctx)
    ctx.clip()
    g = cairo.LinearGradient(0, y0, 0, y0 + h * 0.5)
    g.add_color_stop_rgba(0, 1, 1, 1, strength)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    p_ellipse(x0 + w * 0.45, y0 + h * 0.22, w * 0.38, h * 0.17)(ctx)
    ctx.fill()
    ctx.restore()


def union_outline(ctx, paths, fills, line, lw):
    """Several overlapping shapes that read as one body: outline the union, then fill each."""
    for p in paths:
        outline(ctx, p, line, lw * 2)
    for p, f in zip(paths, fills):
        f(ctx, p)


def sparkle(ctx, cx, cy, r, c=(1, 1, 1), alpha=0.9):
    p = p_star(cx, cy, r, r * 0.28, 4, 0)
    flat_fill(ctx, p, c, alpha)


# ---------------------------------------------------------------- text


def text_path(ctx, s, size, bold=True):
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    return ctx.text_extents(s)


def text(ctx, s, cx, cy, size, c, line=None, lw=0.0, bold=True, align="center", max_w=None,
         shadow_=False):
    """Centred (or left-aligned) text with an optional soft outline; shrinks to max_w."""
    ext = text_path(ctx, s, size, bold)
    if max_w and ext.width > max_w:
        size = size * max_w / ext.width
        ext = text_path(ctx, s, size, bold)
    if align == "center":
        x = cx - ext.width / 2 - ext.x_bearing
    else:
        x = cx - ext.x_bearing
    y = cy - ext.height / 2 - ext.y_bearing
    if shadow_:
        ctx.new_path()
        ctx.move_to(x + size * 0.05, y + size * 0.07)
        ctx.text_path(s)
        ctx.set_source_rgba(0.1, 0.05, 0.2, 0.28)
        ctx.fill()
    ctx.new_path()
    ctx.move_to(x, y)
    ctx.text_path(s)
    if line is not None and lw > 0:
        set_rgba(ctx, line)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    set_rgba(ctx, c)
    ctx.fill()
    return ext


# ---------------------------------------------------------------- small reusable pieces


def face(ctx, cx, cy, s, mood="happy", eye=(0.16, 0.10, 0.18), blink=False):
    """Two shiny eyes, cheeks and a mouth, scaled by s (about the face's half width)."""
    ex = 0.38 * s
    ey = -0.12 * s
    for sx in (-1, 1):
        x = cx + sx * ex
        if blink:
            ctx.new_path()
            ctx.move_to(x - 0.16 * s, cy + ey)
            ctx.curve_to(x - 0.08 * s, cy + ey + 0.1 * s, x + 0.08 * s, cy + ey + 0.1 * s,
                         x + 0.16 * s, cy + ey)
            set_rgba(ctx, eye)
            ctx.set_line_width(max(2, 0.07 * s))
            ctx.stroke()
        else:
            flat_fill(ctx, p_ellipse(x, cy + ey, 0.14 * s, 0.18 * s), eye)
            flat_fill(ctx, p_circle(x + 0.05 * s, cy + ey - 0.07 * s, 0.055 * s), (1, 1, 1))
        flat_fill(ctx, p_ellipse(x + sx * 0.14 * s, cy + 0.16 * s, 0.14 * s, 0.08 * s),
                  (1.0, 0.45, 0.55), 0.45)
    ctx.new_path()
    if mood == "happy":
        ctx.move_to(cx - 0.2 * s, cy + 0.12 * s)
        ctx.curve_to(cx - 0.1 * s, cy + 0.3 * s, cx + 0.1 * s, cy + 0.3 * s, cx + 0.2 * s,
                     cy + 0.12 * s)
        set_rgba(ctx, eye)
        ctx.set_line_width(max(2, 0.07 * s))
        ctx.stroke()
    elif mood == "open":
        p = p_ellipse(cx, cy + 0.2 * s, 0.14 * s, 0.12 * s)
        flat_fill(ctx, p, (0.55, 0.12, 0.22))
        flat_fill(ctx, p_ellipse(cx, cy + 0.27 * s, 0.08 * s, 0.04 * s), (1, 0.5, 0.55))
    elif mood == "grin":
        ctx.move_to(cx - 0.26 * s, cy + 0.1 * s)
        ctx.curve_to(cx - 0.1 * s, cy + 0.42 * s, cx + 0.1 * s, cy + 0.42 * s, cx + 0.26 * s,
                     cy + 0.1 * s)
        ctx.close_path()
        set_rgba(ctx, (0.55, 0.12, 0.22))
        ctx.fill_preserve()
        set_rgba(ctx, eye)
        ctx.set_line_width(max(1.5, 0.05 * s))
        ctx.stroke()
    elif mood == "sad":
        ctx.move_to(cx - 0.18 * s, cy + 0.28 * s)
        ctx.curve_to(cx - 0.08 * s, cy + 0.14 * s, cx + 0.08 * s, cy + 0.14 * s, cx + 0.18 * s,
                     cy + 0.28 * s)
        set_rgba(ctx, eye)
        ctx.set_line_width(max(2, 0.07 * s))
        ctx.stroke()


def cross(ctx, cx, cy, s, c=None, line=None, lw=None):
    """The medical cross used on kits, buttons and signs."""
    c = PAL["red"] if c is None else c
    a = s * 0.34
    pts = [(cx - a, cy - s), (cx + a, cy - s), (cx + a, cy - a), (cx + s, cy - a), (cx + s, cy + a),
           (cx + a, cy + a), (cx + a, cy + s), (cx - a, cy + s), (cx - a, cy + a), (cx - s, cy + a),
           (cx - s, cy - a), (cx - a, cy - a)]
    p = p_blob(pts, True, 0.15)
    blob(ctx, p, c, lw=(s * 0.12 if lw is None else lw), line=line, shade=False)


def round_button(ctx, cx, cy, r, c, lw=None):
    """The round, glossy base of most buttons."""
    lw = r * 0.09 if lw is None else lw
    p = p_circle(cx, cy, r)
    shadow(ctx, p, 0, r * 0.08, 0.28, r * 0.08)
    radial_fill(ctx, p, c, 0.4, 0.25, 0.45, 0.25)
    inner = p_circle(cx, cy, r * 0.86)
    outline(ctx, inner, lighter(c, 0.55), r * 0.04, 0.6)
    add_gloss(ctx, p, 0.45)
    outline(ctx, p, darker(c, 0.5), lw)

"""Front screens: splash, main screen, settings, patient selection and shared small buttons."""

import math
import random

import cairo

from . import draw as D
from . import foot

P = D.PAL
W, H = 768, 1024


def sky_wall(ctx, top, bottom, w=W, h=H):
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    ctx.set_source(g)
    ctx.paint()


def cloud(ctx, cx, cy, s, alpha=0.95):
    parts = [(-0.9, 0.15, 0.55), (-0.35, -0.25, 0.7), (0.35, -0.15, 0.62), (0.9, 0.2, 0.5),
             (0, 0.25, 0.6)]
    path = D.p_union(*[D.p_circle(cx + x * s, cy + y * s, r * s) for x, y, r in parts])
    D.flat_fill(ctx, path, (1, 1, 1), alpha)


def confetti(ctx, rnd, n, w, h, alpha=0.5, size=(5, 11), avoid=None):
    cols = [P["pink"], P["yellow"], P["sky"], P["mint"], P["coral"], P["purple"]]
    for _ in range(n):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        if avoid and avoid(x, y):
            continue
        c = rnd.choice(cols)
        r = rnd.uniform(*size)
        kind = rnd.random()
        if kind < 0.45:
            D.flat_fill(ctx, D.p_circle(x, y, r), c, alpha)
        elif kind < 0.75:
            D.flat_fill(ctx, D.p_star(x, y, r * 1.4, r * 0.6, 5, rnd.uniform(0, 6), 0.4), c, alpha)
        else:
            D.flat_fill(ctx, D.p_heart(x, y, r), c, alpha)


def main_bg(out):
    surf, ctx = D.canvas(W, H)
    sky_wall(ctx, (0.55, 0.82, 1.0), (0.80, 0.94, 1.0))
    # a sunny sky with soft hills: the title sits in the sky, the leg rises from the meadow
    # the game stretches this picture by 1.15 in height, so round things are drawn squashed
    sun = D.p_ellipse(330, 120, 64, 64 / 1.15)
    D.flat_fill(ctx, D.p_ellipse(330, 120, 100, 100 / 1.15), (1, 0.95, 0.6), 0.35)
    D.radial_fill(ctx, sun, P["yellow"], 0.4, 0.3, 0.4, 0.1)
    for (x, y, s) in ((600, 230, 56), (120, 300, 44), (660, 400, 34), (470, 60, 30)):
        cloud(ctx, x, y, s)
    for k, (c, y0, amp) in enumerate((((0.62, 0.88, 0.55), 700, 40), ((0.48, 0.80, 0.45), 780, 30),
                                      ((0.40, 0.72, 0.40), 860, 22))):
        ctx.new_path()
        ctx.move_to(0, H)
        for x in range(0, W + 16, 16):
            ctx.line_to(x, y0 + amp * math.sin(x / 140.0 + k * 1.7))
        ctx.line_to(W, H)
        ctx.close_path()
        D.set_rgba(ctx, c)
        ctx.fill()
    rnd = random.Random(3)
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(800, H)
        c = rnd.choice([P["pink"], P["yellow"], (1, 1, 1), P["coral"]])
        for k in range(5):
            a = k * 2 * math.pi / 5
            D.flat_fill(ctx, D.p_circle(x + 5 * math.cos(a), y + 5 * math.sin(a), 4), c, 0.95)
        D.flat_fill(ctx, D.p_circle(x, y, 3), P["yellow"])
    out.jpg("main_screen_bg.jpg", surf)


def title(out):
    """The game's name on a banner; hung from its top, so the top edge is the picture's top."""
    w, h = 620, 270
    surf, ctx = D.canvas(w, h)
    # two strings from the top edge
    for x in (150, 470):
        ctx.new_path()
        ctx.move_to(x, 0)
        ctx.line_to(x, 60)
        D.set_rgba(ctx, (0.55, 0.40, 0.30))
        ctx.set_line_width(6)
        ctx.stroke()
    board = D.p_rrect(20, 50, w - 40, 170, 60)
    D.blob(ctx, board, P["yellow"], lw=8, line=(0.80, 0.42, 0.10))
    inner = D.p_rrect(36, 64, w - 72, 142, 48)
    D.outline(ctx, inner, (1, 1, 1), 4, 0.6)
    letters = "Korvalin"
    cols = [P["red"], P["orange"], P["green"], P["blue"], P["purple"], P["pink"], P["teal"],
            P["coral"]]
    ctx.select_font_face(D.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    size = 110
    ctx.set_font_size(size)
    total = ctx.text_extents(letters).x_advance
    x = w / 2 - total / 2
    for k, ch in enumerate(letters):
        adv = ctx.text_extents(ch).x_advance
        ctx.save()
        ctx.translate(x + adv / 2, 150 + 6 * math.sin(k * 1.3))
        ctx.rotate(0.06 * math.sin(k * 2.1))
        D.text(ctx, ch, 0, 0, size, cols[k % len(cols)], (1, 1, 1), 14, shadow_=True)
        D.text(ctx, ch, 0, 0, size, cols[k % len(cols)], D.darker(cols[k % len(cols)], 0.5), 4)
        ctx.restore()
        x += adv
    rib = D.p_rrect(170, 200, 280, 58, 29)
    D.blob(ctx, rib, P["red"], lw=5)
    D.text(ctx, "Toe Doctor", 310, 229, 34, (1, 1, 1), D.darker(P["red"], 0.5), 3)
    for (x, y) in ((50, 90), (570, 80), (560, 200)):
        D.sparkle(ctx, x, y, 16, (1, 1, 1))
    out.png("main_screen_game_name.png", surf)


def mascot(ctx, frame):
    """A cheerful little nurse germ-buster with a head mirror; frames wave and blink."""
    body = D.p_blob([(70, 40), (118, 62), (126, 120), (100, 160), (40, 160), (14, 120), (22, 62)])
    c = (0.55, 0.85, 0.95)
    arm_a = [-0.6, -1.0, -1.4][frame]
    ctx.save()
    ctx.translate(112, 96)
    ctx.rotate(arm_a)
    arm = D.p_capsule(0, 0, 0, -48, 12, 11)
    D.blob(ctx, arm, c, lw=4, shade=False)
    D.flat_fill(ctx, D.p_circle(0, -50, 14), (1, 1, 1))
    D.outline(ctx, D.p_circle(0, -50, 14), D.darker(c, 0.4), 4)
    ctx.restore()
    D.blob(ctx, body, c, lw=5)
    # nurse cap
    cap = D.p_blob([(40, 50), (70, 22), (100, 50), (88, 60), (52, 60)], True, 0.5)
    D.blob(ctx, cap, (1, 1, 1), lw=4, line=(0.5, 0.6, 0.7), shade=False)
    D.cross(ctx, 70, 44, 9, P["red"], lw=2)
    D.face(ctx, 70, 100, 40, "happy" if frame != 1 else "grin", blink=(frame == 2))
    # stethoscope
    ctx.new_path()
    ctx.move_to(44, 126)
    ctx.curve_to(52, 152, 88, 152, 96, 126)
    D.set_rgba(ctx, (0.3, 0.35, 0.5))
    ctx.set_line_width(4)
    ctx.stroke()
    D.blob(ctx, D.p_circle(70, 148, 8), STEEL_, lw=3, shade=False)
    for x in (44, 96):
        D.flat_fill(ctx, D.p_ellipse(x, 168, 16, 8), D.darker(c, 0.2))
    if frame == 1:
        D.sparkle(ctx, 136, 30, 9, P["yellow"])


STEEL_ = (0.75, 0.80, 0.88)


def front_small(out):
    for f in range(3):
        surf, ctx = D.canvas(150, 180)
        mascot(ctx, f)
        out.png("G%d.png" % (f + 1), surf)
    # the main screen's leg: patient 1 with a bright plaster on the big toe, rising from below
    k = 0.68
    full = foot.leg_picture(1, k)
    w, h = full.get_width(), full.get_height()
    surf, ctx = D.canvas(w, 600)
    ctx.set_source_surface(full, 0, 600 - h)
    ctx.paint()
    fr = foot.leg_frame(k)
    t = foot.Toe(0)
    x, y = fr(*t.at(-40, 0))
    ctx.save()
    ctx.translate(x, y + 600 - h)
    ctx.rotate(t.angle_px() - 0.5)
    from . import tools
    tools.bandage(ctx, P["pink"], 120, 44)
    ctx.restore()
    out.png("main_screen_leg.png", surf)
    # play button
    surf, ctx = D.canvas(230, 130)
    p = D.p_rrect(10, 10, 210, 104, 52)
    D.blob(ctx, p, P["green"], lw=7, line=D.darker(P["green"], 0.5))
    tri = D.p_blob([(62, 36), (96, 62), (62, 88)], True, 0.3)
    D.blob(ctx, tri, (1, 1, 1), lw=4, line=D.darker(P["green"], 0.5), shade=False, gloss=False)
    D.text(ctx, "Play", 150, 62, 44, (1, 1, 1), D.darker(P["green"], 0.55), 5)
    out.png("main_play_btn.png", surf)
    # the button panel: a cheerful shelf of medicine at the lower right, clear of the play button
    surf, ctx = D.canvas(768, 240)
    shelf = D.p_rrect(470, 170, 290, 36, 14)
    D.blob(ctx, shelf, P["wood"], lw=5)
    for (x, c, hh) in ((505, P["pink"], 70), (560, P["sky"], 95), (615, P["lime"], 60)):
        b = D.p_rrect(x - 22, 170 - hh, 44, hh, 14)
        D.blob(ctx, b, c, lw=4, shade=False)
        D.flat_fill(ctx, D.p_rrect(x - 10, 162 - hh, 20, 14, 4), D.darker(c, 0.3))
        D.cross(ctx, x, 170 - hh / 2, 9, (1, 1, 1), lw=2)
    box = D.p_rrect(650, 92, 100, 78, 16)
    D.blob(ctx, box, (1, 1, 1), lw=5, line=(0.5, 0.55, 0.65))
    D.cross(ctx, 700, 131, 22, P["red"], lw=3)
    D.blob(ctx, D.p_heart(700, 40, 20), P["red"], lw=4, shade=False)
    out.png("main_screen_btn_panel.png", surf)
    # settings gear and sound switch
    surf, ctx = D.canvas(110, 110)
    D.round_button(ctx, 55, 55, 48, P["purple"])
    gear = D.p_star(55, 55, 30, 22, 8, 0, 0.25)
    D.blob(ctx, gear, (1, 1, 1), lw=3.5, line=D.darker(P["purple"], 0.5), shade=False, gloss=False)
    D.flat_fill(ctx, D.p_circle(55, 55, 10), D.lighter(P["purple"], 0.2))
    D.outline(ctx, D.p_circle(55, 55, 10), D.darker(P["purple"], 0.5), 3)
    out.png("setting.png", surf)
    for name, on in (("soundon.png", True), ("soundoff.png", False)):
        surf, ctx = D.canvas(110, 110)
        D.round_button(ctx, 55, 55, 48, P["sky"] if on else P["grey"])
        spk = D.p_poly([(30, 45), (44, 45), (60, 30), (60, 80), (44, 65), (30, 65)])
        D.blob(ctx, spk, (1, 1, 1), lw=3.5, line=(0.2, 0.3, 0.5), shade=False, gloss=False)
        if on:
            for r in (12, 22):
                ctx.new_path()
                ctx.arc(62, 55, r, -0.8, 0.8)
                D.set_rgba(ctx, (1, 1, 1))
                ctx.set_line_width(5)
                ctx.stroke()
        else:
            for a, b in (((68, 44), (88, 66)), ((88, 44), (68, 66))):
                ctx.new_path()
                ctx.move_to(*a)
                ctx.line_to(*b)
                D.set_rgba(ctx, P["red"])
                ctx.set_line_width(7)
                ctx.stroke()
        out.png(name, surf)


def splash(out):
    surf, ctx = D.canvas(W, H)
    sky_wall(ctx, (1.0, 0.92, 0.96), (0.86, 0.94, 1.0))
    rnd = random.Random(11)
    confetti(ctx, rnd, 70, W, H, 0.45)
    D.blob(ctx, D.p_heart(384, 420, 150), P["red"], lw=10)
    D.cross(ctx, 384, 400, 60, (1, 1, 1), line=D.darker(P["red"], 0.4), lw=6)
    D.text(ctx, "Korvalin", 384, 690, 100, P["blue"], (1, 1, 1), 16, shadow_=True)
    D.text(ctx, "Korvalin", 384, 690, 100, P["blue"], D.darker(P["blue"], 0.5), 4)
    D.text(ctx, "little toe doctors", 384, 790, 40, P["purple"])
    out.png("splash_tarvix_portarit.png", surf)


def level_bg(out):
    surf, ctx = D.canvas(W, H)
    sky_wall(ctx, (1.0, 0.93, 0.80), (1.0, 0.84, 0.78))
    # soft striped wallpaper and a floor
    for k in range(0, W, 64):
        D.flat_fill(ctx, D.p_rrect(k, 0, 32, 800, 0), (1, 1, 1), 0.18)
    D.grad_fill(ctx, D.p_rrect(0, 800, W, 224, 0), (0.80, 0.62, 0.45))
    for k in range(0, W, 96):
        ctx.new_path()
        ctx.move_to(k, 800)
        ctx.line_to(k - 40, H)
        D.set_rgba(ctx, (0.62, 0.45, 0.30), 0.6)
        ctx.set_line_width(3)
        ctx.stroke()
    rnd = random.Random(5)
    confetti(ctx, rnd, 40, W, 780, 0.35)
    banner = D.p_rrect(104, 22, 560, 100, 50)
    D.blob(ctx, banner, P["sky"], lw=7, line=D.darker(P["sky"], 0.5))
    D.text(ctx, "Who needs a doctor?", 384, 72, 40, (1, 1, 1), D.darker(P["sky"], 0.55), 5)
    out.jpg("level_screen_bg.jpg", surf)


def level_legs(out):
    cards = {1: P["sky"], 2: P["mint"], 3: P["yellow"], 4: P["pink"]}
    for n in range(1, 5):
        cw, ch = 320, 340
        surf, ctx = D.canvas(cw, ch)
        card = D.p_rrect(8, 8, cw - 16, ch - 20, 36)
        D.shadow(ctx, card, 0, 7, 0.3, 7)
        D.grad_fill(ctx, card, D.lighter(cards[n], 0.45))
        ctx.save()
        card(ctx)
        ctx.clip()
        rnd = random.Random(n)
        confetti(ctx, rnd, 18, cw, ch, 0.35)
        k = 0.355
        leg = foot.leg_picture(n, k)
        ctx.set_source_surface(leg, (cw - leg.get_width()) / 2 - 4, ch - 12 - leg.get_height() + 2)
        ctx.paint()
        ctx.restore()
        D.outline(ctx, card, D.darker(cards[n], 0.45), 7)
        D.outline(ctx, D.p_rrect(18, 18, cw - 36, ch - 40, 28), (1, 1, 1), 3, 0.7)
        # name tag with the patient's number
        tag = D.p_circle(46, 46, 26)
        D.blob(ctx, tag, P["red"], lw=4, shade=False)
        D.text(ctx, str(n), 46, 47, 32, (1, 1, 1))
        out.png("level_screen_leg%d.png" % n, surf)


def small_buttons(out):
    # back arrow buttons: patient selection and the rooms' corner menu button
    surf, ctx = D.canvas(120, 120)
    D.round_button(ctx, 60, 60, 52, P["orange"])
    arr = D.p_poly([(36, 60), (62, 34), (62, 50), (86, 50), (86, 70), (62, 70), (62, 86)])
    D.blob(ctx, D.p_blob([(36, 60), (62, 34), (62, 50), (86, 50), (86, 70), (62, 70), (62, 86)],
                         True, 0.12), (1, 1, 1), lw=4, line=D.darker(P["orange"], 0.5), shade=False,
           gloss=False)
    out.png("level_back_btn.png", surf)
    surf, ctx = D.canvas(110, 110)
    D.round_button(ctx, 55, 55, 48, P["blue"])
    D.blob(ctx, D.p_blob([(30, 55), (54, 32), (54, 46), (80, 46), (80, 64), (54, 64), (54, 78)], True,
                         0.12), (1, 1, 1), lw=4, line=D.darker(P["blue"], 0.5), shade=False, gloss=False)
    out.png("menu.png", surf)
    surf, ctx = D.canvas(110, 110)
    D.round_button(ctx, 55, 55, 48, P["green"])
    house = D.p_poly([(55, 26), (84, 52), (76, 52), (76, 80), (34, 80), (34, 52), (26, 52)])
    D.blob(ctx, house, (1, 1, 1), lw=4, line=D.darker(P["green"], 0.5), shade=False, gloss=False)
    D.flat_fill(ctx, D.p_rrect(48, 60, 14, 20, 4), D.darker(P["green"], 0.2))
    out.png("Home_More.png", surf)
    # video badge on the locked patient
    surf, ctx = D.canvas(140, 100)
    p = D.p_rrect(8, 8, 124, 80, 22)
    D.blob(ctx, p, P["red"], lw=5)
    tri = D.p_blob([(56, 28), (90, 48), (56, 68)], True, 0.25)
    D.blob(ctx, tri, (1, 1, 1), lw=3, line=D.darker(P["red"], 0.5), shade=False, gloss=False)
    for x in (22, 118):
        for y in (24, 48, 72):
            D.flat_fill(ctx, D.p_rrect(x - 5, y - 5, 10, 10, 3), (1, 1, 1), 0.85)
    out.png("LS_WatchAd.png", surf)
    # lock badge for strip items
    surf, ctx = D.canvas(60, 66)
    ctx.new_path()
    ctx.arc(30, 28, 14, math.pi, 0)
    D.set_rgba(ctx, (0.45, 0.48, 0.55))
    ctx.set_line_width(7)
    ctx.stroke()
    body = D.p_rrect(8, 26, 44, 36, 10)
    D.blob(ctx, body, P["yellow"], lw=4, line=(0.6, 0.42, 0.1))
    D.flat_fill(ctx, D.p_circle(30, 42, 5), (0.4, 0.3, 0.1))
    out.png("lock1.png", surf)
    # the round-fade iris: a white disc on transparent, drawn large since the transition shows it
    # up to 17 times its size. A margin of clear pixels keeps the disc off the picture's edges: a
    # disc touching them is cut there, and 17 times larger the cuts show as flat sides.
    surf, ctx = D.canvas(256, 256)
    D.flat_fill(ctx, D.p_circle(128, 128, 120), (1, 1, 1))
    out.png("round_fade_mask.png", surf, quantize=False)


def build(out):
    splash(out)
    main_bg(out)
    title(out)
    front_small(out)
    level_bg(out)
    level_legs(out)
    small_buttons(out)

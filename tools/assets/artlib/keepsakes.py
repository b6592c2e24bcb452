"""The grown-ups' gate (its card, number buttons and close button) and the studio's own keeping
tools: the save and undo buttons and the gentle card shown when a picture could not be saved."""

import math

from . import draw as D

P = D.PAL
INK = D.PAL["ink"]


def _line(ctx, points, c, lw):
    ctx.new_path()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    D.set_rgba(ctx, c)
    ctx.set_line_width(lw)
    ctx.stroke()


def gate(out):
    # The card the question is written on: cream paper with a soft purple frame, a padlock on top.
    # Its text comes from the game (the question changes every time), so the middle stays plain.
    w, h = 600, 470
    surf, ctx = D.canvas(w, h)
    card = D.p_rrect(10, 40, w - 20, h - 56, 44)
    D.blob(ctx, card, P["cream"], lw=8, line=D.darker(P["purple"], 0.35), gloss=False)
    D.outline(ctx, D.p_rrect(30, 60, w - 60, h - 96, 30), D.lighter(P["purple"], 0.35), 4, 0.8)
    ctx.new_path()
    ctx.arc(w / 2, 42, 22, math.pi, 0)
    D.set_rgba(ctx, (0.45, 0.48, 0.55))
    ctx.set_line_width(9)
    ctx.stroke()
    D.blob(ctx, D.p_rrect(w / 2 - 32, 34, 64, 48, 14), P["yellow"], lw=4, line=(0.6, 0.42, 0.1))
    D.flat_fill(ctx, D.p_circle(w / 2, 56, 7), (0.4, 0.3, 0.1))
    out.png("gate_panel.png", surf)

    # A number button: a big round sweet with room for two digits written by the game.
    surf, ctx = D.canvas(150, 150)
    D.round_button(ctx, 75, 75, 66, P["sky"])
    D.flat_fill(ctx, D.p_circle(75, 75, 50), (1, 1, 1), 0.35)
    out.png("gate_number.png", surf)

    # The close button: a small red button with a white cross, for the card's corner.
    surf, ctx = D.canvas(96, 96)
    D.round_button(ctx, 48, 48, 42, P["red"])
    for a, b in (((33, 33), (63, 63)), ((63, 33), (33, 63))):
        _line(ctx, (a, b), D.darker(P["red"], 0.55), 15)
        _line(ctx, (a, b), (1, 1, 1), 9)
    out.png("gate_close.png", surf)


def camera(ctx, cx, cy, s, body, lens):
    """A friendly camera, about 2 s wide, centred on (cx, cy)."""
    D.blob(ctx, D.p_rrect(cx - 0.45 * s, cy - 0.78 * s, 0.9 * s, 0.4 * s, 0.12 * s), D.darker(body, 0.2),
           lw=0.09 * s, line=INK, shade=False, gloss=False)
    D.blob(ctx, D.p_rrect(cx - s, cy - 0.5 * s, 2 * s, 1.3 * s, 0.3 * s), body, lw=0.1 * s, line=INK,
           shade=False)
    D.blob(ctx, D.p_circle(cx, cy + 0.15 * s, 0.5 * s), (1, 1, 1), lw=0.09 * s, line=INK, shade=False,
           gloss=False)
    D.blob(ctx, D.p_circle(cx, cy + 0.15 * s, 0.32 * s), lens, lw=0.06 * s, line=INK, style="radial",
           shade=False)
    D.flat_fill(ctx, D.p_circle(cx - 0.1 * s, cy + 0.04 * s, 0.09 * s), (1, 1, 1), 0.9)
    D.flat_fill(ctx, D.p_circle(cx + 0.7 * s, cy - 0.28 * s, 0.1 * s), P["yellow"])


def studio_tools(out):
    # Save and undo sit in the corner opposite the home button; a little smaller than it, so they
    # take as little of the picture as they can from a stroke starting near the corner.
    surf, ctx = D.canvas(96, 96)
    D.round_button(ctx, 48, 48, 42, P["green"])
    camera(ctx, 48, 49, 23, (1, 1, 1), P["sky"])
    out.png("studio_save.png", surf)

    # Undo: a white arrow turning back to the left, on an orange button.
    surf, ctx = D.canvas(96, 96)
    D.round_button(ctx, 48, 48, 42, P["orange"])
    for c, lw in ((D.darker(P["orange"], 0.55), 15), ((1, 1, 1), 9)):
        ctx.new_path()
        ctx.arc_negative(51, 52, 18, math.pi * 0.75, math.pi * 1.2)
        D.set_rgba(ctx, c)
        ctx.set_line_width(lw)
        ctx.stroke()
    head = D.p_blob([(19, 44), (40, 24), (42, 51)], True, 0.2)
    D.blob(ctx, head, (1, 1, 1), lw=3, line=D.darker(P["orange"], 0.55), shade=False, gloss=False)
    out.png("studio_undo.png", surf)

    # Could not save: a soft card with the camera looking sorry and a little grey cloud over it;
    # no red, nothing alarming. The words are for the grown-up beside the child.
    surf, ctx = D.canvas(360, 300)
    card = D.p_rrect(10, 10, 340, 276, 40)
    D.blob(ctx, card, P["cream"], lw=7, line=D.darker(P["sky"], 0.45), gloss=False)
    from .screens import cloud
    camera(ctx, 180, 130, 58, P["grey"], D.lighter(P["blue"], 0.3))
    D.face(ctx, 180, 142, 26, "sad")
    cloud(ctx, 268, 62, 26)
    for k in range(3):
        D.flat_fill(ctx, D.p_drop(252 + 16 * k, 104 + 6 * (k % 2), 5), D.lighter(P["blue"], 0.2), 0.8)
    D.text(ctx, "Could not save", 180, 248, 34, INK, max_w=300)
    out.png("studio_not_saved.png", surf)


def build(out):
    gate(out)
    studio_tools(out)

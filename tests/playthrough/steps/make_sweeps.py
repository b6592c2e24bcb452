#!/usr/bin/env python3
"""Writes the treatment room's steps that depend on where the zoom has put the toe.

Sweeps (dry.txt, spray.txt, dryer.txt, drug_spray.txt, bandage.txt, cotton.txt, ice.txt): a finger
held on a tool and moved row by row over the whole area the tool can reach, all within one frame.
Aimed steps (injection.txt, germ_remover.txt, splinters.txt, blue_germs.txt, pus_remover.txt): each
toe's place tried in turn; the one where the thing lies on this case's toe catches it, the others
touch nothing. Run it here after changing a step; importing it for its helpers writes nothing."""
import os


def comment_lines(comment):
    return [f"# {line}" if line else "#" for line in comment.split("\n")]


def sweep_lines(comment, start, xs, ys, after, down_wait="0.3", passes=1):
    lines = comment_lines(comment) + [f"down 0 {start[0]} {start[1]}", f"wait {down_wait}"]
    for done in range(passes):
        if done:
            lines.append("wait 0.1")  # the next pass a few frames on, the finger still held
        for row, y in enumerate(ys):
            for x in (xs if row % 2 == 0 else list(reversed(xs))):
                lines.append(f"move 0 {x} {y}")
    return lines + after


def write(name, lines):
    with open(f"{name}.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


def sweep(name, comment, start, xs, ys, after, down_wait="0.3", passes=1):
    write(name, sweep_lines(comment, start, xs, ys, after, down_wait, passes))


def each_place(places):
    return [place for toe in places for place in toe]


def held_at(places, offset=(0, 0), times=2):
    """Moves of a held finger to each place in turn (shifted by offset), each a few times with a
    small wiggle, so that whatever follows the finger is tested there."""
    return [f"move 0 {x + offset[0]} {y + offset[1] + n % 2}" for x, y in places for n in range(times)]


def pulls(places, path):
    """At each place in turn a finger goes down, is moved along path (steps from the place) within
    the frame and lifts."""
    lines = []
    for x, y in places:
        lines.append(f"down 0 {x} {y}")
        lines += [f"move 0 {x + dx} {y + dy}" for dx, dy in path]
        lines.append(f"up 0 {x + path[-1][0]} {y + path[-1][1]}")
    return lines


# ---------------------------------------------------------------- aimed at each toe's place in turn
# Places on the screen once the zoom is done, for toes 1 to 5, as the child sees them (the props' places
# in the room's per-toe tables, game/treatment_room/ToePlacement.cpp, carried through the zoom).
INJECTION_TARGET_ON_TOE = [(374, 618), (292, 487), (290, 468), (396, 553), (343, 468)]
INJECTION_PUSH_ON_TOE = [(227, 868), (145, 733), (143, 716), (253, 800), (200, 709)]
GERMS_ON_TOE = [[(505, 504), (443, 496), (538, 579), (393, 561)], [(370, 448), (327, 509), (460, 521), (427, 453)],
                [(432, 564), (403, 491), (345, 482), (295, 542)], [(306, 443), (253, 492), (358, 459), (375, 529)],
                [(430, 548), (421, 485), (324, 506), (375, 466)]]
GERM_DOCKS_ON_TOE = [[(489, 682), (480, 733), (458, 759), (429, 786)], [(380, 643), (354, 683), (397, 691), (413, 652)],
                     [(405, 714), (366, 717), (326, 707), (291, 690)], [(298, 642), (296, 680), (333, 654), (325, 687)],
                     [(351, 698), (352, 653), (332, 681), (325, 656)]]
BLUE_GERMS_ON_TOE = [[(421, 337), (447, 352), (475, 343)], [(347, 279), (370, 293), (396, 283)],
                     [(335, 295), (359, 312), (386, 304)], [(324, 300), (344, 318), (370, 314)],
                     [(387, 320), (402, 338), (426, 336)]]
# Each splinter grabbed where no blue germ lies over it (a touch on both pulls the germ).
SPLINTERS_ON_TOE = [[(529, 350), (554, 353), (580, 355)], [(439, 295), (463, 297), (488, 299)],
                    [(429, 321), (454, 325), (480, 328)], [(401, 332), (424, 339), (448, 345)],
                    [(454, 337), (486, 349), (517, 361)]]
PUS_ON_TOE = [(427, 458), (357, 408), (333, 440), (290, 414), (440, 448)]
# The kit's four slots on the screen, left to right.
SLOT_XS = [234, 364, 494, 634]


def main():
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    sweep("dry", "The towel: grabbed, then swept over the whole leg within one frame, so that every drop is\n"
          "touched wherever its fall has taken it (the drops keep falling and shrinking); then released.",
          (600, 204), list(range(40, 681, 20)), list(range(-20, 721, 25)),
          ["up 0 400 300", "wait 1.5", "dump out/dried.json"], down_wait="0.05")
    sweep("spray", "The water spray from the kit, swept over the whole reach of its jet within one frame, so the\n"
          "toe is soaked wherever the zoom has put it; then let go.",
          (364, 82), list(range(10, 572, 16)), list(range(0, 900, 16)),
          ["up 0 542 300", "wait 0.8", "dump out/spray.json"])
    sweep("dryer", "The dryer from the kit, swept the same way until the toe is dry; then let go.",
          (494, 82), list(range(10, 648, 16)), list(range(0, 900, 16)),
          ["up 0 618 300", "wait 0.8", "dump out/dryer.json"])
    sweep("drug_spray", "The drug spray from the kit's third bunch, its nozzle (85 right of and 110 above the finger)\n"
          "swept over the whole screen within one frame, so it meets the wound wherever the zoom has put it;\n"
          "then let go.",
          (234, 82), list(range(10, 690, 16)), list(range(0, 920, 16)),
          ["up 0 400 300", "wait 0.8", "dump out/drug_spray.json"])
    sweep("bandage", "The bandage from the third bunch, swept the same way until it sticks on the wound (it stays\n"
          "there whatever the finger does next); let go, the colour picker is out, and its close button\n"
          "folds it away.",
          (364, 82), list(range(10, 760, 16)), list(range(0, 1020, 16)),
          ["up 0 400 300", "wait 1", "dump out/bandage.json", "tap 650 734", "wait 1",
           "dump out/bandage_closed.json"])
    sweep("cotton", "The cotton from the kit's second bunch, swept over the whole screen three times a few frames\n"
          "apart: each touch of a blood drop fades it a little, and the drops keep dripping; then let go.",
          (364, 82), list(range(10, 760, 16)), list(range(0, 1020, 16)),
          ["up 0 400 300", "wait 0.8", "dump out/cotton.json"], passes=3)
    sweep("ice", "The ice from the second bunch, rubbed the same way over the whole screen until the swelling\n"
          "has shrunk away; then let go.",
          (494, 82), list(range(10, 760, 16)), list(range(0, 1020, 16)),
          ["up 0 400 300", "wait 0.8", "dump out/ice.json"], passes=3)

    write("injection", comment_lines(
        "The injection from the kit's first bunch: the syringe held and its needle's tip (50 right of and\n"
        "90 below the finger) brought to each toe's pulsing mark in turn, where it snaps onto the toe; let\n"
        "go, it stays there.") +
        [f"down 0 {SLOT_XS[0]} 82"] + held_at([(x - 50, y + 90) for x, y in INJECTION_TARGET_ON_TOE]) +
        ["up 0 400 300", "wait 0.1", "dump out/injection_placed.json"] + comment_lines(
        "The plunger's head, tried at each toe's place in turn, pushed with small strokes right and down\n"
        "until the medicine is in; the syringe fades away.") +
        pulls(INJECTION_PUSH_ON_TOE, [(3 * n, -5 * n) for n in range(1, 19)]) +
        ["wait 1.6", "dump out/injection.json"])

    germ_rounds = []
    for _ in range(4):
        germ_rounds += [f"down 0 {SLOT_XS[3]} 82"] + held_at([(x - 10, y + 140) for x, y in each_place(GERMS_ON_TOE)], times=1)
        germ_rounds += ["up 0 400 300"] + [f"{phase} 0 {x} {y}" for x, y in each_place(GERM_DOCKS_ON_TOE)
                                           for phase in ("down", "up")] + ["wait 0.6"]
    write("germ_remover", comment_lines(
        "The germ remover from the first bunch, four times: held, its tip (10 right of and 140 below the\n"
        "finger) brought to each toe's germs in turn until it docks on a germ of this toe; let go, it\n"
        "waits there, and a tap on it (tried at each toe's docking places in turn) bursts the germ; it goes\n"
        "back to the kit.") + germ_rounds + ["wait 0.3", "dump out/germ_remover.json"])

    write("splinters", comment_lines(
        "The splinters, pulled out by hand: each toe's splinter places in turn, grabbed and pulled\n"
        "upwards until the splinter comes out (far enough for every zoom, not far enough to pull a blue\n"
        "germ off), then let go into the dust plate. After each toe's places a short wait: a skin let go\n"
        "unpulled (its splinter grabbed with a blue germ) settles before its splinter comes out.") +
        sum((pulls(toe, [(0, 40 * n) for n in range(1, 5)]) + ["wait 0.25"] for toe in SPLINTERS_ON_TOE), []) +
        ["wait 1.2", "dump out/splinters.json"])

    write("blue_germs", comment_lines(
        "The blue germs, pulled off by hand the same way, farther: each toe's germ places in turn,\n"
        "grabbed and pulled upwards until the germ comes off, then let go into the dust plate.") +
        pulls(each_place(BLUE_GERMS_ON_TOE), [(0, 40 * n) for n in range(1, 10)]) +
        ["wait 1.5", "dump out/blue_germs.json"])

    write("pus_remover", comment_lines(
        "The pus remover from the second bunch: held, its tip (70 left of and below the finger) rubbed on\n"
        "each toe's pus in turn until the pus is gone and its drops jump away; then let go.") +
        [f"down 0 {SLOT_XS[0]} 82"] + held_at([(x + 70, y + 70) for x, y in PUS_ON_TOE], times=60) +
        ["up 0 400 300", "wait 0.6", "dump out/pus_remover.json"])


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the sweep steps (dry.txt, spray.txt, dryer.txt, drug_spray.txt, bandage.txt,
cotton.txt, ice.txt, cream.txt, cast.txt): a finger held on a tool and moved row by row
over the whole area the tool can reach, all within one frame, so that the step works wherever the zoom
has put the toe. Run it here after changing a sweep."""


def sweep_lines(comment, start, xs, ys, after, down_wait="0.3", passes=1):
    lines = [f"# {line}" if line else "#" for line in comment.split("\n")]
    lines += [f"down 0 {start[0]} {start[1]}", f"wait {down_wait}"]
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

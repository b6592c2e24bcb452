#!/usr/bin/env python3
"""Writes the second room's sweep steps (cream.txt, cast.txt, knife.txt): a finger held on a tool and
moved row by row over the area it must meet, all within one frame, so that the step works wherever
the zoom has put the toe. Run it after changing a sweep (it writes beside itself)."""
import os
import sys

os.chdir(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no cache folder beside the steps
from make_sweeps import sweep, sweep_lines, write  # noqa: E402

# The second room's whole screen, for the tools that stick where they meet their spot.
WHOLE_XS, WHOLE_YS = list(range(10, 760, 16)), list(range(0, 1020, 16))
# Where the cream tube rests on each toe (toes 1 to 5) once its nozzle has met the wound.
TUBE_ON_TOE = [(310, 551), (204, 473), (134, 473), (131, 460), (162, 475)]
write("cream", sweep_lines(
    "The cream tube from its button, swept over the whole screen until its nozzle meets the wound\n"
    "(it settles on the toe and stays); then a tap on the tube, tried at each toe's place in turn, sends\n"
    "it back and brings the cotton in from the right.",
    (264, 82), WHOLE_XS, WHOLE_YS, ["up 0 400 300", "wait 0.5"] + [f"tap {x} {y}" for x, y in TUBE_ON_TOE] +
    ["wait 2"]) + sweep_lines(
    "The cotton, where it has come to rest for every toe, swept the same way until it lies on the\n"
    "cream; then let go.",
    (500, 510), WHOLE_XS, WHOLE_YS, ["up 0 400 300", "wait 1", "dump out/cream.json"]))
sweep("cast", "The cast's thumbnail from its button, swept over the whole screen until it meets the broken\n"
      "nail and the cast goes on; then let go.",
      (464, 82), WHOLE_XS, WHOLE_YS, ["up 0 400 300", "wait 1", "dump out/cast.json"])
# The designer's large cast lies in the same place for every toe.
sweep("knife", "The knife: the scissor pressed, and the same finger rubbed over the designer's cast until the\n"
      "cast is cut off; then let go.",
      (568, 150), list(range(300, 470, 10)), [320, 350, 380, 350],
      ["dump out/knife_cut.json", "up 0 404 350", "wait 2.1"], down_wait="0.05")

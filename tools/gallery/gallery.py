#!/usr/bin/env python3
"""Plays the game headless to every screen and state, for every patient and toe, and writes one page
of named screenshots (index.html) and a contact sheet per case, so that every screen can be looked
at in a minute.

    python3 tools/gallery/gallery.py                     # build/ci/korvalin, into build/gallery/
    python3 tools/gallery/gallery.py --cases 1:2 3:5     # only patient 1 toe 2 and patient 3 toe 5
    python3 tools/gallery/gallery.py --size 768x1024     # full-size shots (slower, larger)

The walk is the playthrough's own (tests/playthrough: its cases and step scripts); the gallery adds
a screenshot at every dump and at the moments the playthrough does not dump (the round fade, each
tool on the toe, the x-ray viewer out, the settings panel), and the room picture the studio opens on.
A shot only draws, so the run plays exactly as the playthrough does.
"""

import argparse
import concurrent.futures
import html
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PLAYTHROUGH = os.path.join(ROOT, "tests", "playthrough")
STEPS = os.path.join(PLAYTHROUGH, "steps")

sys.dont_write_bytecode = True  # no cache folders beside the steps and helpers
sys.path.insert(0, os.path.join(ROOT, "tools", "pylib"))
from system_python import require  # noqa: E402

require("gallery.py", ["python3-pil"], ["PIL.Image"])
from PIL import Image, ImageDraw  # noqa: E402

sys.path.insert(0, STEPS)
from make_sweeps import (BLUE_GERMS_ON_TOE, GERMS_ON_TOE, INJECTION_TARGET_ON_TOE,  # noqa: E402
                         PUS_ON_TOE, SPLINTERS_ON_TOE)


def on_toe(toe, offset=(0, 0)):
    """A point on the zoomed toe (where its pus lies), shifted by a tool's finger offset."""
    x, y = PUS_ON_TOE[toe - 1]
    return x + offset[0], y + offset[1]


# A tool in use: the first finger event of its step near the point (the finger where the tool's
# working end lies on this toe), and how many events later the shot is taken. Sweeps move on a 16
# point grid, so "near" is within 9 points.
IN_USE = {
    "dry": lambda toe: ((400, 480), 0, "towel in use"),
    "injection": lambda toe: (tuple(a + b for a, b in zip(INJECTION_TARGET_ON_TOE[toe - 1], (-50, 90))), 0,
                              "injection in use"),
    "spray": lambda toe: (on_toe(toe, (-100, -110)), 0, "water spray in use"),
    "dryer": lambda toe: (on_toe(toe, (-100, -110)), 0, "dryer in use"),
    "germ_remover": lambda toe: (tuple(a + b for a, b in zip(GERMS_ON_TOE[toe - 1][0], (-10, 140))), 0,
                                 "germ remover in use"),
    "pus_remover": lambda toe: (on_toe(toe, (70, 70)), 30, "pus remover in use"),
    "splinters": lambda toe: (SPLINTERS_ON_TOE[toe - 1][0], 2, "splinter pulled"),
    "blue_germs": lambda toe: (BLUE_GERMS_ON_TOE[toe - 1][0], 3, "blue germ pulled"),
    "cotton": lambda toe: (on_toe(toe), 0, "cotton in use"),
    "ice": lambda toe: (on_toe(toe), 0, "ice in use"),
    "drug_spray": lambda toe: (on_toe(toe, (-85, -110)), 0, "drug spray in use"),
    "bandage": lambda toe: (on_toe(toe), 0, "bandage in use"),
    "cream": lambda toe: (on_toe(toe), 0, "cream tube in use"),
    "cast": lambda toe: (on_toe(toe), 0, "cast thumbnail in use"),
    "knife": lambda toe: ((400, 350), 0, "knife in use"),
}

# Shots inside a step's wait: (step, the wait's line) -> seconds into it, and the shot's name.
INSIDE_WAIT = {
    ("front", "wait 2.5"): (0.9, "round fade"),
    ("second_bunch", "wait 2.8"): (2.8, "second bunch"),
    ("third_bunch", "wait 2.8"): (2.8, "third bunch"),
}

# Steps played after a step's dump (after each of its dumps, or after the one named), for states the
# playthrough passes without stopping.
AFTER_DUMP = {
    # The settings panel; then the grown-ups' gate over the privacy link, closed by the back key.
    "home": ["wait 3", "tap 90 970", "wait 1.3", "SHOT settings panel", "tap 90 970", "wait 1.3",
             "tap 618 954", "wait 0.6", "SHOT grown-ups' gate", "key back", "wait 0.3"],
    # Undo brings the cleared picture back; save keeps it (the flash, mid-fade); clear again, so the
    # step's own shot that follows shows what it says.
    ("studio", "studio_cleared"): ["tap 64 960", "wait 0.3", "SHOT studio, the clear taken back",
                                   "tap 176 960", "wait 0.1", "SHOT studio, picture saved", "wait 0.5",
                                   "tap 646 65", "wait 0.6"],
    # The hint cards, settled beside a tool that is out.
    ("injection", "injection_placed"): ["wait 1", "SHOT injection hint"],
    ("xray", "xray_out"): ["wait 1.2", "SHOT x-ray hint"],
}

# The balloon game lost, in a walk of its own (losing ends the visit): the first case's walk to the
# balloons, then a tap on the balloon of another colour rising in the right-hand lane.
LOST_AFTER = "finish"
LOST = ["wait 0.6", "tap 670 40", "wait 0.3", "SHOT you lose", "wait 2.7", "SHOT back at patient selection"]

# Shots of the front screens and the way home are the same for every case: the page shows them once.
FRONT_STEPS = {"front", "home"}


def read_cases(wanted):
    cases = []
    with open(os.path.join(PLAYTHROUGH, "cases.txt"), encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            patient, toe, seed, visit = line.split()
            if wanted and f"{patient}:{toe}" not in wanted:
                continue
            cases.append({"patient": int(patient), "toe": int(toe), "seed": int(seed), "visit": visit})
    return cases


class Expander:
    """Writes one flat script from the playthrough's entry script, with the gallery's shots in it."""

    def __init__(self, toe, stop_after=None, then=()):
        self.toe = toe
        self.lines = []
        self.shots = []  # (file name, caption, step)
        self.stop_after, self.then, self.stopped = stop_after, then, False

    def shot(self, caption, step):
        name = "%02d_%s.png" % (len(self.shots) + 1, re.sub(r"[^a-z0-9]+", "_", caption.lower()).strip("_"))
        self.shots.append((name, caption, step))
        self.lines.append(f"shot out/gallery/{name}")

    def extra(self, lines, step):
        for line in lines:
            if line.startswith("SHOT "):
                self.shot(line[5:], step)
            else:
                self.lines.append(line)

    def expand(self, path):
        step = os.path.splitext(os.path.basename(path))[0]
        if self.stopped:
            return
        in_use = IN_USE[step](self.toe) if step in IN_USE else None
        countdown = None
        with open(path, encoding="utf-8") as f:
            raw = f.read().splitlines()
        for line in raw:
            words = line.split("#", 1)[0].split()
            if words[:1] == ["include"]:
                self.expand(os.path.join(os.path.dirname(path), words[1]))
                if self.stopped:
                    return
                continue
            if not words:
                continue
            text = " ".join(words)
            if (step, text) in INSIDE_WAIT:
                into, caption = INSIDE_WAIT[(step, text)]
                total = float(words[1])
                self.lines.append(f"wait {into}")
                self.shot(caption, step)
                if total > into:
                    self.lines.append(f"wait {total - into:.4f}")
                continue
            self.lines.append(text)
            if in_use and countdown is None and words[0] in ("down", "move") and len(words) >= 4:
                (px, py), skip, caption = in_use
                if abs(float(words[2]) - px) <= 9 and abs(float(words[3]) - py) <= 9:
                    countdown = skip
            if countdown is not None and words[0] in ("down", "move", "up"):
                if countdown == 0:
                    self.shot(caption, step)
                    in_use = None
                    countdown = -1
                elif countdown > 0:
                    countdown -= 1
            if words[0] == "dump":
                dumped = os.path.splitext(os.path.basename(words[1]))[0]
                self.shot(dumped.replace("_", " "), step)
                self.extra(AFTER_DUMP.get((step, dumped), AFTER_DUMP.get(step, [])), step)
            elif words[0] == "shot":
                self.lines.pop()  # the playthrough's own shot, named in the gallery's order
                caption = os.path.splitext(os.path.basename(words[1]))[0].replace("_", " ")
                # A shot the step's dump already took (the playthrough shoots what it dumps).
                if not any(c == caption and s == step for _, c, s in self.shots):
                    self.shot(caption, step)
        if step == self.stop_after:
            self.extra(self.then, step)
            self.stopped = True


def play(case, exe, out_dir, size):
    name = "patient%d_toe%d%s" % (case["patient"], case["toe"], "_lost" if case.get("lost") else "")
    run_dir = os.path.join(out_dir, name)
    shutil.rmtree(run_dir, ignore_errors=True)
    os.makedirs(os.path.join(run_dir, "out", "gallery"))
    entry = os.path.join(PLAYTHROUGH, "%s_visit_patient%d.txt" % (case["visit"], case["patient"]))
    expander = Expander(case["toe"], LOST_AFTER, LOST) if case.get("lost") else Expander(case["toe"])
    expander.expand(entry)
    script = os.path.join(run_dir, "gallery_script.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(expander.lines) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    with open(os.path.join(run_dir, "log.txt"), "w") as log:
        status = subprocess.call([exe, "--headless", "--mute", "--size", size, "--seed", str(case["seed"]),
                                  "--data-dir", "data", "--script", script],
                                 cwd=run_dir, stdout=log, stderr=subprocess.STDOUT, env=env)
    shots = [(os.path.join(name, "out", "gallery", f), caption, step)
             for f, caption, step in expander.shots]
    saved = os.path.join(run_dir, "data", "Image_Save1.png")
    if os.path.exists(saved):
        shots.append((os.path.join(name, "data", "Image_Save1.png"), "saved room picture", "paint"))
    # What the studio's save button kept (a headless run keeps it in its data folder).
    kept = os.path.join(run_dir, "data", "Pictures", "Korvalin")
    for file in sorted(os.listdir(kept)) if os.path.isdir(kept) else []:
        shots.append((os.path.join(name, "data", "Pictures", "Korvalin", file), "picture the child kept", "studio"))
    shots = [s for s in shots if os.path.exists(os.path.join(out_dir, s[0]))]
    if case.get("lost"):
        shots = [s for s in shots if s[2] == LOST_AFTER]  # the rest is the first case's walk again
    return name, status, shots


def contact_sheet(out_dir, shots, path, columns=8, width=180):
    if not shots:
        return False
    thumbs = []
    for file, caption, _ in shots:
        with Image.open(os.path.join(out_dir, file)) as im:
            im = im.convert("RGB")
            height = round(im.height * width / im.width)
            thumbs.append((im.resize((width, height), Image.LANCZOS), caption))
    cell_h = max(t.height for t, _ in thumbs) + 16
    rows = (len(thumbs) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * (width + 6) + 6, rows * (cell_h + 6) + 6), (40, 40, 48))
    draw = ImageDraw.Draw(sheet)
    for i, (thumb, caption) in enumerate(thumbs):
        x = 6 + (i % columns) * (width + 6)
        y = 6 + (i // columns) * (cell_h + 6)
        sheet.paste(thumb, (x, y))
        draw.text((x + 2, y + thumb.height + 2), caption, fill=(235, 235, 235))
    sheet.save(path)
    return True


def page(out_dir, results):
    parts = ["<!doctype html><meta charset='utf-8'><title>Korvalin gallery</title>",
             "<style>body{font-family:sans-serif;background:#28282f;color:#eee}"
             "figure{display:inline-block;margin:4px;vertical-align:top}"
             "img{width:180px;border:1px solid #555}figcaption{font-size:12px;width:180px}"
             "h2{margin-top:28px}</style>", "<h1>Every screen, every patient and toe</h1>"]

    def figures(shots):
        return "".join("<figure><a href='%s'><img loading='lazy' src='%s'></a><figcaption>%s</figcaption></figure>"
                       % (html.escape(f), html.escape(f), html.escape(c)) for f, c, _ in shots)

    first = results[0]
    parts.append("<h2>Front screens and the way home (%s)</h2>" % first[0].replace("_", " "))
    parts.append(figures([s for s in first[2] if s[2] in FRONT_STEPS]))
    for name, status, shots in results:
        note = "" if status == 0 else " <em>(the run failed, status %d: see %s/log.txt)</em>" % (status, name)
        parts.append("<h2>%s%s</h2>" % (name.replace("_", " "), note))
        parts.append(figures([s for s in shots if s[2] not in FRONT_STEPS]))
    with open(os.path.join(out_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "ci"), help="build folder holding korvalin")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "gallery"))
    ap.add_argument("--size", default="384x512", help="surface size of the shots (default 384x512)")
    ap.add_argument("--jobs", type=int, default=4, help="runs at once (default 4)")
    ap.add_argument("--cases", nargs="*", default=[], metavar="PATIENT:TOE", help="only these cases")
    args = ap.parse_args()

    exe = os.path.join(os.path.abspath(args.build), "korvalin")  # each run plays in its own folder
    if not os.access(exe, os.X_OK):
        sys.exit("no game at %s: build it first (cmake --build --preset ci) or name --build" % exe)
    cases = read_cases(set(args.cases))
    if not cases:
        sys.exit("no case matches %s (cases are PATIENT:TOE, from tests/playthrough/cases.txt)" % args.cases)
    args.out = os.path.abspath(args.out)
    os.makedirs(args.out, exist_ok=True)
    walks = [dict(cases[0], lost=True)] + cases
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda c: play(c, exe, args.out, args.size), walks))
    results = results[1:] + results[:1]  # the lost game, started first, is shown last
    sheets = 0
    for name, status, shots in results:
        sheets += contact_sheet(args.out, shots, os.path.join(args.out, name + ".png"))
    page(args.out, results)
    failed = [name for name, status, _ in results if status != 0]
    print("%d cases, %d shots; page: %s%s" % (len(results), sum(len(r[2]) for r in results),
                                              os.path.join(args.out, "index.html"),
                                              "; contact sheets beside it" if sheets else ""))
    if failed:
        print("runs that failed (see their log.txt): %s" % ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

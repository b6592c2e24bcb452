#!/usr/bin/env python3
"""Makes every asset of the game again: pictures, particle descriptions, sounds and the font.

    python3 tools/assets/generate.py            # everything into resources/
    python3 tools/assets/generate.py --no-sound # pictures and particles only (quicker)
    python3 tools/assets/generate.py --only hint_11.png Thank_You.mp3   # just these files
    python3 tools/assets/generate.py --icons-only  # the desktop icon alone

The output is committed, so building the game never needs this tool. At the end the run checks
that every name in resources/ASSETS.txt was made, and writes a contact sheet of all pictures to
build/assets/contact_sheet.png for review.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

sys.dont_write_bytecode = True  # no cache folders in the source tree
sys.path.insert(0, os.path.join(ROOT, "tools", "pylib"))
from system_python import require  # noqa: E402

require("generate.py", ["python3-cairo", "python3-numpy", "python3-pil"], ["cairo", "numpy", "PIL.Image"])

sys.path.insert(0, HERE)

from artlib import board, icon, keepsakes, output, particles, room, screens, sounds, studio, tools  # noqa: E402


def listed_names(path):
    names = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.strip() and not line.startswith("#"):
                names.append(line)
    return names


def font_and_licences(out):
    import gzip

    # The game's own font, and the rounded bold one its labels ask for by family name: both OFL
    # fonts from Debian's packages, shipped unmodified under the names the game loads.
    fonts = (("Cheesburger", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "fonts-comfortaa",
              "Comfortaa Bold", "Comfortaa", "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"),
             ("Arial Rounded MT Bold", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
              "fonts-quicksand", "Quicksand Bold", "Quicksand", "/usr/share/doc/fonts-quicksand/copyright"))
    for name, src, package, font, family, licence in fonts:
        if not os.path.exists(src):
            sys.exit("%s is not installed (apt-get install %s)" % (package, package))
        out.copy(name + ".ttf", src)
        if licence.endswith(".gz"):
            with gzip.open(licence, "rt", encoding="utf-8") as f:
                text = f.read()
        else:
            with open(licence, encoding="utf-8") as f:
                text = f.read()
        note = ("%s.ttf is the font %s, unmodified, from Debian's package\n"
                "%s, stored under the file name the game loads. Its licence follows.\n"
                "The font's own name (and Reserved Font Name) stays \"%s\".\n\n" % (name, font, package, family))
        out.text(name + "-LICENSE.txt", note + text)
    with open(os.path.join(HERE, "LICENSE-assets.txt"), encoding="utf-8") as f:
        out.text("LICENSE-assets.txt", f.read())


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--resources", default=os.path.join(ROOT, "resources"))
    ap.add_argument("--sheet", default=os.path.join(ROOT, "build", "assets", "contact_sheet.png"))
    ap.add_argument("--no-sound", action="store_true", help="skip the sounds (kept as they are)")
    ap.add_argument("--no-quantize", action="store_true", help="skip the PNG palette reduction")
    ap.add_argument("--only", nargs="+", metavar="NAME",
                    help="write only these files; every other file in resources/ keeps its bytes")
    ap.add_argument("--icons", default=os.path.join(ROOT, "platform", "desktop", "linux", "icons"),
                    help="where the desktop icon's sizes go (they are not game resources)")
    ap.add_argument("--icons-only", action="store_true", help="make the desktop icon and nothing else")
    args = ap.parse_args()

    if not args.only or args.icons_only:
        made_icons = icon.build(args.icons)
        print("made %d icon sizes in %s" % (len(made_icons), args.icons))
    if args.icons_only:
        return 0

    out = output.Output(args.resources, quantize=not args.no_quantize, only=args.only)
    for step in (screens.build, room.build, tools.build, tools.build_kit, board.build,
                 studio.build, keepsakes.build, particles.build):
        step(out)
    if not args.no_sound:
        sounds.build(out)
    font_and_licences(out)

    names = listed_names(os.path.join(args.resources, "ASSETS.txt"))
    made = set(out.made)
    missing = [n for n in names if n not in made and not (args.no_sound and n.endswith(("mp3", "m4a")))]
    absent = [n for n in names if not os.path.exists(out.path(n))]
    licences = {"Cheesburger-LICENSE.txt", "Arial Rounded MT Bold-LICENSE.txt", "LICENSE-assets.txt"}
    unlisted = sorted(made - set(names) - {"Cheesburger.ttf"} - licences)
    unknown = sorted(set(args.only or []) - made)
    if unknown:
        print("--only names files the generator does not make: %s" % ", ".join(unknown))
        return 1
    output.contact_sheet(out.pictures, args.sheet)
    size = sum(os.path.getsize(out.path(n)) for n in os.listdir(args.resources))
    print("made %d files, resources/ holds %.1f MB; contact sheet: %s"
          % (len(made), size / 1e6, args.sheet))
    if unlisted:
        print("made but not listed in ASSETS.txt: %s" % ", ".join(unlisted))
    if missing or absent:
        print("MISSING: %s" % ", ".join(sorted(set(missing + absent))))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

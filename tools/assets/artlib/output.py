"""Writing the generated files: PNG (optimised), JPEG, raw bytes, and the review contact sheet."""

import io
import math
import os
import shutil
import subprocess

import cairo
from PIL import Image

from . import draw


def _surface_to_image(surf):
    """cairo's premultiplied BGRA to a straight-alpha PIL RGBA image."""
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    img = Image.frombuffer("RGBa", (w, h), bytes(surf.get_data()), "raw", "BGRa", surf.get_stride())
    return img.convert("RGBA")


class Output:
    """Collects every file the generator makes, in resources/, and remembers pictures for review."""

    def __init__(self, res_dir, quantize=True, only=None):
        self.res = res_dir
        self.quantize = quantize and shutil.which("pngquant") is not None
        # When set, only these files are written; the others are made (and checked) but their bytes
        # in resources/ stay as they are.
        self.only = set(only) if only else None
        self.made = []  # every file name written into resources/
        self.pictures = []  # (name, PIL image) for the contact sheet
        os.makedirs(res_dir, exist_ok=True)

    def path(self, name):
        return os.path.join(self.res, name)

    def wanted(self, name):
        return self.only is None or name in self.only

    def png(self, name, surf, trim=None, quantize=None, size=None):
        """Save a cairo surface. trim="sym" crops transparent margins in equal pairs so that the
        picture's centre stays where it was (safe for every centre-anchored sprite). size=(w, h)
        centres the (trimmed) drawing on a transparent canvas of that size: the pictures of one
        studio strip share one size, since the strip spaces its items by one item's width."""
        img = _surface_to_image(surf)
        if trim == "sym":
            img = _trim_symmetric(img)
        elif trim == "all":
            bbox = img.getchannel("A").getbbox()
            if bbox:
                img = img.crop(bbox)
        if size is not None:
            img = _centre_on(img, size)
        self.save_image(name, img, quantize)
        return img

    def save_image(self, name, img, quantize=None):
        if not self.wanted(name):
            self.made.append(name)
            self.pictures.append((name, img))
            return
        out = self.path(name)
        img.save(out, "PNG", optimize=True)
        q = self.quantize if quantize is None else quantize
        if q:
            # Lossy palette reduction: cartoon art survives it and the files shrink several times.
            subprocess.run(["pngquant", "--force", "--skip-if-larger", "--quality=75-98",
                            "--speed", "1", "--output", out, out],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        self.made.append(name)
        self.pictures.append((name, img))

    def jpg(self, name, surf, quality=88):
        img = _surface_to_image(surf).convert("RGB")
        if self.wanted(name):
            img.save(self.path(name), "JPEG", quality=quality, optimize=True, progressive=False)
        self.made.append(name)
        self.pictures.append((name, img))

    def data(self, name, blob):
        if self.wanted(name):
            with open(self.path(name), "wb") as f:
                f.write(blob)
        self.made.append(name)

    def copy(self, name, src):
        if self.wanted(name):
            shutil.copyfile(src, self.path(name))
        self.made.append(name)

    def text(self, name, content):
        if self.wanted(name):
            with open(self.path(name), "w", encoding="utf-8") as f:
                f.write(content)
        self.made.append(name)


def _centre_on(img, size):
    w, h = img.size
    if w > size[0] or h > size[1]:
        raise ValueError("a %dx%d drawing does not fit a %dx%d canvas" % (w, h, size[0], size[1]))
    canvas = Image.new("RGBA", size, (0, 0, 0, 0))
    canvas.paste(img, ((size[0] - w) // 2, (size[1] - h) // 2))
    return canvas


def _trim_symmetric(img):
    bbox = img.getchannel("A").getbbox()
    if not bbox:
        return img
    w, h = img.size
    l, t, r, b = bbox
    mx = min(l, w - r)
    my = min(t, h - b)
    mx = max(0, mx - 2)
    my = max(0, my - 2)
    return img.crop((mx, my, w - mx, h - my))


def contact_sheet(pictures, path, cell=170, cols=9):
    """Every picture on a checkerboard cell with its name and size, for a look by eye."""
    rows = math.ceil(len(pictures) / cols)
    label_h = 30
    surf, ctx = draw.canvas(cols * cell, rows * (cell + label_h))
    ctx.set_source_rgb(0.93, 0.93, 0.95)
    ctx.paint()
    for i, (name, img) in enumerate(pictures):
        cx, cy = (i % cols) * cell, (i // cols) * (cell + label_h)
        # checkerboard shows transparency
        for yy in range(0, cell, 17):
            for xx in range(0, cell, 17):
                if ((xx + yy) // 17) % 2 == 0:
                    ctx.set_source_rgb(0.84, 0.84, 0.88)
                else:
                    ctx.set_source_rgb(0.97, 0.97, 0.99)
                ctx.rectangle(cx + xx, cy + yy, min(17, cell - xx), min(17, cell - yy))
                ctx.fill()
        w, h = img.size
        s = min((cell - 8) / w, (cell - 8) / h, 1.0)
        thumb = img.resize((max(1, int(w * s)), max(1, int(h * s))), Image.LANCZOS).convert("RGBA")
        buf = io.BytesIO()
        thumb.save(buf, "PNG")
        buf.seek(0)
        ts = cairo.ImageSurface.create_from_png(buf)
        ctx.set_source_surface(ts, cx + (cell - thumb.size[0]) / 2, cy + (cell - thumb.size[1]) / 2)
        ctx.paint()
        ctx.set_source_rgb(0.15, 0.15, 0.2)
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(10)
        label = name if len(name) <= 30 else name[:28] + ".."
        ctx.move_to(cx + 3, cy + cell + 12)
        ctx.show_text(label)
        ctx.move_to(cx + 3, cy + cell + 25)
        ctx.show_text("%dx%d" % (w, h))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.write_to_png(path)

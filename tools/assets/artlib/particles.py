"""Particle descriptions (property-list XML) and the small textures they use."""

import base64
import gzip
import io
import math

import cairo

from . import draw as D

# Files referenced by textureFileName; listed in resources/ASSETS.txt under their own comment.
TEXTURE_FILES = ["particle_star.png", "particle_dot.png", "particle_drop.png"]

GL_ONE, GL_ONE_MINUS_SRC_ALPHA = 1, 771


def _star(size=64):
    surf, ctx = D.canvas(size, size)
    c = size / 2
    g = cairo.RadialGradient(c, c, 0, c, c, c)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.9)
    g.add_color_stop_rgba(0.5, 1, 1, 1, 0.25)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()
    D.flat_fill(ctx, D.p_star(c, c, c * 0.92, c * 0.40, 5, -math.pi / 2, 0.25), (1, 1, 1))
    return surf


def _sparkle(size=48):
    surf, ctx = D.canvas(size, size)
    c = size / 2
    g = cairo.RadialGradient(c, c, 0, c, c, c)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.3, 1, 1, 1, 0.35)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()
    D.flat_fill(ctx, D.p_star(c, c, c * 0.95, c * 0.12, 4, 0), (1, 1, 1))
    return surf


def _dot(size=32):
    surf, ctx = D.canvas(size, size)
    c = size / 2
    g = cairo.RadialGradient(c, c, 0, c, c, c)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.45, 1, 1, 1, 0.6)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()
    return surf


def _drop(w=20, h=32):
    surf, ctx = D.canvas(w, h)
    d = D.p_drop(w / 2, h * 0.68, w * 0.42)
    D.flat_fill(ctx, d, (1, 1, 1), 0.9)
    D.flat_fill(ctx, D.p_ellipse(w * 0.38, h * 0.64, w * 0.1, h * 0.12), (1, 1, 1), 1)
    return surf


def _png_bytes(surf):
    buf = io.BytesIO()
    surf.write_to_png(buf)
    return buf.getvalue()


BASE = dict(
    maxParticles=100, angle=90.0, angleVariance=0.0, duration=-1.0,
    blendFuncSource=GL_ONE, blendFuncDestination=GL_ONE_MINUS_SRC_ALPHA,
    startColorRed=1.0, startColorGreen=1.0, startColorBlue=1.0, startColorAlpha=1.0,
    startColorVarianceRed=0.0, startColorVarianceGreen=0.0, startColorVarianceBlue=0.0,
    startColorVarianceAlpha=0.0,
    finishColorRed=1.0, finishColorGreen=1.0, finishColorBlue=1.0, finishColorAlpha=0.0,
    finishColorVarianceRed=0.0, finishColorVarianceGreen=0.0, finishColorVarianceBlue=0.0,
    finishColorVarianceAlpha=0.0,
    startParticleSize=20.0, startParticleSizeVariance=0.0, finishParticleSize=20.0,
    finishParticleSizeVariance=0.0,
    sourcePositionx=0.0, sourcePositiony=0.0, sourcePositionVariancex=0.0,
    sourcePositionVariancey=0.0,
    speed=100.0, speedVariance=0.0, gravityx=0.0, gravityy=0.0,
    radialAcceleration=0.0, radialAccelVariance=0.0, tangentialAcceleration=0.0,
    tangentialAccelVariance=0.0,
    emitterType=0, maxRadius=0.0, maxRadiusVariance=0.0, minRadius=0.0, rotatePerSecond=0.0,
    rotatePerSecondVariance=0.0,
    particleLifespan=1.0, particleLifespanVariance=0.0,
    rotationStart=0.0, rotationStartVariance=0.0, rotationEnd=0.0, rotationEndVariance=0.0,
)

# A premultiplied texture is drawn with (one, one-minus-source-alpha); (one, one) glows.
DESCRIPTIONS = {
    "starsExplosion.plist": dict(
        textureFileName="particle_star.png",
        maxParticles=70, duration=0.25, angle=90.0, angleVariance=180.0, speed=420.0,
        speedVariance=140.0, gravityy=-420.0, particleLifespan=1.3, particleLifespanVariance=0.4,
        startParticleSize=56.0, startParticleSizeVariance=22.0, finishParticleSize=14.0,
        finishParticleSizeVariance=6.0, startColorRed=1.0, startColorGreen=0.85,
        startColorBlue=0.3, startColorVarianceRed=0.0, startColorVarianceGreen=0.15,
        startColorVarianceBlue=0.5, finishColorRed=1.0, finishColorGreen=0.5,
        finishColorBlue=0.8, finishColorAlpha=0.0, sourcePositionVariancex=30.0,
        sourcePositionVariancey=30.0, rotationStart=0.0, rotationStartVariance=180.0,
        rotationEnd=360.0, rotationEndVariance=180.0),
    "cmplete_bord_particle.plist": dict(
        textureFileName="cmplete_bord_sparkle.png", embed="sparkle",
        blendFuncSource=GL_ONE, blendFuncDestination=GL_ONE,
        maxParticles=40, duration=0.6, angle=90.0, angleVariance=180.0, speed=110.0,
        speedVariance=50.0, gravityy=40.0, particleLifespan=0.9, particleLifespanVariance=0.3,
        startParticleSize=40.0, startParticleSizeVariance=14.0, finishParticleSize=6.0,
        startColorRed=1.0, startColorGreen=0.95, startColorBlue=0.55, startColorVarianceBlue=0.3,
        finishColorRed=1.0, finishColorGreen=0.7, finishColorBlue=0.3, finishColorAlpha=0.0,
        sourcePositionVariancex=45.0, sourcePositionVariancey=55.0, rotationEnd=180.0,
        rotationEndVariance=90.0),
    "shower_view1_particle.plist": dict(
        textureFileName="particle_drop.png",
        maxParticles=160, duration=-1.0, angle=270.0, angleVariance=10.0, speed=430.0,
        speedVariance=70.0, gravityy=-500.0, particleLifespan=0.65, particleLifespanVariance=0.15,
        startParticleSize=20.0, startParticleSizeVariance=6.0, finishParticleSize=14.0,
        startColorRed=0.70, startColorGreen=0.88, startColorBlue=1.0, startColorAlpha=0.9,
        finishColorRed=0.55, finishColorGreen=0.80, finishColorBlue=1.0, finishColorAlpha=0.25,
        sourcePositionVariancex=45.0, sourcePositionVariancey=6.0),
    "change_shower_new.plist": dict(
        textureFileName="particle_drop.png",
        maxParticles=130, duration=-1.0, angle=18.0, angleVariance=9.0, speed=460.0,
        speedVariance=60.0, gravityy=-380.0, particleLifespan=0.5, particleLifespanVariance=0.12,
        startParticleSize=18.0, startParticleSizeVariance=6.0, finishParticleSize=12.0,
        startColorRed=0.70, startColorGreen=0.88, startColorBlue=1.0, startColorAlpha=0.9,
        finishColorRed=0.55, finishColorGreen=0.80, finishColorBlue=1.0, finishColorAlpha=0.2,
        sourcePositionVariancex=6.0, sourcePositionVariancey=6.0, rotationStart=-72.0,
        rotationEnd=-72.0),
    "make_dry_particle.plist": dict(
        textureFileName="particle_dot.png",
        blendFuncSource=GL_ONE, blendFuncDestination=GL_ONE,
        maxParticles=90, duration=-1.0, angle=16.0, angleVariance=14.0, speed=260.0,
        speedVariance=50.0, particleLifespan=0.75, particleLifespanVariance=0.2,
        startParticleSize=26.0, startParticleSizeVariance=8.0, finishParticleSize=80.0,
        finishParticleSizeVariance=20.0, startColorRed=1.0, startColorGreen=0.62,
        startColorBlue=0.30, startColorAlpha=0.45, startColorVarianceGreen=0.15,
        finishColorRed=1.0, finishColorGreen=0.85, finishColorBlue=0.6, finishColorAlpha=0.0,
        sourcePositionVariancex=8.0, sourcePositionVariancey=8.0),
    "drug_spray_particle.plist": dict(
        textureFileName="particle_dot.png",
        maxParticles=110, duration=-1.0, angle=-20.0, angleVariance=18.0, speed=210.0,
        speedVariance=50.0, gravityy=-60.0, particleLifespan=0.7, particleLifespanVariance=0.2,
        startParticleSize=18.0, startParticleSizeVariance=6.0, finishParticleSize=60.0,
        finishParticleSizeVariance=16.0, startColorRed=0.80, startColorGreen=1.0,
        startColorBlue=0.88, startColorAlpha=0.6, finishColorRed=0.9, finishColorGreen=1.0,
        finishColorBlue=0.95, finishColorAlpha=0.0, sourcePositionVariancex=3.0,
        sourcePositionVariancey=3.0),
    "STAR_MOVE_PART.plist": dict(
        textureFileName="particle_star.png",
        blendFuncSource=GL_ONE, blendFuncDestination=GL_ONE,
        maxParticles=60, duration=-1.0, angle=90.0, angleVariance=180.0, speed=45.0,
        speedVariance=20.0, gravityy=-60.0, particleLifespan=0.6, particleLifespanVariance=0.2,
        startParticleSize=28.0, startParticleSizeVariance=10.0, finishParticleSize=4.0,
        startColorRed=1.0, startColorGreen=0.9, startColorBlue=0.4, startColorVarianceRed=0.0,
        startColorVarianceGreen=0.1, startColorVarianceBlue=0.6, finishColorAlpha=0.0,
        sourcePositionVariancex=6.0, sourcePositionVariancey=6.0, rotationEnd=270.0,
        rotationEndVariance=90.0),
}


def _value(v):
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    if isinstance(v, float):
        return "<real>%s</real>" % repr(round(v, 4))
    return "<string>%s</string>" % v


def plist(desc, textures):
    d = dict(BASE)
    d.update(desc)
    embed = d.pop("embed", None)
    if embed:
        d["textureImageData"] = base64.b64encode(gzip.compress(textures[embed], 9, mtime=0)).decode()
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k in sorted(d):
        lines.append("    <key>%s</key>" % k)
        lines.append("    %s" % _value(d[k]))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines).encode()


def build(out):
    star, dot, drop, spark = _star(), _dot(), _drop(), _sparkle()
    out.png("particle_star.png", star, quantize=False)
    out.png("particle_dot.png", dot, quantize=False)
    out.png("particle_drop.png", drop, quantize=False)
    textures = {"sparkle": _png_bytes(spark)}
    for name, desc in DESCRIPTIONS.items():
        out.data(name, plist(desc, textures))

// The render queue: culling, batching and cutting quads round what opaque pictures hide, at queue
// time. Vectors keep their capacity between frames, so a steady frame allocates nothing.
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/render/Texture2D.h"

namespace eng {

namespace {

// Opaque rectangles smaller than this (pixels) are not worth looking under.
constexpr float kWorthHiding = 4096;

constexpr bool kAllChannels[4] = {true, true, true, true};

// How far back a draw looks for one of its state to join, in draws of other states.
constexpr size_t kLookBack = 32;
// Pairs of quad boxes one draw compares, over all it looks back at, before it is taken to touch.
constexpr size_t kQuadPairs = 4096;
// A pixel box's margin beyond a quad's corners, for the driver's rounding of positions (it snaps
// them to 1/256 of a pixel or finer).
constexpr float kBoxMargin = 1.f / 16;
constexpr uint32_t kNoCommand = UINT32_MAX;

bool sameColorMask(const bool a[4], const bool b[4]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// The pixels a quad covers inside a width × height target (points × pixelsPerPoint): the quad clipped
// to the target, then the shoelace formula.
double clippedArea(const Quad& q, float width, float height) {
    Vec2 a[8] = {q.bl.position, q.br.position, q.tr.position, q.tl.position};
    Vec2 b[8];
    int n = 4;
    // Keep the side where side(p) >= 0 of each of the four edges.
    const auto clip = [&](auto side) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vec2 p = a[i], r = a[(i + 1) % n];
            const float sp = side(p), sr = side(r);
            if (sp >= 0) b[m++] = p;
            if ((sp >= 0) != (sr >= 0)) b[m++] = p + (r - p) * (sp / (sp - sr));
        }
        n = m;
        std::copy(b, b + m, a);
    };
    clip([](Vec2 p) { return p.x; });
    clip([&](Vec2 p) { return width - p.x; });
    clip([](Vec2 p) { return p.y; });
    clip([&](Vec2 p) { return height - p.y; });
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = a[i], r = a[(i + 1) % n];
        twice += double(p.x) * r.y - double(r.x) * p.y;
    }
    return std::fabs(twice) * 0.5;
}

// An axis-aligned quad reaching over every edge of a width × height target.
bool coversTarget(const Quad& q, float minX, float minY, float maxX, float maxY, float width, float height) {
    const bool upright = q.bl.position.x == q.tl.position.x && q.br.position.x == q.tr.position.x &&
                         q.bl.position.y == q.br.position.y && q.tl.position.y == q.tr.position.y;
    const bool turned = q.bl.position.x == q.br.position.x && q.tl.position.x == q.tr.position.x &&
                        q.bl.position.y == q.tl.position.y && q.br.position.y == q.tr.position.y;
    return (upright || turned) && minX <= 0 && minY <= 0 && maxX >= width && maxY >= height;
}

bool whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

// An upright quad laying its texels one to one on whole target pixels: linear sampling then reads
// each texel at its centre, the same as nearest sampling, which the software rasteriser does for
// far less.
bool texelExact(const Quad& q, const Texture2D& texture) {
    const float texW = float(texture.getPixelsWide()), texH = float(texture.getPixelsHigh());
    const Vec2 bl = q.bl.position, tr = q.tr.position;
    return q.bl.position.x == q.tl.position.x && q.br.position.x == q.tr.position.x &&
           q.bl.position.y == q.br.position.y && q.tl.position.y == q.tr.position.y && q.bl.v == q.br.v &&
           q.tl.v == q.tr.v && q.bl.u == q.tl.u && q.br.u == q.tr.u && whole(bl.x) && whole(bl.y) &&
           whole(tr.x) && whole(tr.y) && whole(q.bl.u * texW) && whole(q.bl.v * texH) &&
           std::fabs(std::fabs(q.br.u - q.bl.u) * texW - std::fabs(tr.x - bl.x)) < 1e-3f &&
           std::fabs(std::fabs(q.tl.v - q.bl.v) * texH - std::fabs(tr.y - bl.y)) < 1e-3f;
}

// The box round a quad's corners: min x, min y, max x, max y.
std::array<float, 4> bounds(const Quad& q) {
    return {std::min(std::min(q.bl.position.x, q.br.position.x), std::min(q.tl.position.x, q.tr.position.x)),
            std::min(std::min(q.bl.position.y, q.br.position.y), std::min(q.tl.position.y, q.tr.position.y)),
            std::max(std::max(q.bl.position.x, q.br.position.x), std::max(q.tl.position.x, q.tr.position.x)),
            std::max(std::max(q.bl.position.y, q.br.position.y), std::max(q.tl.position.y, q.tr.position.y))};
}

// Positions and texture coordinates both follow the target's axes.
bool uprightWithTexels(const Quad& q) {
    return q.bl.position.x == q.tl.position.x && q.br.position.x == q.tr.position.x &&
           q.bl.position.y == q.br.position.y && q.tl.position.y == q.tr.position.y && q.bl.u == q.tl.u &&
           q.br.u == q.tr.u && q.bl.v == q.br.v && q.tl.v == q.tr.v && q.bl.position.x != q.br.position.x &&
           q.bl.position.y != q.tl.position.y;
}

bool oneColour(const Quad& q) {
    return q.bl.color == q.br.color && q.bl.color == q.tl.color && q.bl.color == q.tr.color;
}

// The whole pixels an upright quad at full opacity covers with opaque pixels: the whole quad for a
// plain colour, one of the picture's opaque rectangles less a texel of linear fringe for a picture.
RenderQueue::PixelRect opaqueCover(const Quad& q, const Texture2D* texture, const Rect& opaque) {
    if (!uprightWithTexels(q)) return {};
    float x0 = std::min(q.bl.position.x, q.br.position.x), x1 = std::max(q.bl.position.x, q.br.position.x);
    float y0 = std::min(q.bl.position.y, q.tl.position.y), y1 = std::max(q.bl.position.y, q.tl.position.y);
    if (texture) {
        const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
        const float u0 = std::max((opaque.getMinX() + 1) / texW, std::min(q.bl.u, q.br.u));
        const float u1 = std::min((opaque.getMaxX() - 1) / texW, std::max(q.bl.u, q.br.u));
        const float v0 = std::max((opaque.getMinY() + 1) / texH, std::min(q.bl.v, q.tl.v));
        const float v1 = std::min((opaque.getMaxY() - 1) / texH, std::max(q.bl.v, q.tl.v));
        if (u1 <= u0 || v1 <= v0) return {};
        const auto x = [&](float u) {
            return q.bl.position.x + (u - q.bl.u) / (q.br.u - q.bl.u) * (q.br.position.x - q.bl.position.x);
        };
        const auto y = [&](float v) {
            return q.bl.position.y + (v - q.bl.v) / (q.tl.v - q.bl.v) * (q.tl.position.y - q.bl.position.y);
        };
        x0 = std::min(x(u0), x(u1)), x1 = std::max(x(u0), x(u1));
        y0 = std::min(y(v0), y(v1)), y1 = std::max(y(v0), y(v1));
    }
    return {std::ceil(x0), std::ceil(y0), std::floor(x1), std::floor(y1)};
}

// The part of an upright quad over the rectangle (x0, y0)-(x1, y1), its texture coordinates
// following its positions.
Quad quadPart(const Quad& q, float x0, float y0, float x1, float y1) {
    const auto u = [&](float x) {
        return q.bl.u + (x - q.bl.position.x) / (q.br.position.x - q.bl.position.x) * (q.br.u - q.bl.u);
    };
    const auto v = [&](float y) {
        return q.bl.v + (y - q.bl.position.y) / (q.tl.position.y - q.bl.position.y) * (q.tl.v - q.bl.v);
    };
    const Color4B c = q.bl.color;
    return {{{x0, y0}, c, u(x0), v(y0)},
            {{x1, y0}, c, u(x1), v(y0)},
            {{x0, y1}, c, u(x0), v(y1)},
            {{x1, y1}, c, u(x1), v(y1)}};
}

}  // namespace

RenderQueue::~RenderQueue() {
    reset();
}

void RenderQueue::setScreen(const Size& designSize, int pixelWidth, int pixelHeight) {
    _design = designSize;
    _pixelWidth = pixelWidth;
    _pixelHeight = pixelHeight;
}

RenderQueue::Target RenderQueue::screenTarget() const {
    const float w = _design.width > 0 ? _design.width : float(_pixelWidth);
    const float h = _design.height > 0 ? _design.height : float(_pixelHeight);
    const float scale = (w > 0 && h > 0) ? (float(_pixelWidth) / w) * (float(_pixelHeight) / h) : 1.f;
    return {w, h, scale, nullptr, float(_pixelWidth) == w && float(_pixelHeight) == h, _screenCoveredUpTo};
}

RenderQueue::Target RenderQueue::currentTarget() const {
    return _targets.empty() ? screenTarget() : _targets.back();
}

size_t& RenderQueue::coveredUpTo() {
    return _targets.empty() ? _screenCoveredUpTo : _targets.back().coveredUpTo;
}

// Walks back over what was queued for the current target since its floor, past drawing into nested
// targets; gives the command that entered the target (null for the screen).
template <class Visit>
RenderQueue::Command* RenderQueue::walkCurrentTarget(Visit&& visit) {
    const size_t floor = coveredUpTo();
    int nested = 0;
    for (size_t i = _commands.size(); i-- > floor;) {
        Command& c = _commands[i];
        if (c.kind == Kind::PopTarget) {
            ++nested;
        } else if (c.kind == Kind::PushTarget) {
            if (nested == 0) return &c;
            --nested;
        } else if (nested == 0) {
            visit(c);
        }
    }
    return nullptr;
}

// An opaque quad about to cover the whole current target: whatever was queued for this target before
// it (and a clear on entering it) can never show. Drawing into nested targets stays.
void RenderQueue::dropCovered() {
    Command* entry = walkCurrentTarget([&](Command& c) {
        if (c.kind == Kind::Draw) {
            // (The counters may have been reset since it was queued.)
            if (!c.clearing) {
                _stats.quads -= std::min(_stats.quads, c.count - c.emptied);
                _stats.culled += c.count - c.emptied;
                _stats.coveredPixels = std::max(0.0, _stats.coveredPixels - c.covered);
            }
            releaseCommand(c);
            c.kind = Kind::Dropped;
        } else if (c.kind == Kind::Clear) {
            c.kind = Kind::Dropped;
        }
    });
    if (entry) entry->hasClear = false;
    coveredUpTo() = _commands.size();
}

// An opaque rectangle about to be drawn over the current target: quads queued for it before, wholly
// inside the rectangle, can never show and are emptied; quads of one plain colour or sampled texel
// for texel keep only their parts outside it (the same pixels: their texels stay where they were).
// Drawing into nested targets stays.
void RenderQueue::hideUnder(const PixelRect& o, float width, float height) {
    Command* clear = nullptr;
    bool maskedSince = false;
    walkCurrentTarget([&](Command& c) {
        if (c.kind == Kind::Mask) maskedSince = true;
        if (c.kind == Kind::Clear && !clear && !maskedSince) clear = &c;
        if (c.kind != Kind::Draw) return;
        for (uint32_t k = c.count; k-- > 0;) hideQuadUnder(c, c.first + k, o, width, height);
    });
    if (clear) clearRound(*clear, o, width, height);
}

// A clear of the target whose middle an opaque rectangle hides: the target is cleared only round it,
// by plain colour quads drawn without blending where the clear stood (the same bytes, for a colour
// whose channels are whole 255ths; a clear writes every pixel, the quads only the uncovered ones). Later
// opaque pictures cut the quads further.
void RenderQueue::clearRound(Command& clear, const PixelRect& o, float width, float height) {
    uint8_t channels[4];
    const float wanted[4] = {clear.color.r, clear.color.g, clear.color.b, clear.color.a};
    for (int i = 0; i < 4; ++i) {
        const float v = wanted[i] * 255.f;
        if (!(v >= 0 && v <= 255) || std::fabs(v - std::round(v)) > 1e-3f) return;
        channels[i] = uint8_t(std::lround(v));
    }
    const Color4B colour{channels[0], channels[1], channels[2], channels[3]};
    const float x0 = std::clamp(o.x0, 0.f, width), x1 = std::clamp(o.x1, 0.f, width);
    const float y0 = std::clamp(o.y0, 0.f, height), y1 = std::clamp(o.y1, 0.f, height);
    const auto plain = [&](float ax, float ay, float bx, float by) {
        return Quad{{{ax, ay}, colour, 0, 0},
                    {{bx, ay}, colour, 0, 0},
                    {{ax, by}, colour, 0, 0},
                    {{bx, by}, colour, 0, 0}};
    };
    Quad parts[4];
    int n = 0;
    if (y0 > 0) parts[n++] = plain(0, 0, width, y0);
    if (y1 < height) parts[n++] = plain(0, y1, width, height);
    if (x0 > 0 && y1 > y0) parts[n++] = plain(0, y0, x0, y1);
    if (x1 < width && y1 > y0) parts[n++] = plain(x1, y0, width, y1);
    // The quads go where the clear stands among the frame's quads, so later draws still extend.
    const Command* const at = &clear;
    size_t index = _quads.size();
    for (const Command& d : _commands)
        if (&d > at && d.kind == Kind::Draw) {
            index = d.first;
            break;
        }
    _quads.insert(_quads.begin() + ptrdiff_t(index), parts, parts + n);
    for (Command& d : _commands)
        if (d.kind == Kind::Draw && d.first >= index) d.first += uint32_t(n);
    clear.kind = n > 0 ? Kind::Draw : Kind::Dropped;
    clear.shader = ShaderKind::Color;
    clear.blending = false;
    clear.blend = BlendFunc::DISABLE;
    clear.clearing = true;
    clear.first = uint32_t(index);
    clear.count = uint32_t(n);
}

void RenderQueue::hideQuadUnder(Command& c, size_t index, const PixelRect& o, float width, float height) {
    const Quad q = _quads[index];
    const auto [minX, minY, maxX, maxY] = bounds(q);
    if (maxX <= o.x0 || minX >= o.x1 || maxY <= o.y0 || minY >= o.y1 || (maxX <= minX && maxY <= minY))
        return;
    const double area = clippedArea(q, width, height);
    if (minX >= o.x0 && maxX <= o.x1 && minY >= o.y0 && maxY <= o.y1) {
        // Emptied in place: a quad of no area draws nothing.
        Quad& gone = _quads[index];
        gone.br.position = gone.tl.position = gone.tr.position = gone.bl.position;
        if (!c.clearing) {
            _stats.quads -= std::min(_stats.quads, 1u);
            ++_stats.culled;
            _stats.coveredPixels = std::max(0.0, _stats.coveredPixels - area);
            c.covered = std::max(0.0, c.covered - area);
        }
        if (++c.emptied == c.count) {
            releaseCommand(c);
            c.kind = Kind::Dropped;
        }
        return;
    }
    const bool exact = c.nearest || c.shader == ShaderKind::Color;
    const float overlap =
        (std::min(maxX, o.x1) - std::max(minX, o.x0)) * (std::min(maxY, o.y1) - std::max(minY, o.y0));
    if (!exact || !oneColour(q) || !uprightWithTexels(q) || overlap < kWorthHiding) return;
    // What lies below, above, left and right of the rectangle.
    Quad parts[4];
    int n = 0;
    const float midY0 = std::max(minY, o.y0), midY1 = std::min(maxY, o.y1);
    if (minY < o.y0) parts[n++] = quadPart(q, minX, minY, maxX, o.y0);
    if (maxY > o.y1) parts[n++] = quadPart(q, minX, o.y1, maxX, maxY);
    if (minX < o.x0) parts[n++] = quadPart(q, minX, midY0, o.x0, midY1);
    if (maxX > o.x1) parts[n++] = quadPart(q, o.x1, midY0, maxX, midY1);
    double kept = 0;
    for (int p = 0; p < n; ++p) kept += clippedArea(parts[p], width, height);
    _quads[index] = parts[0];
    _quads.insert(_quads.begin() + ptrdiff_t(index) + 1, parts + 1, parts + n);
    const auto added = uint32_t(n - 1);
    for (Command& d : _commands)
        if (d.kind == Kind::Draw && &d != &c && d.first > index) d.first += added;
    c.count += added;
    if (c.clearing) return;
    _stats.quads += added;
    _stats.coveredPixels = std::max(0.0, _stats.coveredPixels - area + kept);
    c.covered = std::max(0.0, c.covered - area + kept);
}

// A render target's visible rectangle (texels, row 0 = world y 0) grows over what lands in it.
void RenderQueue::widenVisible(const Target& t, float minX, float minY, float maxX, float maxY) {
    Texture2D* texture = t.texture;
    const Rect& was = texture->getVisibleRect();
    float x0 = std::max(0.f, std::floor(minX)), y0 = std::max(0.f, std::floor(minY));
    float x1 = std::min(t.width, std::ceil(maxX)), y1 = std::min(t.height, std::ceil(maxY));
    if (x1 <= x0 || y1 <= y0) return;
    if (was.size.width > 0 && was.size.height > 0) {
        x0 = std::min(x0, was.getMinX()), y0 = std::min(y0, was.getMinY());
        x1 = std::max(x1, was.getMaxX()), y1 = std::max(y1, was.getMaxY());
    }
    texture->setVisibleRect(Rect(x0, y0, x1 - x0, y1 - y0));
}

// A clear leaves a target empty (transparent black) or full.
void RenderQueue::clearVisible(Texture2D* texture, int width, int height, const Color4F& c) {
    if (!texture) return;
    const bool empty = c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
    texture->setVisibleRect(empty ? Rect::ZERO : Rect(0, 0, float(width), float(height)));
}

void RenderQueue::releaseCommand(Command& c) {
    if (c.texture) c.texture->release();
    c.texture = nullptr;
}

void RenderQueue::leaveOut(size_t index) {
    if (index >= _commands.size()) return;
    Command& c = _commands[index];
    if (c.kind == Kind::PushTarget) c.hasClear = false;
    if (c.kind != Kind::Draw && c.kind != Kind::Clear) return;
    releaseCommand(c);
    c.kind = Kind::Dropped;
}

void RenderQueue::clearCommands() {
    for (auto& c : _commands) releaseCommand(c);
    _commands.clear();
    _quads.clear();
    _joinedUpTo = 0;
    _screenCoveredUpTo = 0;
    for (auto& t : _targets) t.coveredUpTo = 0;
}

void RenderQueue::reset() {
    clearCommands();
    _targets.clear();
    std::fill(_mask, _mask + 4, true);
}

// Draws of one state, nothing between them touching the later one, are one draw: the later one's
// quads go behind the earlier one's. A triangle writes only pixels whose centres it covers, all within
// its box rounded out to whole pixels; two draws whose pixels never meet give the same bytes in either
// order, whatever their blends, so moving a draw before what it cannot touch changes no byte.
void RenderQueue::joinDraws() {
    if (!_joining || _joinedUpTo == _commands.size()) return;
    const size_t n = _commands.size();
    _join.quadBoxes.resize(_quads.size());
    _join.commandBoxes.resize(n);
    _join.groupBoxes.resize(n);
    _join.boxed.assign(n, 0);
    _join.nextJoined.assign(n, kNoCommand);
    _join.lastJoined.resize(n);
    _join.heads.clear();
    // Targets are one point a pixel; the screen is scaled to the window. The queue may begin inside a
    // target entered in an earlier frame.
    const Target screen = screenTarget();
    const float screenX = float(_pixelWidth) / screen.width, screenY = float(_pixelHeight) / screen.height;
    long depth = long(_targets.size());
    for (const Command& c : _commands)
        depth -= c.kind == Kind::PushTarget ? 1 : c.kind == Kind::PopTarget ? -1 : 0;
    constexpr PixelBox kNoPixels{INFINITY, INFINITY, -INFINITY, -INFINITY};
    bool joined = false;
    for (size_t i = 0; i < n; ++i) {
        Command& c = _commands[i];
        if (c.kind != Kind::Draw) {
            // Nothing moves past a target switch, a clear or a mask change.
            if (c.kind == Kind::PushTarget) ++depth;
            if (c.kind == Kind::PopTarget) --depth;
            if (c.kind != Kind::Dropped && c.kind != Kind::Joined) _join.heads.clear();
            continue;
        }
        // Boxes are made when first needed: a draw with no earlier draw to join needs none.
        const float sx = depth > 0 ? 1.f : screenX, sy = depth > 0 ? 1.f : screenY;
        const auto box = [&](size_t k) -> const PixelBox& {
            if (_join.boxed[k]) return _join.commandBoxes[k];
            PixelBox all = kNoPixels;
            const Command& d = _commands[k];
            for (uint32_t j = d.first; j < d.first + d.count; ++j) {
                const auto [minX, minY, maxX, maxY] = bounds(_quads[j]);
                PixelBox& q = _join.quadBoxes[j];
                // The pixels whose centres lie in the quad's box (or within the margin of it).
                q = {std::ceil(minX * sx - 0.5f - kBoxMargin), std::ceil(minY * sy - 0.5f - kBoxMargin),
                     std::floor(maxX * sx - 0.5f + kBoxMargin) + 1,
                     std::floor(maxY * sy - 0.5f + kBoxMargin) + 1};
                if (!(q.x1 > q.x0 && q.y1 > q.y0)) q = kNoPixels;  // an emptied quad, or one between centres
                all = {std::min(all.x0, q.x0), std::min(all.y0, q.y0), std::max(all.x1, q.x1),
                       std::max(all.y1, q.y1)};
            }
            _join.boxed[k] = 1;
            return _join.commandBoxes[k] = _join.groupBoxes[k] = all;
        };
        _join.lastJoined[i] = uint32_t(i);
        size_t into = kNoCommand, pairs = 0;
        for (size_t h = _join.heads.size(); !c.clearing && h-- > 0 && _join.heads.size() - h <= kLookBack;) {
            const Command& d = _commands[_join.heads[h]];
            if (!d.clearing && d.texture == c.texture && d.shader == c.shader && d.blending == c.blending &&
                (!c.blending || d.blend == c.blend) && d.nearest == c.nearest && d.tinted == c.tinted) {
                into = _join.heads[h];
                break;
            }
            box(i);
            box(_join.heads[h]);
            if (touchesGroup(i, _join.heads[h], pairs)) break;
        }
        if (into == kNoCommand) {
            _join.heads.push_back(uint32_t(i));
            continue;
        }
        const PixelBox& joining = box(i);
        box(into);
        _join.nextJoined[_join.lastJoined[into]] = uint32_t(i);
        _join.lastJoined[into] = uint32_t(i);
        PixelBox& group = _join.groupBoxes[into];
        group = {std::min(group.x0, joining.x0), std::min(group.y0, joining.y0),
                 std::max(group.x1, joining.x1), std::max(group.y1, joining.y1)};
        Command& head = _commands[into];
        head.covered += c.covered;
        head.emptied += c.emptied;
        releaseCommand(c);
        c.kind = Kind::Joined;
        joined = true;
    }
    if (joined) gatherJoined();
    _joinedUpTo = _commands.size();
}

// Whether a draw's pixels may meet those of a group of draws queued before it: their boxes, then the
// boxes of the group's draws, then those of their quads (past a bound on the pairs compared, counted
// in `pairs`, taken to meet).
bool RenderQueue::touchesGroup(size_t command, size_t head, size_t& pairs) const {
    const PixelBox& box = _join.commandBoxes[command];
    if (!box.meets(_join.groupBoxes[head])) return false;
    const Command& c = _commands[command];
    for (size_t m = head; m != kNoCommand; m = _join.nextJoined[m]) {
        if (!box.meets(_join.commandBoxes[m])) continue;
        const Command& d = _commands[m];
        for (uint32_t a = d.first; a < d.first + d.count; ++a) {
            if (!_join.quadBoxes[a].meets(box)) continue;
            for (uint32_t b = c.first; b < c.first + c.count; ++b)
                if (++pairs > kQuadPairs || _join.quadBoxes[a].meets(_join.quadBoxes[b])) return true;
        }
    }
    return false;
}

// Lays each group's quads out in a row, the earlier draw's first, in the order of the draws.
void RenderQueue::gatherJoined() {
    _join.joinedQuads.clear();
    for (size_t i = 0; i < _commands.size(); ++i) {
        Command& c = _commands[i];
        if (c.kind != Kind::Draw) continue;
        const auto first = uint32_t(_join.joinedQuads.size());
        for (size_t m = i; m != kNoCommand; m = _join.nextJoined[m]) {
            Command& part = _commands[m];
            _join.joinedQuads.insert(_join.joinedQuads.end(), _quads.begin() + part.first,
                                     _quads.begin() + part.first + part.count);
            if (m != i) part.first = part.count = 0;
        }
        c.first = first;
        c.count = uint32_t(_join.joinedQuads.size()) - first;
    }
    _quads.swap(_join.joinedQuads);
}

void RenderQueue::add(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                      ShaderKind shader) {
    if (!texture && shader != ShaderKind::Color) shader = ShaderKind::Color;
    // A picture of one colour gives that colour wherever it is sampled: at full vertex colour it is
    // drawn as the plain colour, the same pixels without reading the texture (a veil over the screen
    // costs far less so on the software rasteriser).
    if (shader == ShaderKind::TextureColor && texture->isUniform()) {
        const Color4B colour = texture->getUniformColor();
        for (size_t i = 0; i < count; ++i) {
            const Quad& q = quads[i];
            const bool white = q.bl.color == Color4B::WHITE && q.br.color == Color4B::WHITE &&
                               q.tl.color == Color4B::WHITE && q.tr.color == Color4B::WHITE;
            if (!white) {
                queue(&q, 1, texture, blend, shader);
                continue;
            }
            Quad plain = q;
            plain.bl.color = plain.br.color = plain.tl.color = plain.tr.color = colour;
            queue(&plain, 1, nullptr, blend, ShaderKind::Color);
        }
        return;
    }
    queue(quads, count, texture, blend, shader);
}

void RenderQueue::queue(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                        ShaderKind shader, bool cutToSpans) {
    const Target target = currentTarget();
    const bool keepsDestinationWhenClear = blend.keepsTargetUnderClearSource();
    if (texture && texture->isFullyTransparent() && keepsDestinationWhenClear) {
        _stats.culled += unsigned(count);
        return;
    }
    // Plain colour, or a picture opaque everywhere: at full vertex alpha the usual alpha blends give
    // the source itself, so the quad can go out without blending.
    const bool opaqueSource =
        shader == ShaderKind::Color || (shader == ShaderKind::TextureColor && texture && texture->isOpaque());
    const bool mayDropBlending =
        blend == BlendFunc::DISABLE ||
        (opaqueSource && (blend.src == blend::ONE || blend.src == blend::SRC_ALPHA) &&
         blend.dst == blend::ONE_MINUS_SRC_ALPHA);

    // Pictures in an atlas page are drawn from the page: runs of pictures of one page share a draw.
    Texture2D* drawn = texture ? texture->drawnTexture() : nullptr;
    const bool mayCutToSpans = cutToSpans && texture && !texture->getVisibleSpans().empty() &&
                               keepsDestinationWhenClear && shader == ShaderKind::TextureColor &&
                               target.unitPixels;
    for (size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        const auto [minX, minY, maxX, maxY] = bounds(q);
        // Off the target, or of no width or height (a picture scaled to nothing): no pixel to draw.
        if (maxX < 0 || maxY < 0 || minX > target.width || minY > target.height || std::isnan(minX) ||
            std::isnan(minY) || !(maxX > minX) || !(maxY > minY)) {
            ++_stats.culled;
            continue;
        }
        if (mayCutToSpans && queueOverSpans(q, texture, blend)) continue;
        const Color4B& c0 = q.bl.color;
        const Color4B& c1 = q.br.color;
        const Color4B& c2 = q.tl.color;
        const Color4B& c3 = q.tr.color;
        if (keepsDestinationWhenClear && c0 == Color4B::TRANSPARENT && c1 == Color4B::TRANSPARENT &&
            c2 == Color4B::TRANSPARENT && c3 == Color4B::TRANSPARENT) {
            ++_stats.culled;
            continue;
        }
        // An opaque picture drawn at full opacity over anything gives the picture: no blending needed.
        const bool blending =
            !(mayDropBlending &&
              (blend == BlendFunc::DISABLE || (c0.a == 255 && c1.a == 255 && c2.a == 255 && c3.a == 255)));
        const bool coversAll = coversTarget(q, minX, minY, maxX, maxY, target.width, target.height);
        if (!blending && sameColorMask(_mask, kAllChannels) && coversAll) dropCovered();
        // Where a picture is opaque, at full opacity under the usual alpha blends it hides what is below.
        const bool opaqueWhereOpaque =
            c0.a == 255 && c1.a == 255 && c2.a == 255 && c3.a == 255 &&
            (blend == BlendFunc::DISABLE || ((blend.src == blend::ONE || blend.src == blend::SRC_ALPHA) &&
                                             blend.dst == blend::ONE_MINUS_SRC_ALPHA));
        if (!coversAll && opaqueWhereOpaque && target.unitPixels && shader != ShaderKind::TextureAlphaOnly &&
            sameColorMask(_mask, kAllChannels) && (shader == ShaderKind::Color ? oneColour(q) : true)) {
            if (shader == ShaderKind::Color) {
                const PixelRect hidden = opaqueCover(q, nullptr, Rect::ZERO);
                if (hidden.area() >= kWorthHiding) hideUnder(hidden, target.width, target.height);
            } else {
                for (const Rect& opaque : texture->getOpaqueRects()) {
                    const PixelRect hidden = opaqueCover(q, texture, opaque);
                    if (hidden.area() >= kWorthHiding) hideUnder(hidden, target.width, target.height);
                }
            }
        }
        if (target.texture) widenVisible(target, minX, minY, maxX, maxY);
        const double covered = clippedArea(q, target.width, target.height) * target.pixelsPerPoint;
        // A picture set to nearest sampling in a shared page is sampled so for its draws alone.
        const bool nearest =
            texture && (texture->isLinear() ? shader == ShaderKind::TextureColor && target.unitPixels &&
                                                  texelExact(q, *texture)
                                            : texture->inAtlas());

        const bool tinted =
            !(c0 == Color4B::WHITE && c1 == Color4B::WHITE && c2 == Color4B::WHITE && c3 == Color4B::WHITE);

        Command* last = _commands.empty() ? nullptr : &_commands.back();
        if (last && last->kind == Kind::Draw && !last->clearing && last->texture == drawn &&
            last->shader == shader && last->blending == blending && (!blending || last->blend == blend) &&
            last->nearest == nearest && last->first + last->count == _quads.size()) {
            ++last->count;
            last->covered += covered;
            last->tinted = last->tinted || tinted;
        } else {
            Command c{Kind::Draw};
            c.shader = shader;
            c.blending = blending;
            c.nearest = nearest;
            c.tinted = tinted;
            c.blend = blending ? blend : BlendFunc::DISABLE;
            c.first = uint32_t(_quads.size());
            c.count = 1;
            c.covered = covered;
            c.texture = drawn;
            if (drawn) drawn->retain();
            _commands.push_back(c);
        }
        _quads.push_back(q);
        if (texture && texture->inAtlas()) {
            Quad& placed = _quads.back();
            for (V2F_C4B_T2F* v : {&placed.bl, &placed.br, &placed.tl, &placed.tr})
                texture->toDrawnCoordinates(v->u, v->v);
        }
        ++_stats.quads;
        _stats.coveredPixels += covered;
    }
}

// A picture laid texel for texel whose visible pixels lie in bands with wide clear stretches between
// them: the quad is queued as its parts over the bands (the same pixels, as its clear texels, each
// sampled at its centre, leave the target as it was). False when the quad lies within one band, or is
// not laid so.
bool RenderQueue::queueOverSpans(const Quad& q, Texture2D* texture, const BlendFunc& blend) {
    if (texture->inAtlas() || !oneColour(q) || !texelExact(q, *texture)) return false;
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    // Whole texels (the quad lays them on whole pixels), so the parts meet edge to edge.
    const float ua = std::round(q.bl.u * texW), ub = std::round(q.br.u * texW);
    const float va = std::round(q.bl.v * texH), vb = std::round(q.tl.v * texH);
    const Rect drawn(std::min(ua, ub), std::min(va, vb), std::fabs(ub - ua), std::fabs(vb - va));
    const auto x = [&](float u) {
        return std::round(q.bl.position.x + (u - ua) / (ub - ua) * (q.br.position.x - q.bl.position.x));
    };
    const auto y = [&](float v) {
        return std::round(q.bl.position.y + (v - va) / (vb - va) * (q.tl.position.y - q.bl.position.y));
    };
    Quad parts[64];
    size_t n = 0;
    bool queuedAny = false;
    for (const Rect& span : texture->getVisibleSpans()) {
        const float u0 = std::max(span.getMinX(), drawn.getMinX()),
                    u1 = std::min(span.getMaxX(), drawn.getMaxX());
        const float v0 = std::max(span.getMinY(), drawn.getMinY()),
                    v1 = std::min(span.getMaxY(), drawn.getMaxY());
        if (u1 <= u0 || v1 <= v0) continue;
        if (u0 == drawn.getMinX() && u1 == drawn.getMaxX() && v0 == drawn.getMinY() && v1 == drawn.getMaxY())
            return false;  // within one band: drawn as it is
        const float xa = x(u0), xb = x(u1), ya = y(v0), yb = y(v1);
        parts[n++] = quadPart(q, std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb));
        if (n == std::size(parts)) {
            queue(parts, n, texture, blend, ShaderKind::TextureColor, false);
            n = 0;
            queuedAny = true;
        }
    }
    if (n > 0) queue(parts, n, texture, blend, ShaderKind::TextureColor, false);
    if (n == 0 && !queuedAny) ++_stats.culled;  // only clear texels under it
    return true;
}

void RenderQueue::setColorMask(bool r, bool g, bool b, bool a) {
    const bool mask[4] = {r, g, b, a};
    if (sameColorMask(mask, _mask)) return;
    std::copy(mask, mask + 4, _mask);
    Command c{Kind::Mask};
    std::copy(mask, mask + 4, c.mask);
    _commands.push_back(c);
}

void RenderQueue::pushTarget(FrameBuffer* target, int width, int height, Texture2D* texture,
                             const Color4F* clear) {
    _targets.push_back({float(width), float(height), 1.f, texture, true, 0});
    Command c{Kind::PushTarget};
    c.target = target;
    if (clear) {
        c.hasClear = true;
        c.color = *clear;
        clearVisible(texture, width, height, *clear);
    }
    _commands.push_back(c);
}

bool RenderQueue::popTarget() {
    if (_targets.empty()) return false;
    _targets.pop_back();
    _commands.push_back(Command{Kind::PopTarget});
    return true;
}

void RenderQueue::clear(const Color4F& color) {
    Command c{Kind::Clear};
    c.color = color;
    _commands.push_back(c);
    if (!_targets.empty()) {
        const Target& t = _targets.back();
        clearVisible(t.texture, int(t.width), int(t.height), color);
    }
}

}  // namespace eng

// The batched renderer.
//
// Queue time (during the visit): quads are culled against the target they will land in, then appended
// to one vertex array; a quad that shares texture, blend, shader and mask with the previous one
// extends the previous draw command. Target switches, clears and colour masks are commands in the same
// queue. render() uploads the whole vertex array once and walks the commands. Vectors keep their
// capacity between frames, so a steady frame allocates nothing.
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {

// 16-bit indices reach 65536 vertices: 16384 quads per draw call.
constexpr size_t kQuadsPerDraw = 16384;

// Opaque rectangles smaller than this (pixels) are not worth looking under.
constexpr float kWorthHiding = 4096;

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentShaders[] = {
    // TextureColor
    R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)",
    // TextureAlphaOnly: glyph atlases, the colour comes from the vertices
    R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord).a; }
)",
    // Color
    R"(
precision mediump float;
varying lowp vec4 v_color;
void main() { gl_FragColor = v_color; }
)",
};

constexpr int kShaderCount = 3;

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log("RENDER: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// GL reads and stores rows bottom first; pictures are top row first.
void flipRows(std::vector<uint8_t>& rows, int width, int height) {
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        auto a = rows.begin() + ptrdiff_t(size_t(y) * stride);
        std::swap_ranges(a, a + ptrdiff_t(stride), rows.begin() + ptrdiff_t(size_t(height - 1 - y) * stride));
    }
}

constexpr bool kAllChannels[4] = {true, true, true, true};

// The bound texture's sampling.
void setFilter(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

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

// A rectangle of whole target pixels.
struct PixelRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float area() const { return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0; }
};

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
PixelRect opaqueCover(const Quad& q, const Texture2D* texture, const Rect& opaque) {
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

// With a source that is zero everywhere, these destination factors leave the target as it was.
bool destinationKeptByClearSource(uint32_t dst) {
    return dst == blend::ONE || dst == blend::ONE_MINUS_SRC_ALPHA || dst == blend::ONE_MINUS_SRC_COLOR;
}

}  // namespace

struct Renderer::Impl {
    enum class Kind : uint8_t { Draw, PushTarget, PopTarget, Clear, Mask, Dropped /* covered later */ };
    struct Command {
        explicit Command(Kind k) : kind(k) {}
        Kind kind;
        ShaderKind shader = ShaderKind::TextureColor;
        bool blending = true;
        bool nearest = false;  // sampled texel for texel: nearest sampling gives the same pixels
        BlendFunc blend;
        uint32_t first = 0, count = 0;  // quads
        uint32_t emptied = 0;           // of them, hidden by what was drawn later
        double covered = 0;             // pixels, for the stats if it is dropped
        Texture2D* texture = nullptr;   // retained while queued
        FrameBuffer* target = nullptr;
        bool hasClear = false;
        Color4F color;
        bool mask[4] = {true, true, true, true};
    };

    // Where queued quads will land: for culling and the covered-pixel count.
    struct QueueTarget {
        float width, height;       // world points
        float pixelsPerPoint;      // x scale × y scale
        FrameBuffer* frameBuffer;  // null for the screen
        bool unitPixels;           // one world point is one pixel
        size_t coveredUpTo;        // commands before this index are already dropped or not its own
    };
    // What is bound while the queue executes.
    struct ExecTarget {
        GLuint fbo;
        int pixelWidth, pixelHeight;
        float worldWidth, worldHeight;
    };

    std::vector<Quad> quads;
    std::vector<Command> commands;
    std::vector<QueueTarget> queueTargets;
    std::vector<ExecTarget> execTargets;
    bool queueMask[4] = {true, true, true, true};
    bool execMask[4] = {true, true, true, true};
    size_t screenCoveredUpTo = 0;

    Size design;
    int pixelWidth = 0, pixelHeight = 0;

    bool glReady = false;
    GLuint programs[kShaderCount] = {};
    GLint projection[kShaderCount] = {};
    GLuint vertexBuffer = 0, indexBuffer = 0;
    size_t vertexCapacity = 0;  // bytes

    // GL state cached while render() runs.
    int boundProgram = -1;
    GLuint boundTexture = 0;
    int blendEnabled = -1;
    BlendFunc boundBlend{0xffffffffu, 0xffffffffu};

    QueueTarget screenQueueTarget() const {
        float w = design.width > 0 ? design.width : float(pixelWidth);
        float h = design.height > 0 ? design.height : float(pixelHeight);
        float scale = (w > 0 && h > 0) ? (float(pixelWidth) / w) * (float(pixelHeight) / h) : 1.f;
        return {w, h, scale, nullptr, float(pixelWidth) == w && float(pixelHeight) == h, screenCoveredUpTo};
    }
    ExecTarget screenExecTarget() const {
        QueueTarget q = screenQueueTarget();
        return {0, pixelWidth, pixelHeight, q.width, q.height};
    }
    const QueueTarget currentQueueTarget() const {
        return queueTargets.empty() ? screenQueueTarget() : queueTargets.back();
    }

    // Walks back over what was queued for the current target since its floor, past drawing into
    // nested targets; gives the command that entered the target (null for the screen).
    template <class Visit>
    Command* walkCurrentTarget(Visit&& visit) {
        const size_t floor = queueTargets.empty() ? screenCoveredUpTo : queueTargets.back().coveredUpTo;
        int nested = 0;
        for (size_t i = commands.size(); i-- > floor;) {
            Command& c = commands[i];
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

    // An opaque quad about to cover the whole current target: whatever was queued for this target
    // before it (and a clear on entering it) can never show. Drawing into nested targets stays.
    void dropCovered(Stats& stats) {
        Command* entry = walkCurrentTarget([&](Command& c) {
            if (c.kind == Kind::Draw) {
                // (The counters may have been reset since it was queued.)
                stats.quads -= std::min(stats.quads, c.count - c.emptied);
                stats.culled += c.count - c.emptied;
                stats.coveredPixels = std::max(0.0, stats.coveredPixels - c.covered);
                releaseCommand(c);
                c.kind = Kind::Dropped;
            } else if (c.kind == Kind::Clear) {
                c.kind = Kind::Dropped;
            }
        });
        if (entry) entry->hasClear = false;
        (queueTargets.empty() ? screenCoveredUpTo : queueTargets.back().coveredUpTo) = commands.size();
    }

    // An opaque rectangle about to be drawn over the current target: quads queued for it before,
    // wholly inside the rectangle, can never show and are emptied; quads of one plain colour or sampled
    // texel for texel keep only their parts outside it (the same pixels: their texels stay where
    // they were). Drawing into nested targets stays.
    void hideUnder(const PixelRect& o, float width, float height, Stats& stats) {
        walkCurrentTarget([&](Command& c) {
            if (c.kind != Kind::Draw) return;
            for (uint32_t k = c.count; k-- > 0;) hideQuadUnder(c, c.first + k, o, width, height, stats);
        });
    }
    void hideQuadUnder(Command& c, size_t index, const PixelRect& o, float width, float height,
                       Stats& stats) {
        const Quad q = quads[index];
        const auto [minX, minY, maxX, maxY] = bounds(q);
        if (maxX <= o.x0 || minX >= o.x1 || maxY <= o.y0 || minY >= o.y1 || (maxX <= minX && maxY <= minY))
            return;
        const double area = clippedArea(q, width, height);
        if (minX >= o.x0 && maxX <= o.x1 && minY >= o.y0 && maxY <= o.y1) {
            // Emptied in place: a quad of no area draws nothing.
            Quad& gone = quads[index];
            gone.br.position = gone.tl.position = gone.tr.position = gone.bl.position;
            stats.quads -= std::min(stats.quads, 1u);
            ++stats.culled;
            stats.coveredPixels = std::max(0.0, stats.coveredPixels - area);
            c.covered = std::max(0.0, c.covered - area);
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
        quads[index] = parts[0];
        quads.insert(quads.begin() + ptrdiff_t(index) + 1, parts + 1, parts + n);
        const auto added = uint32_t(n - 1);
        for (Command& d : commands)
            if (d.kind == Kind::Draw && &d != &c && d.first > index) d.first += added;
        c.count += added;
        stats.quads += added;
        stats.coveredPixels = std::max(0.0, stats.coveredPixels - area + kept);
        c.covered = std::max(0.0, c.covered - area + kept);
    }

    // A render target's visible rectangle (texels, row 0 = world y 0) grows over what lands in it.
    static void widenVisible(const QueueTarget& t, float minX, float minY, float maxX, float maxY) {
        Texture2D* texture = t.frameBuffer->texture();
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
    static void clearVisible(FrameBuffer* fb, const Color4F& c) {
        if (!fb) return;
        const bool empty = c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
        fb->texture()->setVisibleRect(empty ? Rect::ZERO
                                            : Rect(0, 0, float(fb->width()), float(fb->height())));
    }

    void bindTarget(const ExecTarget& t) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.pixelWidth, t.pixelHeight);
        for (int i = 0; i < kShaderCount; ++i) {
            if (!programs[i]) continue;
            glUseProgram(programs[i]);
            float sx = t.worldWidth > 0 ? 2.f / t.worldWidth : 0.f;
            float sy = t.worldHeight > 0 ? 2.f / t.worldHeight : 0.f;
            glUniform4f(projection[i], sx, sy, -1.f, -1.f);
        }
        boundProgram = -1;
    }
    const ExecTarget currentExecTarget() const {
        return execTargets.empty() ? screenExecTarget() : execTargets.back();
    }

    void applyMask() { glColorMask(execMask[0], execMask[1], execMask[2], execMask[3]); }

    void clearNow(const Color4F& c) {
        // A clear sets every channel, whatever mask the drawing uses.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
        applyMask();
    }

    void releaseCommand(Command& c) {
        if (c.texture) c.texture->release();
        c.texture = nullptr;
    }
    void clearQueue() {
        for (auto& c : commands) releaseCommand(c);
        commands.clear();
        quads.clear();
        screenCoveredUpTo = 0;
        for (auto& t : queueTargets) t.coveredUpTo = 0;
    }
};

Renderer::Renderer() : _impl(new Impl) {}

Renderer::~Renderer() {
    releaseGL();
    delete _impl;
}

void Renderer::releaseGL() {
    Impl& m = *_impl;
    m.clearQueue();
    m.queueTargets.clear();
    m.execTargets.clear();
    std::fill(m.queueMask, m.queueMask + 4, true);
    std::fill(m.execMask, m.execMask + 4, true);
    if (!m.glReady) return;
    for (GLuint& p : m.programs) {
        if (p) glDeleteProgram(p);
        p = 0;
    }
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    m.vertexBuffer = m.indexBuffer = 0;
    m.vertexCapacity = 0;
    m.glReady = false;
}

Renderer& Renderer::getInstance() {
    static Renderer renderer;
    return renderer;
}

bool Renderer::initGL() {
    Impl& m = *_impl;
    if (m.glReady) return true;
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    if (!vs) return false;
    bool ok = true;
    for (int i = 0; i < kShaderCount; ++i) {
        GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShaders[i]);
        if (!fs) {
            ok = false;
            continue;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_texCoord");
        glLinkProgram(program);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            char info[512] = {};
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            log("RENDER: shader program does not link: %s", info);
            glDeleteProgram(program);
            ok = false;
            continue;
        }
        glUseProgram(program);
        m.projection[i] = glGetUniformLocation(program, "u_projection");
        GLint sampler = glGetUniformLocation(program, "u_texture");
        if (sampler >= 0) glUniform1i(sampler, 0);
        m.programs[i] = program;
    }
    glDeleteShader(vs);
    if (!ok) return false;

    std::vector<uint16_t> indices(kQuadsPerDraw * 6);
    for (size_t q = 0; q < kQuadsPerDraw; ++q) {
        auto base = uint16_t(q * 4);
        // bl, br, tl, tr: two triangles (bl br tl) and (tl br tr)
        uint16_t* i = &indices[q * 6];
        i[0] = base;
        i[1] = uint16_t(base + 1);
        i[2] = uint16_t(base + 2);
        i[3] = uint16_t(base + 2);
        i[4] = uint16_t(base + 1);
        i[5] = uint16_t(base + 3);
    }
    glGenBuffers(1, &m.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.vertexBuffer);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    m.glReady = true;
    return true;
}

void Renderer::setScreen(const Size& designSize, int pixelWidth, int pixelHeight) {
    _impl->design = designSize;
    _impl->pixelWidth = pixelWidth;
    _impl->pixelHeight = pixelHeight;
}

void Renderer::addQuad(const Quad& quad, Texture2D* texture, const BlendFunc& blend, ShaderKind shader) {
    addQuads(&quad, 1, texture, blend, shader);
}

void Renderer::addQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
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

void Renderer::queue(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                     ShaderKind shader) {
    Impl& m = *_impl;
    const Impl::QueueTarget target = m.currentQueueTarget();
    const bool keepsDestinationWhenClear = destinationKeptByClearSource(blend.dst);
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

    for (size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        const auto [minX, minY, maxX, maxY] = bounds(q);
        if (maxX < 0 || maxY < 0 || minX > target.width || minY > target.height || std::isnan(minX) ||
            std::isnan(minY)) {
            ++_stats.culled;
            continue;
        }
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
        if (!blending && sameColorMask(m.queueMask, kAllChannels) && coversAll) m.dropCovered(_stats);
        // Where a picture is opaque, at full opacity under the usual alpha blends it hides what is below.
        const bool opaqueWhereOpaque =
            c0.a == 255 && c1.a == 255 && c2.a == 255 && c3.a == 255 &&
            (blend == BlendFunc::DISABLE || ((blend.src == blend::ONE || blend.src == blend::SRC_ALPHA) &&
                                             blend.dst == blend::ONE_MINUS_SRC_ALPHA));
        if (!coversAll && opaqueWhereOpaque && target.unitPixels && shader != ShaderKind::TextureAlphaOnly &&
            sameColorMask(m.queueMask, kAllChannels) && (shader == ShaderKind::Color ? oneColour(q) : true)) {
            if (shader == ShaderKind::Color) {
                const PixelRect hidden = opaqueCover(q, nullptr, Rect::ZERO);
                if (hidden.area() >= kWorthHiding) m.hideUnder(hidden, target.width, target.height, _stats);
            } else {
                for (const Rect& opaque : texture->getOpaqueRects()) {
                    const PixelRect hidden = opaqueCover(q, texture, opaque);
                    if (hidden.area() >= kWorthHiding)
                        m.hideUnder(hidden, target.width, target.height, _stats);
                }
            }
        }
        if (target.frameBuffer) Impl::widenVisible(target, minX, minY, maxX, maxY);
        const double covered = clippedArea(q, target.width, target.height) * target.pixelsPerPoint;
        const bool nearest = shader == ShaderKind::TextureColor && texture && texture->isLinear() &&
                             target.unitPixels && texelExact(q, *texture);

        Impl::Command* last = m.commands.empty() ? nullptr : &m.commands.back();
        if (last && last->kind == Impl::Kind::Draw && last->texture == texture && last->shader == shader &&
            last->blending == blending && (!blending || last->blend == blend) && last->nearest == nearest &&
            last->first + last->count == m.quads.size()) {
            ++last->count;
            last->covered += covered;
        } else {
            Impl::Command c{Impl::Kind::Draw};
            c.shader = shader;
            c.blending = blending;
            c.nearest = nearest;
            c.blend = blending ? blend : BlendFunc::DISABLE;
            c.first = uint32_t(m.quads.size());
            c.count = 1;
            c.covered = covered;
            c.texture = texture;
            if (texture) texture->retain();
            m.commands.push_back(c);
        }
        m.quads.push_back(q);
        ++_stats.quads;
        _stats.coveredPixels += covered;
    }
}

void Renderer::setColorMask(bool r, bool g, bool b, bool a) {
    Impl& m = *_impl;
    const bool mask[4] = {r, g, b, a};
    if (sameColorMask(mask, m.queueMask)) return;
    std::copy(mask, mask + 4, m.queueMask);
    Impl::Command c{Impl::Kind::Mask};
    std::copy(mask, mask + 4, c.mask);
    m.commands.push_back(c);
}

void Renderer::pushTarget(FrameBuffer* target, const Color4F* clear) {
    Impl& m = *_impl;
    if (!target) return;
    m.queueTargets.push_back({float(target->width()), float(target->height()), 1.f, target, true, 0});
    Impl::Command c{Impl::Kind::PushTarget};
    c.target = target;
    if (clear) {
        c.hasClear = true;
        c.color = *clear;
        Impl::clearVisible(target, *clear);
    }
    m.commands.push_back(c);
}

void Renderer::popTarget() {
    Impl& m = *_impl;
    if (m.queueTargets.empty()) {
        log("RENDER: a render target was ended that was never begun");
        return;
    }
    m.queueTargets.pop_back();
    m.commands.push_back(Impl::Command{Impl::Kind::PopTarget});
}

void Renderer::clear(const Color4F& color) {
    Impl::Command c{Impl::Kind::Clear};
    c.color = color;
    _impl->commands.push_back(c);
    if (!_impl->queueTargets.empty()) Impl::clearVisible(_impl->queueTargets.back().frameBuffer, color);
}

void Renderer::flushFrame() {
    glFlush();
}

void Renderer::render() {
    Impl& m = *_impl;
    if (m.commands.empty()) return;
    if (!m.glReady && !initGL()) {
        m.clearQueue();
        return;
    }

    // Upload every queued vertex at once; orphaning the buffer lets the driver keep the previous frame's.
    const size_t bytes = m.quads.size() * sizeof(Quad);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    if (bytes > 0) {
        if (bytes > m.vertexCapacity) m.vertexCapacity = std::max(bytes, m.vertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertexCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), m.quads.data());
    }
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glActiveTexture(GL_TEXTURE0);

    m.bindTarget(m.currentExecTarget());
    m.applyMask();
    m.boundProgram = -1;
    m.boundTexture = 0xffffffffu;
    m.blendEnabled = -1;
    m.boundBlend = BlendFunc{0xffffffffu, 0xffffffffu};

    for (auto& c : m.commands) {
        switch (c.kind) {
            case Impl::Kind::Draw: {
                const int program = int(c.shader);
                if (!m.programs[program]) break;
                if (m.boundProgram != program) {
                    glUseProgram(m.programs[program]);
                    m.boundProgram = program;
                }
                const GLuint name = c.texture ? c.texture->getName() : 0;
                if (c.shader != ShaderKind::Color && m.boundTexture != name) {
                    glBindTexture(GL_TEXTURE_2D, name);
                    m.boundTexture = name;
                }
                if (c.nearest) setFilter(GL_NEAREST);
                if (m.blendEnabled != int(c.blending)) {
                    if (c.blending)
                        glEnable(GL_BLEND);
                    else
                        glDisable(GL_BLEND);
                    m.blendEnabled = int(c.blending);
                }
                if (c.blending && m.boundBlend != c.blend) {
                    glBlendFunc(GLenum(c.blend.src), GLenum(c.blend.dst));
                    m.boundBlend = c.blend;
                }
                for (uint32_t done = 0; done < c.count; done += uint32_t(kQuadsPerDraw)) {
                    const uint32_t n = std::min<uint32_t>(c.count - done, uint32_t(kQuadsPerDraw));
                    const size_t offset = size_t(c.first + done) * sizeof(Quad);
                    const auto stride = GLsizei(sizeof(V2F_C4B_T2F));
                    const char* base = reinterpret_cast<const char*>(offset);
                    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                                          base + offsetof(V2F_C4B_T2F, position));
                    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                          base + offsetof(V2F_C4B_T2F, color));
                    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(V2F_C4B_T2F, u));
                    glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
                    ++_stats.drawCalls;
                }
                if (c.nearest) setFilter(GL_LINEAR);
                break;
            }
            case Impl::Kind::PushTarget: {
                const FrameBuffer* fb = c.target;
                m.execTargets.push_back(
                    {fb->glName(), fb->width(), fb->height(), float(fb->width()), float(fb->height())});
                m.bindTarget(m.execTargets.back());
                if (c.hasClear) m.clearNow(c.color);
                break;
            }
            case Impl::Kind::PopTarget:
                if (!m.execTargets.empty()) m.execTargets.pop_back();
                m.bindTarget(m.currentExecTarget());
                break;
            case Impl::Kind::Clear:
                m.clearNow(c.color);
                break;
            case Impl::Kind::Mask:
                std::copy(c.mask, c.mask + 4, m.execMask);
                m.applyMask();
                break;
            case Impl::Kind::Dropped:
                break;
        }
    }
    m.clearQueue();
}

std::vector<uint8_t> Renderer::readScreenPixels(int* width, int* height) const {
    const int w = _impl->pixelWidth, h = _impl->pixelHeight;
    if (width) *width = w;
    if (height) *height = h;
    std::vector<uint8_t> rows(size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4);
    if (rows.empty()) return rows;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const auto top = _impl->currentExecTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, top.fbo);
    flipRows(rows, w, h);
    return rows;
}

void Renderer::resetStats() {
    _lastFrame = _stats;
    _stats = Stats{};
}

// --- FrameBuffer ---------------------------------------------------------------------------------

FrameBuffer::FrameBuffer(int width, int height) : _width(std::max(width, 1)), _height(std::max(height, 1)) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    _texture = new Texture2D();
    _texture->initEmpty(_width, _height);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    _fbo = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log("RENDER: a %d x %d render target is not usable on this GPU", _width, _height);
    // A new texture's content is undefined: start transparent.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    _texture->setVisibleRect(Rect::ZERO);
}

FrameBuffer::~FrameBuffer() {
    if (_fbo) {
        GLuint fbo = _fbo;
        glDeleteFramebuffers(1, &fbo);
    }
    if (_texture) _texture->release();
}

std::vector<uint8_t> FrameBuffer::readPixels(bool flipToTopFirst) const {
    std::vector<uint8_t> rows(size_t(_width) * size_t(_height) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (flipToTopFirst) flipRows(rows, _width, _height);
    return rows;
}

}  // namespace eng

// Runs the queue on GL ES 2.0: the frame's vertices go up in one upload (one streaming buffer, one
// static index buffer), then the commands are walked in order with the GL state cached.
#include "engine/render/gl/GLExecutor.h"

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#else
#include <GLES3/gl3.h>  // glBlitFramebuffer, for the copies onto the window
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/WindowCopy.h"

namespace eng {

namespace {

// 16-bit indices reach 65536 vertices: 16384 quads per draw call.
constexpr size_t kQuadsPerDraw = 16384;

// Maps world units to clip space with the scale in xy and the shift in zw, which bindTarget sets.
// For a target 800 units wide the scale is 2 / 800 = 0.0025 and the shift -1: x = 0 lands at -1,
// 400 at 0 and 800 at 1.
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

// The position in this array is the program's number: execute casts ShaderKind to an index, so the
// first three must stay in the enum's order, and kUntintedTexture must follow the last one.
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
    // TextureColor under opaque white vertices: the texture alone. The software rasteriser pays for
    // every varying and every multiply on every pixel, and most sprites are drawn untinted.
    R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)",
};

// The programs, in the order of the fragment shaders above: the first three are ShaderKind's.
constexpr int kUntintedTexture = 3;

// Whether a shader compiled or a program linked; the driver's message is logged when not.
template <class GetStatus, class GetLog>
bool built(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog, const char* failure) {
    // Starting at 0 makes a query that writes nothing count as a failure. Shaders and programs
    // share this code because their query functions have the same parameters.
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return true;
    char info[512] = {};
    getLog(object, sizeof info, nullptr, info);
    log("RENDER: %s: %s", failure, info);
    return false;
}

// Gives 0 on failure, which GL does not use as the name of a shader, so callers can test the
// result directly.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    if (built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader does not compile"))
        return shader;
    glDeleteShader(shader);
    return 0;
}

// The bound texture's sampling.
void setFilter(GLint filter) {
    // Sampling is stored in the texture object, not in the context, so a change lasts for later
    // draws of that texture until it is set back.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace

// Swaps rows from the outside in, four bytes to a pixel. With a height of 5, rows 0 and 4 and rows
// 1 and 3 change places, and the middle row stays.
void GLExecutor::flipRows(std::vector<uint8_t>& rows, int width, int height) {
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        auto a = rows.begin() + ptrdiff_t(size_t(y) * stride);
        std::swap_ranges(a, a + ptrdiff_t(stride), rows.begin() + ptrdiff_t(size_t(height - 1 - y) * stride));
    }
}

// Needs a current GL context. A second call after success does nothing, and _ready is set only at
// the end, so execute draws nothing until every program and buffer exists.
bool GLExecutor::init() {
    if (_ready) return true;
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    if (!vs) return false;
    bool ok = true;
    for (int i = 0; i < kProgramCount; ++i) {
        GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShaders[i]);
        if (!fs) {
            // The loop goes on after a failure so that every broken shader gets its log line in
            // one run.
            ok = false;
            continue;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // Locations take effect at linking, so they are bound before it. The same numbers in all
        // programs let setAttributes serve whichever is in use, and a change of program leaves the
        // attributes valid.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_texCoord");
        glLinkProgram(program);
        // The program still holds the attached shader, so GL only marks it now and frees it
        // together with the program.
        glDeleteShader(fs);
        if (!built(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                   "shader program does not link")) {
            glDeleteProgram(program);
            ok = false;
            continue;
        }
        // glUniform1i writes to the program in use, hence this call first. The sampler reads unit
        // 0, the one execute activates; the plain colour program has no sampler and reports -1.
        glUseProgram(program);
        _projection[i] = glGetUniformLocation(program, "u_projection");
        GLint sampler = glGetUniformLocation(program, "u_texture");
        if (sampler >= 0) glUniform1i(sampler, 0);
        _programs[i] = program;
    }
    glDeleteShader(vs);
    if (!ok) return false;

    std::vector<uint16_t> indices(kQuadsPerDraw * 6);
    for (size_t q = 0; q < kQuadsPerDraw; ++q) {
        // The last quad, 16383, starts at vertex 65532 and ends at 65535, the highest value 16
        // bits hold. A larger kQuadsPerDraw would wrap here.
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
    glGenBuffers(1, &_indexBuffer);
    glGenBuffers(kVertexBuffers, _vertexBuffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    _ready = true;
    return true;
}

// The target stack and the mask go back to their defaults even when init never succeeded.
// Afterwards init can build everything again.
void GLExecutor::release() {
    _targets.clear();
    std::fill(_mask, _mask + 4, true);
    if (!_ready) return;
    for (GLuint& p : _programs) {
        if (p) glDeleteProgram(p);
        p = 0;
    }
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(kVertexBuffers, _vertexBuffers);
    _indexBuffer = 0;
    std::fill(_vertexBuffers, _vertexBuffers + kVertexBuffers, 0u);
    // The capacities must fall to 0 with the buffers: otherwise execute would take new, empty
    // buffers for large enough and upload without allocating storage.
    std::fill(_vertexCapacity, _vertexCapacity + kVertexBuffers, size_t(0));
    _nextVertexBuffer = 0;
    _ready = false;
}

// Framebuffer 0 is the window. Without a design size one world unit is one pixel, on each axis
// separately.
GLExecutor::Target GLExecutor::screenTarget() const {
    const float w = _design.width > 0 ? _design.width : float(_pixelWidth);
    const float h = _design.height > 0 ? _design.height : float(_pixelHeight);
    return {0, _pixelWidth, _pixelHeight, w, h};
}

// Uniforms belong to a program, not to the context, so the projection is written to every program
// whenever the target changes, and draws need not set it.
void GLExecutor::bindTarget(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.pixelWidth, t.pixelHeight);
    for (int i = 0; i < kProgramCount; ++i) {
        if (!_programs[i]) continue;
        glUseProgram(_programs[i]);
        const float sx = t.worldWidth > 0 ? 2.f / t.worldWidth : 0.f;
        const float sy = t.worldHeight > 0 ? 2.f / t.worldHeight : 0.f;
        glUniform4f(_projection[i], sx, sy, -1.f, -1.f);
    }
    // The loop leaves the last program in use, so the cached one no longer holds and the next draw
    // has to choose again.
    _boundProgram = -1;
}

void GLExecutor::applyMask() {
    glColorMask(_mask[0], _mask[1], _mask[2], _mask[3]);
}

void GLExecutor::clearNow(const Color4F& c) {
    // A clear sets every channel, whatever mask the drawing uses.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    // Commands after the clear rely on the mask set before it, so it is put back at once.
    applyMask();
}

// Points the attributes at a quad of the vertex buffer bound at this moment; the pointers are byte
// offsets into it. Colours are normalised, so a byte of 255 reaches the shader as 1.0.
void GLExecutor::setAttributes(size_t firstQuad) {
    const size_t offset = firstQuad * sizeof(Quad);
    const auto stride = GLsizei(sizeof(V2F_C4B_T2F));
    const char* base = reinterpret_cast<const char*>(offset);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(V2F_C4B_T2F, position));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(V2F_C4B_T2F, color));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(V2F_C4B_T2F, u));
}

// Target stack and mask are members and outlast the call, so a queue may begin inside a target
// pushed by an earlier one. The other GL state is assumed unknown and set anew.
GLExecutor::Calls GLExecutor::execute(const RenderQueue& queue) {
    if (!_ready) return {};
    // These sizes come first because screenTarget and copiedOntoTheWindow compute with them.
    _design = queue.designSize();
    _pixelWidth = queue.pixelWidth();
    _pixelHeight = queue.pixelHeight();
    Calls calls;

    // Upload every queued vertex at once.
    const std::vector<Quad>& quads = queue.quads();
    const size_t bytes = quads.size() * sizeof(Quad);
    // Taking the buffers in turn keeps the upload away from the one just used, which the GPU may
    // still be reading; writing into that could make the driver wait.
    const int ring = _nextVertexBuffer;
    _nextVertexBuffer = (_nextVertexBuffer + 1) % kVertexBuffers;
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffers[ring]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    if (bytes > _vertexCapacity[ring]) {
        // Growing at least twofold keeps reallocations rare. From 1000 bytes, a need of 1200 gives
        // 2000, and a need of 5000 gives 5000.
        _vertexCapacity[ring] = std::max(bytes, _vertexCapacity[ring] * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertexCapacity[ring]), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), quads.data());
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glActiveTexture(GL_TEXTURE0);

    bindTarget(currentTarget());
    applyMask();
    _boundProgram = -1;
    // Values no real state has, so the first draw sets texture and blending whatever other code
    // left in the context.
    _boundTexture = 0xffffffffu;
    _blendEnabled = -1;
    _boundBlend = BlendFunc{0xffffffffu, 0xffffffffu};

    // Every real quad number is below SIZE_MAX, so the first draw always sets the attributes.
    size_t attributesAt = SIZE_MAX;  // the quad the vertex attributes start at
    using Kind = RenderQueue::Kind;
    for (const RenderQueue::Command& c : queue.commands()) {
        switch (c.kind) {
            case Kind::Draw: {
                // A copy changes none of the state cached above, so the draws after it can go on
                // relying on it.
                if (copiedOntoTheWindow(c, quads)) {
                    ++calls.draws;
                    ++calls.copies;
                    break;
                }
                const int program =
                    c.shader == ShaderKind::TextureColor && !c.tinted ? kUntintedTexture : int(c.shader);
                if (!_programs[program]) break;
                if (_boundProgram != program) {
                    glUseProgram(_programs[program]);
                    _boundProgram = program;
                }
                const GLuint name = c.texture ? c.texture->getName() : 0;
                // The plain colour shader samples nothing, so the bound texture and its cache
                // entry stay for the next textured draw.
                if (c.shader != ShaderKind::Color && _boundTexture != name) {
                    glBindTexture(GL_TEXTURE_2D, name);
                    _boundTexture = name;
                }
                // The texture may be shared with commands that expect linear sampling, so nearest
                // holds for this draw alone and is undone after it.
                if (c.nearest) setFilter(GL_NEAREST);
                if (_blendEnabled != int(c.blending)) {
                    if (c.blending)
                        glEnable(GL_BLEND);
                    else
                        glDisable(GL_BLEND);
                    _blendEnabled = int(c.blending);
                }
                // The blend function has no effect while blending is off, so it is neither set nor
                // recorded then.
                if (c.blending && _boundBlend != c.blend) {
                    glBlendFunc(GLenum(c.blend.src), GLenum(c.blend.dst));
                    _boundBlend = c.blend;
                }
                // A command of 40000 quads goes out in three draws: 16384, 16384 and 7232.
                for (uint32_t done = 0; done < c.count; done += uint32_t(kQuadsPerDraw)) {
                    const uint32_t n = std::min<uint32_t>(c.count - done, uint32_t(kQuadsPerDraw));
                    const size_t first = c.first + done;
                    // The attributes stay where they are while the draw's quads lie within the 16384
                    // the indices reach from there; the draw starts further along the indices.
                    if (first < attributesAt || first + n > attributesAt + kQuadsPerDraw) {
                        setAttributes(first);
                        attributesAt = first;
                    }
                    // Six indices of two bytes make 12 bytes a quad. With the attributes at quad
                    // 100, a draw from quad 300 starts 200 quads on, at byte 2400.
                    const size_t indexOffset = (first - attributesAt) * 6 * sizeof(uint16_t);
                    glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT,
                                   reinterpret_cast<const void*>(indexOffset));
                    ++calls.draws;
                }
                if (c.nearest) setFilter(GL_LINEAR);
                break;
            }
            case Kind::PushTarget: {
                const FrameBuffer* fb = c.target;
                // Inside a target one world unit is one pixel, whatever the design size of the
                // window.
                _targets.push_back(
                    {fb->glName(), fb->width(), fb->height(), float(fb->width()), float(fb->height())});
                bindTarget(_targets.back());
                if (c.hasClear) clearNow(c.color);
                break;
            }
            case Kind::PopTarget:
                // A pop on an empty stack is tolerated, and the current target is bound again
                // either way.
                if (!_targets.empty()) _targets.pop_back();
                bindTarget(currentTarget());
                break;
            case Kind::Clear:
                clearNow(c.color);
                break;
            case Kind::Mask:
                // The mask is kept as well as applied, since clearNow has to restore it.
                std::copy(c.mask, c.mask + 4, _mask);
                applyMask();
                break;
            case Kind::Dropped:
            case Kind::Joined:
                break;
        }
    }
    return calls;
}

// Replaces a draw with blits when both would give the same pixels. All quads are checked and
// collected before the first blit, so a false leaves the window untouched and the caller can draw
// the whole command the usual way.
bool GLExecutor::copiedOntoTheWindow(const RenderQueue::Command& c, const std::vector<Quad>& quads) {
    const Texture2D* texture = c.texture;
    if (!texture || !texture->getWindowCopySource() || currentTarget().fbo != 0 || c.tinted ||
        c.shader != ShaderKind::TextureColor || !c.nearest)
        return false;
    // The copy writes what the picture holds: the draw must too, over every pixel it covers.
    if (c.blending && !(texture->isOpaque() && c.blend == BlendFunc::ALPHA_PREMULTIPLIED)) return false;
    // Blits bypass the colour mask, so a draw with any channel switched off cannot be replaced.
    if (!std::all_of(_mask, _mask + 4, [](bool on) { return on; })) return false;
    // Accepts a coordinate within 1/64 of a whole pixel, to forgive float rounding: 99.99 becomes
    // 100, while 99.95 is refused.
    const auto whole = [](double v, int& n) {
        n = int(std::lround(v));
        return std::abs(v - double(n)) < 1.0 / 64;
    };
    // A window 1600 pixels wide with a design width of 800 gives 2 pixels a unit; without a design
    // size the factor is 1.
    const double toPixelsX =
        double(_pixelWidth) / double(_design.width > 0 ? _design.width : float(_pixelWidth));
    const double toPixelsY =
        double(_pixelHeight) / double(_design.height > 0 ? _design.height : float(_pixelHeight));
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    _copies.clear();
    for (uint32_t i = 0; i < c.count; ++i) {
        const Quad& q = quads[c.first + i];
        // A quad the queue emptied (hidden by what comes after) draws nothing.
        if (q.bl.position.x == q.tr.position.x && q.bl.position.y == q.tr.position.y) continue;
        // Upright and unturned, the texture's rows top first as the window's are: the bottom left
        // corner takes the texels' last row.
        if (q.bl.position.x != q.tl.position.x || q.br.position.x != q.tr.position.x ||
            q.bl.position.y != q.br.position.y || q.tl.position.y != q.tr.position.y || q.bl.u != q.tl.u ||
            q.br.u != q.tr.u || q.bl.v != q.br.v || q.tl.v != q.tr.v)
            return false;
        CopyRect k{};
        int tTop = 0, tBottom = 0;
        if (!whole(q.bl.position.x * toPixelsX, k.dx0) || !whole(q.br.position.x * toPixelsX, k.dx1) ||
            !whole(q.bl.position.y * toPixelsY, k.dy0) || !whole(q.tl.position.y * toPixelsY, k.dy1) ||
            !whole(double(q.bl.u) * w, k.sx0) || !whole(double(q.br.u) * w, k.sx1) ||
            !whole(double(q.tl.v) * h, tTop) || !whole(double(q.bl.v) * h, tBottom))
            return false;
        // Equal sizes rule out scaling, positive ones rule out mirrored or empty rectangles, and
        // the source must lie within the picture.
        if (k.dx1 - k.dx0 != k.sx1 - k.sx0 || k.dy1 - k.dy0 != tBottom - tTop || k.dx1 <= k.dx0 ||
            k.dy1 <= k.dy0 || k.sx0 < 0 || k.sx1 > w || tTop < 0 || tBottom > h)
            return false;
        // The target is read the way up the window is: its GL rows count up from the picture's bottom.
        k.sy0 = h - tBottom;
        // In a picture 256 high, texel rows 0 to 64 from the top are GL rows 192 to 256.
        k.sy1 = h - tTop;
        _copies.push_back(k);
    }
#ifdef __EMSCRIPTEN__
    return false;  // no target is stored as the window there
#else
    // Only the read binding changes; the window stays bound for drawing, as the check of the
    // current target ensured.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, texture->getWindowCopySource());
    for (const CopyRect& k : _copies)
        glBlitFramebuffer(k.sx0, k.sy0, k.sx1, k.sy1, k.dx0, k.dy0, k.dx1, k.dy1, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    // The window becomes the read source again, matching the draw binding.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
#endif
}

// Hands the queued GL commands to the driver without waiting for them to finish.
void GLExecutor::flush() {
    glFlush();
}

// Negative sizes count as 0, and an empty picture returns before any GL call. Otherwise the result
// has four bytes a pixel, top row first.
std::vector<uint8_t> GLExecutor::readScreenPixels(int width, int height) const {
    std::vector<uint8_t> rows(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4);
    if (rows.empty()) return rows;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // A target may still be pushed, so the current one is bound again, not simply the window.
    glBindFramebuffer(GL_FRAMEBUFFER, currentTarget().fbo);
    flipRows(rows, width, height);
    return rows;
}

}  // namespace eng

// The frame's drawing as a list of commands, without GL.
//
// Nodes queue quads during the visit, in visit order. Consecutive quads that share texture, blend
// function, shader, sampling and colour mask extend one draw command; once the frame is queued, a
// draw joins the last earlier draw of its state when it touches no pixel of what lies between
// (joinDraws). Quads wholly outside the target they land in are dropped at queue time (parked
// sprites cost next to nothing), fully transparent ones too; what an opaque quad queued later hides
// is dropped or cut round it. Render-target switches, clears and colour-mask changes are commands
// in the same list, so they take effect in order. The GL executor (gl/GLExecutor) walks the list;
// nothing here talks to GL, so the queue is tested without a context.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace eng {

class Texture2D;
class FrameBuffer;

struct V2F_C4B_T2F {
    Vec2 position;  // world coordinates
    Color4B color;  // premultiplied
    float u, v;
};

struct Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

enum class ShaderKind : uint8_t {
    TextureColor,
    TextureAlphaOnly /* glyphs: colour × texture alpha */,
    Color
};

struct RenderStats {
    unsigned drawCalls = 0;
    unsigned copies = 0;  // of the draw calls, draws made as copies of a target onto the window
    unsigned quads = 0;
    unsigned culled = 0;
    double coveredPixels = 0;  // pixels written, summed over all quads drawn
};

class RenderQueue {
public:
    enum class Kind : uint8_t {
        Draw,
        PushTarget,
        PopTarget,
        Clear,
        Mask,
        Dropped /* covered later */,
        Joined /* its quads are drawn by an earlier draw */
    };
    struct Command {
        explicit Command(Kind k) : kind(k) {}
        Kind kind;
        ShaderKind shader = ShaderKind::TextureColor;
        bool blending = true;
        bool nearest = false;   // sampled texel for texel: nearest sampling gives the same pixels
        bool tinted = false;    // a vertex not opaque white: the texture alone does not give the pixels
        bool clearing = false;  // plain colour standing for a clear round opaque pictures (not counted)
        BlendFunc blend;
        uint32_t first = 0, count = 0;  // quads
        uint32_t emptied = 0;           // of them, hidden by what was drawn later
        double covered = 0;             // pixels, for the stats if it is dropped
        Texture2D* texture = nullptr;   // retained while queued
        FrameBuffer* target = nullptr;  // PushTarget: where drawing goes (only the executor reads it)
        bool hasClear = false;
        Color4F color;
        bool mask[4] = {true, true, true, true};
    };

    /// A rectangle of whole target pixels.
    struct PixelRect {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float area() const { return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0; }
    };

    RenderQueue() = default;
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;
    ~RenderQueue();

    /// The screen: the design size (world points) and its pixel size.
    void setScreen(const Size& designSize, int pixelWidth, int pixelHeight);
    const Size& designSize() const { return _design; }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }

    /// Queues quads; the texture may be null for plain colour. Pictures of one colour at full vertex
    /// colour go out as plain colour quads.
    void add(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend, ShaderKind shader);
    void setColorMask(bool r, bool g, bool b, bool a);
    /// Drawing goes into a target of width × height world points (one point a pixel) whose texture
    /// keeps the box of what was drawn into it; `clear` clears it on entry.
    void pushTarget(FrameBuffer* target, int width, int height, Texture2D* texture, const Color4F* clear);
    /// False (nothing queued) when no target was pushed.
    bool popTarget();
    void clear(const Color4F& color);

    const std::vector<Command>& commands() const { return _commands; }
    const std::vector<Quad>& quads() const { return _quads; }
    bool empty() const { return _commands.empty(); }
    /// Leaves a queued command out of the frame: a draw or a clear is dropped, a target entered is not
    /// cleared; target switches and colour masks stay, so the targets still pair (the game benchmark
    /// takes a frame apart command by command so).
    void leaveOut(size_t index);
    /// Lets each draw join the last earlier draw of its state (texture, shader, blending, sampling,
    /// tint) on the same target when none of its pixels meets one of what was queued between them;
    /// the joined draw's quads move behind that draw's and it becomes `Joined`. Two draws that share
    /// no pixel give the same bytes in either order, so the frame is unchanged, in fewer draws.
    /// Called once the frame is queued (the renderer does so before executing it); called again with
    /// nothing queued since, it does nothing.
    void joinDraws();
    /// Draws stay as queued when off (tests compare the bytes both ways).
    void setJoining(bool on) { _joining = on; }
    /// Forgets the queued commands (the executor has run them); the target stack stays.
    void clearCommands();
    /// Forgets everything, the target stack and the colour mask included.
    void reset();

    /// Counters since the last resetStats().
    RenderStats& stats() { return _stats; }
    const RenderStats& stats() const { return _stats; }
    void resetStats() { _stats = RenderStats{}; }

private:
    // Where queued quads will land: for culling and the covered-pixel count.
    struct Target {
        float width, height;   // world points
        float pixelsPerPoint;  // x scale × y scale
        Texture2D* texture;    // a render target's texture; null for the screen
        bool unitPixels;       // one world point is one pixel
        size_t coveredUpTo;    // commands before this index are already dropped or not its own
    };

    /// `cutToSpans` false for parts already cut to a picture's visible bands.
    void queue(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend, ShaderKind shader,
               bool cutToSpans = true);
    bool queueOverSpans(const Quad& q, Texture2D* texture, const BlendFunc& blend);
    Target screenTarget() const;
    Target currentTarget() const;
    size_t& coveredUpTo();
    template <class Visit>
    Command* walkCurrentTarget(Visit&& visit);
    void dropCovered();
    void hideUnder(const PixelRect& o, float width, float height);
    void hideQuadUnder(Command& c, size_t index, const PixelRect& o, float width, float height);
    void clearRound(Command& clear, const PixelRect& o, float width, float height);
    static void widenVisible(const Target& t, float minX, float minY, float maxX, float maxY);
    static void clearVisible(Texture2D* texture, int width, int height, const Color4F& c);
    static void releaseCommand(Command& c);
    bool touchesGroup(size_t command, size_t head, size_t& pairs) const;
    void gatherJoined();

    std::vector<Quad> _quads;
    std::vector<Command> _commands;
    std::vector<Target> _targets;
    bool _mask[4] = {true, true, true, true};
    size_t _screenCoveredUpTo = 0;
    Size _design;
    int _pixelWidth = 0, _pixelHeight = 0;
    RenderStats _stats;

    // Whole target pixels, from x0, y0 up to but not including x1, y1.
    struct PixelBox {
        float x0, y0, x1, y1;
        bool meets(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // joinDraws' working storage, kept from frame to frame for its capacity, so that joining a frame
    // no larger than those before it allocates nothing.
    struct JoinStorage {
        // Each quad's box in whole target pixels, each command's (the union of its quads'), each
        // group's (a draw and those that joined it).
        std::vector<PixelBox> quadBoxes, commandBoxes, groupBoxes;
        // The next command of a group and the last, and the draws a later one may join.
        std::vector<uint32_t> nextJoined, lastJoined, heads;
        std::vector<uint8_t> boxed;     // which commands have their boxes yet
        std::vector<Quad> joinedQuads;  // the quads laid out again, group by group
    };
    JoinStorage _join;
    size_t _joinedUpTo = 0;
    bool _joining = true;
};

}  // namespace eng

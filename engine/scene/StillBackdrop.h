// A still backdrop: a run of a node's children, from one child to another in draw order, that
// stands still (a screen's background and the pictures resting on it).
//
// Once the run has looked the same for a few frames it is drawn once into a picture of the whole
// screen, and from then on that picture is laid in the run's place texel for texel and without
// blending: one straight copy instead of several pictures read and blended every frame. Each frame
// the run's look (every shown sprite in draw order with its place, picture, rectangle, flips,
// colour, opacity and blend) is compared with the look the picture was drawn from; on any change
// that frame draws the run as before, and once it looks the same for a few frames again it is drawn
// anew. The picture goes after half a second of frames that could not use it, and when the parent
// leaves the stage.
//
// Only a run whose first shown picture is opaque and covers the screen, drawn over by premultiplied
// pictures, makes an opaque picture, the same bytes as the run drawn over anything. The picture is
// drawn the way up the window is (FrameBuffer::Rows::AsTheWindow), so pictures turned or sampled
// linearly come out of it byte for byte too; on a driver that cannot draw a target so, they come out
// one value off at a few of their pixels (those laid texel for texel stay exact). A run holding a
// node that draws more than a sprite (a colour layer, a label, a render texture), or a sprite showing
// a render target's picture (its content changes unseen), is always drawn as it is.
//
// Members named as passers (sprites of the parent's own, holding nothing) may move while the rest
// stands still: the picture then holds what stands still, and each passer that moves is drawn over
// it, in the run's order, in the frames where it meets none of the picture's members after it (its
// quad kept a few pixels clear of their outlines, band by band of rows, on the screen): there the two
// touch no pixel in common, so either order gives the same bytes. In a frame where it meets one, the
// run is drawn as it is; once it has stood still it joins the picture.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class FrameBuffer;
class Node;
class Renderer;
class Sprite;
class Texture2D;

class StillBackdrop {
public:
    /// The run from `first` to `last` in draw order (retained): `first` a child of the node it is set
    /// on, `last` one too or a child of a later child that only places what it holds (a plain node
    /// or layer: the foot's layer, of which the run takes the foot and what is below it).
    /// `passers` (retained), members that may move over the picture of the rest.
    StillBackdrop(Node* first, Node* last, const std::vector<Node*>& passers = {});
    ~StillBackdrop();
    StillBackdrop(const StillBackdrop&) = delete;
    StillBackdrop& operator=(const StillBackdrop&) = delete;

    /// The parent's part of Node::visit: its children in draw order and its own drawing, the run as
    /// one picture where it can be.
    void visit(Node& parent, Renderer& renderer, const AffineTransform& world, bool parentDirty);
    /// The picture was laid in place of the run in the last frame.
    bool isFlat() const { return _flat; }
    /// Whether a picture is held (a screen's worth of texture memory).
    bool holdsPicture() const { return _picture != nullptr; }
    /// Lets the picture go; the run is drawn as it is until it has stood still again.
    void drop();

private:
    // One shown sprite of the run as drawn.
    struct Look {
        const Sprite* sprite;
        AffineTransform world;
        Texture2D* texture;
        Rect rect;
        Size size;
        bool flippedX, flippedY, laidOneToOne;
        Color3B colour;
        uint8_t opacity;
        BlendFunc blend;
        bool operator==(const Look& o) const;
    };
    /// Appends the looks of `node` and what it holds, in draw order; false for a node whose drawing
    /// they would not describe.
    static bool gather(const Node& node, const AffineTransform& parentWorld, std::vector<Look>& looks);
    /// The run's looks make an opaque picture of the screen.
    static bool makesOpaquePicture(const std::vector<Look>& looks, const Size& screen);
    /// Whether `mover`'s quad comes within a few pixels of `still`'s outline on the screen.
    static bool meets(const Look& mover, const Look& still, const Size& screen);
    /// Whether the look at `i` of `_seen` meets none of the looks after it that `in` holds.
    bool passesOver(size_t i, const std::vector<bool>& in, const Size& screen) const;
    /// A passer of this backdrop the parent draws itself, holding nothing.
    bool isPasser(const Node& parent, const Sprite* sprite) const;
    // Where the run lies among the parent's children: `begin` to `end`, and when `last` is held by
    // the child at `end` (a node that only places what it holds), that child's children up to `heldEnd`.
    struct Run {
        size_t begin, end;
        Node* holder;
        size_t heldEnd;
    };
    bool findRun(const Node& parent, Run& run) const;
    void drawRun(Node& parent, const Run& run, Renderer& renderer, const AffineTransform& world,
                 bool parentDirty);
    /// Gathers the run's looks of this frame into `_seen` and counts the frames each member has stood
    /// still; false for a run holding a node whose drawing they would not describe.
    bool lookAtRun(const Node& parent, const Run& run, const AffineTransform& world);
    /// The same sprites in the same order.
    static bool sameMembers(const std::vector<Look>& a, const std::vector<Look>& b);
    /// The picture held (of the members seen) shows this frame: what it holds looks as it did, and
    /// every member it leaves out passes over the ones after it.
    bool pictureShowsFrame(const Node& parent, const Size& screen) const;
    /// Whether to draw a picture of what has stood still (picked into `_still`): every other member a
    /// passer that passes over the still ones after it, there being no picture to use or more standing
    /// still than the picture holds, and what stands still making an opaque picture of the screen.
    bool worthDrawingAnew(const Node& parent, const Size& screen, bool pictureMembers, bool pictureUsable);
    /// Draws what has stood still into the picture (made or remade for the screen), the passers
    /// that move left out.
    void drawPicture(Node& parent, const Run& run, Renderer& renderer, const AffineTransform& world,
                     bool parentDirty, const Size& screen);
    /// The run's members as they are, but for the passers `_inPicture` leaves out when `leavingOut`.
    void visitRun(Node& parent, const Run& run, Renderer& renderer, const AffineTransform& world,
                  bool parentDirty, bool leavingOut) const;
    void layPicture(Renderer& renderer) const;
    /// A frame the picture could not be used in.
    void missed();

    RefPtr<Node> _first;
    RefPtr<Node> _last;
    std::vector<RefPtr<Node>> _passers;
    std::unique_ptr<FrameBuffer> _picture;
    std::vector<Look> _drawn;      // the run's look when the picture was drawn
    std::vector<bool> _inPicture;  // which of those the picture holds (the others passed over it)
    std::vector<Look> _seen;       // the look of the last frame
    std::vector<Look> _now;        // this frame's look while it is gathered (kept for its capacity)
    std::vector<int> _stillFor;    // frames in a row each member's look stayed as it was
    std::vector<bool> _still;      // the members that have stood still long enough to be drawn in
    std::vector<Look> _picked;     // the looks of those, for the opaque picture's check
    int _misses = 0;               // frames in a row the picture was held but could not be used
    bool _flat = false;
    Size _screen;
};

}  // namespace eng

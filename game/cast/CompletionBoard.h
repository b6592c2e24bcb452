// The task pad of both play areas: a pad button on the right that opens a board of the twelve
// treatment tasks, with a tick fading in beside every finished task and a bar that grows with their
// number, and a close button that folds it back. The board only reads the var_CB_* flags.
//
// Each room owns one CompletionBoard and delegates its create_complete_board, open_complete_board,
// close_complete_board and particle_method to it, so both rooms share one piece of code. The board's
// nodes are children of the room layer (z 50); the board object keeps plain pointers to them.
#pragma once

#include <array>

#include "engine/base/Math.h"

namespace eng {
class Menu;
class MenuItemImage;
class Node;
class ParticleSystemQuad;
class Sequence;
class Sprite;
}  // namespace eng

namespace game {

/// The rooms' squash and stretch: four scale steps alternating (1.1·sx, 0.9·sy) and (0.9·sx, 1.1·sy),
/// lasting 0.1, 0.2, 0.1 and 0.2 s, then 0.1 s back to the mean scale.
eng::Sequence* roomJelly(float sx, float sy);

}  // namespace game

class CompletionBoard {
public:
    /// One row of the board: the flag it reads and the value that counts as done.
    struct Row {
        const int* flag;
        int doneValue;
        eng::Vec2 tick;  // design units
        float delay;     // seconds from opening until the tick shows
    };
    static const std::array<Row, 12>& rows();

    /// Builds the pad button, backdrop, pad, close button, ticks and bar in `room` (closed).
    void create(eng::Node* room);
    bool isCreated() const { return _room != nullptr; }
    /// Shows the board with the ticks of the tasks finished now.
    void open();
    /// Folds the board back into the pad button.
    void close();
    /// The stars at the screen centre and, when `drawAttention`, sparkles and a wobble of the pad
    /// button. Works before create() too (stars only, in `room`).
    void celebrate(eng::Node* room, bool drawAttention);

    eng::MenuItemImage* openButton() const { return _openItem; }
    eng::Menu* openMenu() const { return _openMenu; }
    eng::MenuItemImage* closeButton() const { return _closeItem; }
    eng::MenuItemImage* backdrop() const { return _backdropItem; }
    eng::Sprite* pad() const { return _pad; }
    eng::Sprite* tick(int row) const { return _ticks[row]; }
    eng::Sprite* bar() const { return _bar; }
    eng::ParticleSystemQuad* stars() const { return _stars; }
    eng::ParticleSystemQuad* sparkle() const { return _sparkle; }

    static constexpr int kTag = 6000;
    static constexpr int kZ = 50;

private:
    eng::Vec2 at(float x, float y) const { return {x * _sx, y * _sy}; }
    /// Menu items sit in centred menus: their position is the screen position minus the centre.
    eng::Vec2 inMenu(float x, float y) const { return at(x, y) - eng::Vec2(_w * 0.5f, _h * 0.5f); }
    float mean() const { return (_sx + _sy) * 0.5f; }

    eng::Node* _room = nullptr;
    float _w = 768, _h = 1024, _sx = 1, _sy = 1;
    eng::Vec2 _backdropParked;

    eng::Menu* _openMenu = nullptr;
    eng::MenuItemImage* _openItem = nullptr;
    eng::Menu* _backdropMenu = nullptr;
    eng::MenuItemImage* _backdropItem = nullptr;
    eng::Sprite* _pad = nullptr;
    eng::Menu* _closeMenu = nullptr;
    eng::MenuItemImage* _closeItem = nullptr;
    std::array<eng::Sprite*, 12> _ticks{};
    eng::Sprite* _bar = nullptr;
    eng::ParticleSystemQuad* _stars = nullptr;
    eng::ParticleSystemQuad* _sparkle = nullptr;
};

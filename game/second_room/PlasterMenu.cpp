// The designer's buttons: the palette drops in bottle by bottle and the eraser, scissor and tick rise
// from the bottom (Show_Menu) or leave the same way (Hide_Menu); every press shares one two-second
// lock and pulses its button.
#include "game/second_room/Playarea2.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

namespace {

// Bottle k (0-based here) in column k mod 5, row k div 5.
Vec2 bottleShown(const Playarea2& room, size_t k) {
    const float column = float(k % 5);
    return room.at(180 + 105 * column, k < 5 ? 775.f : 650.f);
}

Vec2 bottleParkedAbove(const Playarea2& room, size_t k) {
    const float column = float(k % 5);
    return room.at(150 + 105 * column, k < 5 ? 775.f : 650.f) + Vec2(0, 1000);
}

void slideButton(Node* menu, float delay, const Vec2& to) {
    menu->runAction(
        Sequence::create(DelayTime::create(delay), EaseBackOut::create(MoveTo::create(0.5f, to))));
}

}  // namespace

bool Playarea2::designerButtonLocked() {
    // A running action on the background is the lock: after any press, every designer button is dead
    // for two seconds.
    if (background->getNumberOfRunningActions() > 0) return true;
    background->runAction(DelayTime::create(2.0f));
    return false;
}

void Playarea2::pulseDesignerButton(Node* item) {
    const float S = meanScale();
    item->stopAllActions();
    item->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f * S), ScaleTo::create(0.1f, S)));
}

void Playarea2::Show_Menu() {
    for (size_t k = 0; k < bottle_menus.size(); ++k) {
        MenuPanel* menu = bottle_menus[k];
        menu->stopAllActions();
        menu->setPosition(bottleParkedAbove(*this, k));
        // One after another, 0.1 s apart.
        menu->runAction(Sequence::create(DelayTime::create(0.1f * float(k)),
                                         EaseBackOut::create(MoveTo::create(0, bottleShown(*this, k)))));
    }
    slideButton(eraser_menu, 0.3f, Vec2(200, 165));
    slideButton(scissor_menu, 0.6f, Vec2(568, 150));
    slideButton(confirm_menu, 0.9f, Vec2(384, 150));
    plaster_board->setPosition(at(384, 512));
}

void Playarea2::Hide_Menu() {
    for (size_t k = 0; k < bottle_menus.size(); ++k) {
        MenuPanel* menu = bottle_menus[k];
        menu->stopAllActions();
        menu->runAction(
            Sequence::create(DelayTime::create(0.1f * float(k)),
                             EaseBackOut::create(MoveTo::create(0, bottleParkedAbove(*this, k)))));
    }
    slideButton(eraser_menu, 0.3f, Vec2(200, -80));
    slideButton(scissor_menu, 0.6f, Vec2(568, -110));
    slideButton(confirm_menu, 0.9f, Vec2(384, -110));
    plaster_board->stopAllActions();
    plaster_board->runAction(
        Sequence::create(DelayTime::create(0.8f), MoveTo::create(0.0001f, Vec2(10000, 10000))));
}

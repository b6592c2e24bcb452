// The completion board's operations of the second room: the board is the component both rooms share
// (game/cast/CompletionBoard). This room is always in its active phase, so every celebration also
// draws attention to the pad button.
#include "game/second_room/Playarea2.h"

void Playarea2::create_complete_board() {
    _board.create(this);
}
void Playarea2::open_complete_board() {
    _board.open();
}
void Playarea2::close_complete_board() {
    _board.close();
}
void Playarea2::particle_method(float) {
    _board.celebrate(this, true);
}

// The completion board's operations of the treatment room: the board is the component both rooms
// share (game/cast/CompletionBoard).
#include "game/treatment_room/Playarea1.h"

void Playarea1::create_complete_board() {
    _board.create(this);
}
void Playarea1::open_complete_board() {
    _board.open();
}
void Playarea1::close_complete_board() {
    _board.close();
}

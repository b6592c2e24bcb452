// The runner's dump, shared by the hosts: one JSON object with the running scene's tree (class, tag,
// picture, text, world position and box, scale, rotation, opacity, visibility, z, running actions),
// the game's state and journal (Inspector), the store, the audio state, the window, and the host's
// frame count and game time.
#pragma once

#include <string>

namespace eng::inspect {

std::string dumpGame(unsigned frame, double gameTime);

}  // namespace eng::inspect

// A screenshot of the running game, as the hosts' scripts and tests take it.
#pragma once

#include <string>

namespace eng::inspect {

/// Draws the current scene afresh and writes the surface as a PNG, opaque, creating its folder.
/// False (and a log line) when there is no renderer or the file cannot be written.
bool saveScreenshot(const std::string& pngPath);

}  // namespace eng::inspect

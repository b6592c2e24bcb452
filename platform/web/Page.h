// The browser host: the game in a page, on a WebGL 1 canvas (GL ES 2.0, so the renderer and its
// shaders are the desktop's), touches, mouse and keys from emscripten's html5 API, sound through Web
// Audio (audio.js) and the writable folder kept in the browser's IndexedDB (storage.js).
//
// The canvas keeps the game's 3 : 4 (4 : 3 when the window is wider than tall at start), letterboxed in
// the window at the screen's full pixel density. The browser paces the frames (requestAnimationFrame);
// a hidden tab is the game in the background. Escape and Backspace are the back key.
#pragma once

#include <functional>

namespace eng {
class Application;
}

namespace eng::web {

/// Where the page keeps its files: the resources it carries, and the writable folder IndexedDB keeps.
inline constexpr const char* kResourcesDir = "/resources/";
inline constexpr const char* kWritableDir = "/korvalin/";

/// Starts the application in the page and hands the frames to the browser; returns at once (the page
/// keeps running the game). A page without WebGL shows its message and runs nothing.
void runPage(std::function<eng::Application*()> makeApp);

}  // namespace eng::web

// The page's start and frame loop, its input and its host services.
#include "platform/web/Page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/HostServices.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "platform/inspect/GameDump.h"
#include "platform/inspect/Screenshot.h"
#include "platform/web/PictureDownload.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebView.h"

namespace eng::web {

namespace {

constexpr const char* kCanvas = "#canvas";

// The page's side (index.html, storage.js): what it shows besides the canvas, and the query's
// settings. JavaScript, which clang-format would take for C++.
// clang-format off
EM_JS(void, pageShowNoWebGL, (), {
    if (typeof korvalinPage !== 'undefined') korvalinPage.noWebGL();
});
EM_JS(void, pageShowFirstFrame, (), {
    if (typeof korvalinPage !== 'undefined') korvalinPage.firstFrame();
});
EM_JS(int, pageSetting, (const char* name, int fallback), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    return value === null || isNaN(parseInt(value, 10)) ? fallback : parseInt(value, 10);
});
// A new tab that cannot reach back into the game's page (with noopener the browser hands back no
// window, opened or not).
EM_JS(void, pageOpenInNewTab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
EM_JS(void, pagePersistChanged, (), { KorvalinStorage.persistChanged(); });
// clang-format on

struct Page {
    Application* app = nullptr;  // lives as long as the page
    RefPtr<WebView> view;
    bool hidden = false;
    // ?stepped=1 (the tests): frames run only when korvalinStep asks, 1/60 s each and back to back,
    // as in the headless runner, so a script plays the same here and there.
    bool stepped = false;
    double lastFrameMs = 0;
    unsigned frames = 0;
    double gameTime = 0;
    bool firstFrameShown = false;
    // Browser touch identifiers to the engine's touch ids (1 and up; the mouse is 0).
    std::map<long, int> touchIds;
    bool mouseDown = false;
};

Page& page() {
    static Page p;
    return p;
}

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

void deliver(int phase, const std::vector<EventDispatcher::TouchPoint>& points) {
    EventDispatcher* d = dispatcher();
    if (!d || points.empty()) return;
    switch (phase) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            d->handleTouchesBegin(points);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            d->handleTouchesMove(points);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            d->handleTouchesEnd(points);
            break;
        default:
            d->handleTouchesCancel(points);
            break;
    }
}

int freeTouchId() {
    int id = 1;
    const auto taken = [](int candidate) {
        return std::any_of(page().touchIds.begin(), page().touchIds.end(),
                           [candidate](const auto& entry) { return entry.second == candidate; });
    };
    while (taken(id)) ++id;
    return id;
}

// Every changed finger of the event in one call, as a device reports them.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    Page& p = page();
    if (!p.view) return EM_TRUE;
    std::vector<EventDispatcher::TouchPoint> points;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        int id = 0;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            id = freeTouchId();
            p.touchIds[t.identifier] = id;
        } else if (auto it = p.touchIds.find(t.identifier); it != p.touchIds.end()) {
            id = it->second;
            if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
                p.touchIds.erase(it);
        } else {
            continue;
        }
        points.push_back({id, p.view->toFrame(double(t.targetX), double(t.targetY))});
    }
    deliver(type, points);
    return EM_TRUE;  // no scrolling, no zoom, no mouse events made up from the touch
}

// The left button is finger 0.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    Page& p = page();
    if (!p.view) return EM_FALSE;
    const Vec2 at = p.view->toFrame(double(event->targetX), double(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0 && !p.mouseDown) {
        p.mouseDown = true;
        deliver(EMSCRIPTEN_EVENT_TOUCHSTART, {{0, at}});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && p.mouseDown) {
        deliver(EMSCRIPTEN_EVENT_TOUCHMOVE, {{0, at}});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0 && p.mouseDown) {
        p.mouseDown = false;
        deliver(EMSCRIPTEN_EVENT_TOUCHEND, {{0, at}});
    }
    return EM_TRUE;
}

// Escape and Backspace are the back key (and Backspace does not leave the page).
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const bool back = std::strcmp(event->key, "Escape") == 0 || std::strcmp(event->key, "Backspace") == 0;
    if (!back) return EM_FALSE;
    if (!event->repeat)
        if (EventDispatcher* d = dispatcher())
            d->handleKey(KeyCode::KEY_BACK, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

// A hidden tab is the game in the background.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Page& p = page();
    if (!p.app || bool(event->hidden) == p.hidden) return EM_TRUE;
    p.hidden = event->hidden;
    if (p.hidden) {
        p.app->applicationDidEnterBackground();
    } else {
        p.lastFrameMs = 0;  // the time away is not game time
        p.app->applicationWillEnterForeground();
    }
    return EM_TRUE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    if (page().view) page().view->fitToWindow();
    return EM_FALSE;
}

void frame() {
    Page& p = page();
    const double now = emscripten_get_now();
    float dt = 1.f / 60.f;
    if (!p.stepped && p.lastFrameMs > 0) dt = float(std::clamp((now - p.lastFrameMs) / 1000.0, 0.0, 0.1));
    p.lastFrameMs = now;
    Director* director = Director::getInstance();
    if (Renderer* renderer = director->getRenderer()) renderer->resetStats();
    director->mainLoop(dt);
    AudioEngine::getInstance().update();
    ++p.frames;
    p.gameTime += double(dt);
    pagePersistChanged();
    if (!p.firstFrameShown) {
        p.firstFrameShown = true;
        pageShowFirstFrame();
    }
}

bool openInNewTab(const std::string& url) {
    pageOpenInNewTab(url.c_str());
    log("WEB: opened %s in a new tab", url.c_str());
    return true;
}

void listen() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    // Moves and the release are followed outside the canvas too, as a drag off the edge would be.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
}

}  // namespace

void runPage(std::function<eng::Application*()> makeApp) {
    Page& p = page();
    auto& files = FileUtils::getInstance();
    files.setSearchPaths({kResourcesDir});
    files.setWritablePath(kWritableDir);
    setHostServices({.openURL = openInNewTab, .keepPicture = offerAsDownload});
    AudioEngine::useBackend(makeWebAudioBackend());
    // ?seed=N repeats a run (which toe is hurt); a child gets a new one each visit.
    const int seed = pageSetting("seed", -1);
    randomSeed(seed >= 0 ? uint64_t(seed)
                         : uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    p.stepped = pageSetting("stepped", 0) != 0;

    GLView::setFactory([](const std::string& name) -> GLView* {
        Page& p = page();
        if (!p.view) p.view = WebView::create(name, kCanvas);
        return p.view.get();
    });
    p.app = makeApp();
    p.app->initGLContextAttrs();
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        if (GLView* view = GLView::create("korvalin")) director->setOpenGLView(view);
    }
    if (!p.view) {
        pageShowNoWebGL();
        return;
    }
    if (Renderer* r = director->getRenderer(); !r || !r->initGL()) {
        log("WEB: the renderer cannot start on this WebGL context");
        pageShowNoWebGL();
        return;
    }
    if (!p.app->applicationDidFinishLaunching()) {
        log("WEB: the game did not finish launching");
        return;
    }
    listen();
    if (p.stepped) {
        frame();  // the first scene runs (and listens) before any input, as in the headless runner
    } else {
        emscripten_set_main_loop(frame, 0, EM_FALSE);
    }
}

}  // namespace eng::web

// The tests' view into the page: the runner's dump, the frame count and, in a stepped page, the frames.
extern "C" {
EMSCRIPTEN_KEEPALIVE void korvalinStep(int frames) {
    if (!eng::web::page().stepped) return;
    for (int i = 0; i < frames; ++i) eng::web::frame();
}
EMSCRIPTEN_KEEPALIVE const char* korvalinDump() {
    static std::string text;
    text = eng::inspect::dumpGame(eng::web::page().frames, eng::web::page().gameTime);
    return text.c_str();
}
// The frame drawn afresh and written as a PNG in the page's memory (the tests read it from there).
EMSCRIPTEN_KEEPALIVE int korvalinScreenshot(const char* pngPath) {
    return eng::inspect::saveScreenshot(pngPath) ? 1 : 0;
}
// The running screen's class ("MainScreen"), cheap enough to ask every frame; empty before one runs.
EMSCRIPTEN_KEEPALIVE const char* korvalinScreen() {
    const eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return "";
    return scene->getChildren().front()->className();
}
EMSCRIPTEN_KEEPALIVE unsigned korvalinFrames() {
    return eng::web::page().frames;
}
}

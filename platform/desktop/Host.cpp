// The frame loop, the SDL window and its input.
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/HostServices.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/desktop/AudioDecoder.h"
#include "platform/desktop/HostImpl.h"
#include "platform/desktop/Interrupt.h"
#include "platform/desktop/MixerBackend.h"
#include "platform/desktop/OpenUrl.h"
#include "platform/desktop/PicturesFolder.h"
#include "platform/inspect/GameDump.h"
#include "platform/inspect/Screenshot.h"

namespace eng::desktop {

namespace {

// The GL driver is loaded with the first context and would be unloaded by the GL libraries' exit
// handlers; what it still holds then shows up as leaks of unknown code under the leak checker. Pin
// every shared object loaded so far for the rest of the process.
void pinLoadedLibraries() {
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Offscreen nothing paces the frames: frame after frame would be handed to the software driver while
// its threads still draw the earlier ones, and it keeps a scene's worth of memory for every frame
// queued (tens of MB over a screen's opening). Waiting for each frame keeps one in flight, and is no
// slower. Looked up through SDL, so the host stays free of GL headers.
void waitForFrame() {
    using Finish = void (*)();
    static const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    if (finish) finish();
}
}  // namespace

// --- DesktopView ---------------------------------------------------------------------------------

namespace {
// The window's icon from PNG bytes; a picture that does not decode leaves the desktop's default.
void setWindowIcon(SDL_Window* window, const std::vector<unsigned char>& png) {
    if (png.empty()) return;
    RefPtr<Image> image(new Image());
    image->release();  // the RefPtr holds the only reference
    if (!image->initWithImageData(png.data(), png.size())) return;
    std::vector<uint8_t>& pixels = image->data();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image->getWidth(), image->getHeight(), 32,
                                           image->getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}
}  // namespace

DesktopView* DesktopView::create(const std::string& name, int width, int height, bool headless,
                                 const std::vector<unsigned char>& iconPng) {
    const GLContextAttrs& attrs = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int w = width, h = height;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!headless) {
        // The full 768 × 1024 frame, scaled down to fit the display if needed.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            const double scale = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
            w = std::max(1, int(std::lround(w * scale)));
            h = std::max(1, int(std::lround(h * scale)));
        }
        flags |= SDL_WINDOW_RESIZABLE;
    } else {
        flags |= SDL_WINDOW_HIDDEN;
    }
    SDL_Window* window =
        SDL_CreateWindow("Korvalin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        log("HOST: cannot open a %d x %d window: %s", w, h, SDL_GetError());
        return nullptr;
    }
    if (!headless) setWindowIcon(window, iconPng);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("HOST: cannot create a GL ES 2.0 context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    pinLoadedLibraries();
    SDL_GL_SetSwapInterval(0);  // the loop paces itself at the director's interval

    auto* view = new DesktopView();
    view->_viewName = name;
    view->_window = window;
    view->_context = context;
    view->_headless = headless;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    view->GLView::setFrameSize(float(ww), float(wh));
    view->autorelease();
    return view;
}

DesktopView::~DesktopView() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

void DesktopView::swapBuffers() {
    if (_window) SDL_GL_SwapWindow(_window);
    // Offscreen, the swap of a pbuffer surface hands nothing to the driver.
    if (_headless) {
        Renderer::getInstance().flushFrame();
        waitForFrame();
    }
}

void DesktopView::makeCurrent() {
    if (_window && _context) SDL_GL_MakeCurrent(_window, _context);
}

void DesktopView::setFrameSize(float width, float height) {
    if (_window && !_headless) SDL_SetWindowSize(_window, int(width), int(height));
    GLView::setFrameSize(width, height);
}

void DesktopView::windowResized(int width, int height) {
    GLView::setFrameSize(float(width), float(height));
}

// --- Host ----------------------------------------------------------------------------------------

Host::Host(const HostOptions& options) : _impl(std::make_unique<Impl>()) {
    // Pictures and render targets (a screen's is 3 MB) go back to the system when freed. Left to
    // itself glibc raises its threshold for that to the size of the first big block freed, after
    // which each screen's pictures come from the heap, where the freed ones stay resident (5-15 MB
    // more at the peak of a visit).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Fixing that threshold leaves glibc's trim at its default 128 KB, and the software GL driver
    // takes about 200 KB of the heap for a frame's draws and frees it once the frame is drawn: the
    // heap's top went back to the system and was faulted in afresh every frame (a third of the main
    // thread's time in the balloon game). Up to 2 MB free at the top now stays.
    mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
    Impl& m = *_impl;
    m.options = options;
    if (m.options.landscape && m.options.windowWidth < m.options.windowHeight)
        std::swap(m.options.windowWidth, m.options.windowHeight);
}

Host::~Host() {
    Impl& m = *_impl;
    if (m.view) {
        m.view->makeCurrent();
        // Everything that holds GL objects goes while the context is still there.
        if (Renderer* r = Director::getInstance()->getRenderer()) r->releaseGL();
        Director::destroyInstance();
        TextureCache::getInstance().removeAllTextures();
        Renderer::getInstance().releaseGL();
    } else {
        Director::destroyInstance();
    }
    delete m.app;
    m.app = nullptr;
    AudioEngine::destroyInstance();
    KeyValueStore::destroyInstance();
    GLView::setFactory(nullptr);
    m.view.reset();
    // SDL video stays up for the rest of the process: quitting it unloads the GL driver, whose
    // allocations would then show up as leaks, and a later host in the same process (tests) would
    // load it again for nothing.
}

DesktopView* Host::Impl::makeView(const std::string& name) {
    if (view) {
        // One window per host: a second request gets the same view.
        view->retain();
        view->autorelease();
        return view.get();
    }
    DesktopView* created = DesktopView::create(name, options.windowWidth, options.windowHeight,
                                               options.headless, options.windowIconPng);
    view = created;
    return created;
}

bool Host::start(eng::Application* app) {
    Impl& m = *_impl;
    m.app = app;
    if (!app) return false;
    if (m.options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Mouse and fingers are told apart here; SDL must not make one out of the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("HOST: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    m.sdlStarted = true;

    randomSeed(m.options.seed);
    auto& files = FileUtils::getInstance();
    if (!m.options.resourcesDir.empty()) files.setSearchPaths({m.options.resourcesDir});
    if (!m.options.dataDir.empty()) files.setWritablePath(m.options.dataDir);
    // Nobody plays a headless run: what it keeps stays beside its data, out of the player's pictures.
    std::string pictures = m.options.picturesDir;
    if (pictures.empty() && m.options.headless) pictures = files.getWritablePath() + "Pictures";
    auto folder = std::make_shared<PicturesFolder>(pictures);
    setHostServices({.openURL = openUrlWithXdgOpen,
                     .keepPicture = [folder](const std::vector<uint8_t>& png, const std::string& title) {
                         return folder->keep(png, title);
                     }});
    // Without a device (or muted) the silent backend plays; FFmpeg gives the lengths that a sound's
    // header does not.
    auto device = m.options.mute ? nullptr : makeMixerBackend();
    if (device) {
        AudioEngine::useBackend(std::move(device));
    } else {
        AudioEngine::useSilentBackend(probeDuration);
    }

    GLView::setFactory([this](const std::string& name) -> GLView* { return _impl->makeView(name); });
    app->initGLContextAttrs();
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        GLView* view = GLView::create("korvalin");
        if (!view) return false;
        director->setOpenGLView(view);
    }
    if (!m.view) {
        log("HOST: the application made a view the host cannot drive");
        return false;
    }
    if (Renderer* r = director->getRenderer(); !r || !r->initGL()) {
        log("HOST: the renderer cannot start on this GL context");
        return false;
    }
    if (!app->applicationDidFinishLaunching()) {
        log("HOST: the application did not finish launching");
        return false;
    }
    // One frame, so the first scene is running (and listening) before any input arrives.
    step(1);
    return true;
}

void Host::Impl::frame(float dt) {
    Director* director = Director::getInstance();
    if (Renderer* renderer = director->getRenderer()) renderer->resetStats();
    // Scene change, timers, actions, drawing and the buffer swap (none of the last two while paused).
    director->mainLoop(dt);
    AudioEngine::getInstance().update();
    ++frames;
    gameTime += dt;
}

void Host::step(int frames) {
    Impl& m = *_impl;
    for (int i = 0; i < frames && !isFinished(); ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) m.handleEvent(event);
        m.frame(m.options.headless ? kHeadlessStep : float(Director::getInstance()->getAnimationInterval()));
    }
}

void Host::advance(float seconds) {
    if (!(seconds > 0)) return;
    step(int(std::clamp(std::round(double(seconds) / double(kHeadlessStep)), 1.0, 1e9)));
}

Vec2 Host::Impl::toView(Vec2 designPoint) const {
    return view ? view->worldToView(designPoint) : designPoint;
}

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; points in window pixels.
void Host::Impl::touches(int phase, const std::vector<std::pair<int, Vec2>>& viewPoints) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher || viewPoints.empty()) return;
    std::vector<EventDispatcher::TouchPoint> points;
    points.reserve(viewPoints.size());
    for (const auto& [id, p] : viewPoints) points.push_back({id, p});
    switch (phase) {
        case 0:
            dispatcher->handleTouchesBegin(points);
            break;
        case 1:
            dispatcher->handleTouchesMove(points);
            break;
        case 2:
            dispatcher->handleTouchesEnd(points);
            break;
        default:
            dispatcher->handleTouchesCancel(points);
            break;
    }
}

void Host::tap(Vec2 point) {
    down(0, point);
    step(1);
    up(0, point);
}

void Host::down(int id, Vec2 point) {
    _impl->touches(0, {{id, _impl->toView(point)}});
}

void Host::move(const std::vector<std::pair<int, Vec2>>& fingers) {
    std::vector<std::pair<int, Vec2>> viewPoints;
    viewPoints.reserve(fingers.size());
    for (const auto& [id, p] : fingers) viewPoints.emplace_back(id, _impl->toView(p));
    _impl->touches(1, viewPoints);
}

void Host::up(int id, Vec2 point) {
    _impl->touches(2, {{id, _impl->toView(point)}});
}

void Host::drag(Vec2 from, Vec2 to, float seconds) {
    const int frames = int(std::clamp(std::round(double(seconds) / double(kHeadlessStep)), 1.0, 1e9));
    down(0, from);
    for (int i = 1; i <= frames; ++i) {
        step(1);
        move({{0, from.lerp(to, float(i) / float(frames))}});
    }
    step(1);
    up(0, to);
}

void Host::keyBack() {
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) {
        dispatcher->handleKey(KeyCode::KEY_BACK, true);
        dispatcher->handleKey(KeyCode::KEY_BACK, false);
    }
}

void Host::background() {
    Impl& m = *_impl;
    if (m.inBackground || !m.app) return;
    m.inBackground = true;
    m.app->applicationDidEnterBackground();
}

void Host::foreground() {
    Impl& m = *_impl;
    if (!m.inBackground || !m.app) return;
    m.inBackground = false;
    m.app->applicationWillEnterForeground();
}

bool Host::screenshot(const std::string& pngPath) {
    if (!_impl->view) {
        log("HOST: no surface for a screenshot '%s'", pngPath.c_str());
        return false;
    }
    if (!inspect::saveScreenshot(pngPath)) return false;
    noteFileWritten(pngPath);
    return true;
}

const std::vector<std::string>& Host::filesWritten() const {
    return _impl->filesWritten;
}

void Host::noteFileWritten(const std::string& path) {
    auto& files = _impl->filesWritten;
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
}

std::string Host::dumpJson() const {
    return inspect::dumpGame(frameCount(), gameTime());
}

void Host::Impl::handleEvent(const SDL_Event& event) {
    if (options.headless) return;  // headless input comes from the script or the test only
    const auto keyBackCode = [](SDL_Keycode key) {
        return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
    };
    int ww = 1, wh = 1;
    if (view) SDL_GetWindowSize(view->window(), &ww, &wh);
    switch (event.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closed = true;
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                if (!inBackground && app) {
                    inBackground = true;
                    app->applicationDidEnterBackground();
                }
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                if (inBackground && app) {
                    inBackground = false;
                    app->applicationWillEnterForeground();
                }
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && view) {
                view->windowResized(event.window.data1, event.window.data2);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                mouseChanged(float(event.button.x), float(event.button.y), event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (mouse.isDown() && event.motion.which != SDL_TOUCH_MOUSEID)
                mouseChanged(float(event.motion.x), float(event.motion.y), true);
            break;
        case SDL_FINGERDOWN: {
            // The lowest free id from 1 (the mouse's mirrored finger keeps 1 while it is down).
            int id = 1;
            const auto taken = [this](int candidate) {
                if (candidate == MouseTwoFinger::kMirroredFinger && mouse.hasSecondFinger()) return true;
                return std::any_of(fingerIds.begin(), fingerIds.end(),
                                   [candidate](const auto& entry) { return entry.second == candidate; });
            };
            while (taken(id)) ++id;
            fingerIds[event.tfinger.fingerId] = id;
            touches(0, {{id, Vec2(event.tfinger.x * float(ww), event.tfinger.y * float(wh))}});
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = fingerIds.find(event.tfinger.fingerId); it != fingerIds.end())
                touches(1, {{it->second, Vec2(event.tfinger.x * float(ww), event.tfinger.y * float(wh))}});
            break;
        case SDL_FINGERUP:
            if (auto it = fingerIds.find(event.tfinger.fingerId); it != fingerIds.end()) {
                touches(2, {{it->second, Vec2(event.tfinger.x * float(ww), event.tfinger.y * float(wh))}});
                fingerIds.erase(it);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (mouse.isDown()) {
                // Ctrl or Shift during a drag adds or lifts the mirrored second finger.
                int x = 0, y = 0;
                const bool held = SDL_GetMouseState(&x, &y) & SDL_BUTTON(SDL_BUTTON_LEFT);
                mouseChanged(float(x), float(y), held);
            }
            if (!event.key.repeat && keyBackCode(event.key.keysym.sym)) {
                if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher())
                    dispatcher->handleKey(KeyCode::KEY_BACK, event.type == SDL_KEYDOWN);
            }
            break;
        default:
            break;
    }
}

void Host::Impl::mouseChanged(float x, float y, bool buttonDown) {
    const bool modifier = (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0;
    const MouseTwoFinger::Touches t = mouse.update({x, y, buttonDown, modifier});
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    if (!t.began.empty()) dispatcher->handleTouchesBegin(t.began);
    if (!t.moved.empty()) dispatcher->handleTouchesMove(t.moved);
    if (!t.ended.empty()) dispatcher->handleTouchesEnd(t.ended);
}

void Host::runInteractive() {
    Impl& m = *_impl;
    Uint64 next = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 statsSince = next;
    unsigned statsFrames = 0;
    while (!isFinished()) {
        step(1);
        // The director's statistics switch: frame rate and draw calls in the window title.
        ++statsFrames;
        if (const Uint64 now = SDL_GetPerformanceCounter(); double(now - statsSince) >= frequency) {
            Director* director = Director::getInstance();
            if (director->isDisplayStats() && m.view) {
                char title[128];
                std::snprintf(title, sizeof title, "Korvalin - %.0f fps, %u draw calls, %u quads",
                              statsFrames * frequency / double(now - statsSince),
                              director->getRenderer()->stats().drawCalls,
                              director->getRenderer()->stats().quads);
                SDL_SetWindowTitle(m.view->window(), title);
            }
            statsSince = now;
            statsFrames = 0;
        }
        const double interval = std::max(0.001, Director::getInstance()->getAnimationInterval());
        next += Uint64(interval * frequency);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) {
            SDL_Delay(Uint32((double(next - now) / frequency) * 1000.0));
        } else {
            next = now;  // a slow frame: do not try to catch up
        }
    }
}

void Host::runFor(float seconds, float screenshotEvery) {
    Impl& m = *_impl;
    double nextShot = screenshotEvery > 0 ? double(screenshotEvery) : -1;
    const double end = m.gameTime + double(seconds);
    while (!isFinished() && m.gameTime + 1e-9 < end) {
        step(1);
        if (nextShot > 0 && m.gameTime + 1e-9 >= nextShot) {
            char name[64];
            std::snprintf(name, sizeof name, "out/korvalin-%04ds.png", int(std::lround(nextShot)));
            screenshot(name);
            nextShot += double(screenshotEvery);
        }
    }
}

bool Host::isHeadless() const {
    return _impl->options.headless;
}

bool Host::isFinished() const {
    const Impl& m = *_impl;
    return m.closed || (m.view && !m.view->isOpen()) || Director::getInstance()->isEndRequested() ||
           interruptSignal() != 0;
}

unsigned Host::frameCount() const {
    return _impl->frames;
}

double Host::gameTime() const {
    return _impl->gameTime;
}

const HostOptions& Host::options() const {
    return _impl->options;
}

}  // namespace eng::desktop

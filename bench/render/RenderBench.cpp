// N sprites over 20 distinct pictures on a 768 × 1024 headless surface, every sprite moving and turning
// each frame: frames per second and draw calls per frame through our renderer, and the same sprites
// through SDL_Renderer (SDL2's own 2D renderer, on the same GL driver) so ours reads as a ratio. Each
// count runs in random picture order and added picture by picture, the two renderers taking turns
// (measure() below). Also the cost of a frame full of parked sprites.
//
//   render_bench [SPRITES[,SPRITES...]] [FRAMES]     (default 300,1000,2000,5000 and 200)
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "platform/desktop/Host.h"
#include "tests/support/BlankApp.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPictures = 20;
constexpr int kSize = 64;
constexpr float kWidth = 768, kHeight = 1024;

// Picture i: a soft disc of its own colour on transparency, straight RGBA.
std::vector<uint8_t> picture(int i) {
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
    const uint8_t r = uint8_t(60 + (i * 53) % 196), g = uint8_t(60 + (i * 97) % 196),
                  b = uint8_t(60 + (i * 31) % 196);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = float(x) - kSize / 2.f + 0.5f, dy = float(y) - kSize / 2.f + 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / (kSize / 2.f);
            uint8_t* p = &rgba[(size_t(y) * kSize + size_t(x)) * 4];
            p[0] = r, p[1] = g, p[2] = b;
            p[3] = uint8_t(std::clamp(1.f - d, 0.f, 1.f) * 255.f);
        }
    return rgba;
}

struct Body {
    float x, y, vx, vy, angle, spin;
    int picture;
};

// Sprites in random picture order (a new picture almost every sprite), or added picture by picture.
std::vector<Body> bodies(int count, bool grouped) {
    std::vector<Body> out;
    randomSeed(7);
    for (int i = 0; i < count; ++i)
        out.push_back({random01() * kWidth, random01() * kHeight, randomMinus1To1() * 3,
                       randomMinus1To1() * 3, random01() * 360, randomMinus1To1() * 4,
                       randomInt(0, kPictures - 1)});
    if (grouped)
        std::stable_sort(out.begin(), out.end(),
                         [](const Body& a, const Body& b) { return a.picture < b.picture; });
    return out;
}

void moveBodies(std::vector<Body>& all) {
    for (Body& b : all) {
        b.x += b.vx, b.y += b.vy, b.angle += b.spin;
        if (b.x < 0 || b.x > kWidth) b.vx = -b.vx;
        if (b.y < 0 || b.y > kHeight) b.vy = -b.vy;
    }
}

// The sprites through our renderer, one frame at a time.
class Ours {
public:
    Ours(int count, bool grouped, bool parked) : _host(desktop::HostOptions{}), _parked(parked) {
        if (!_host.start(new test_support::BlankApp)) std::exit(1);
        Scene* scene = Scene::create();
        std::vector<Texture2D*> textures;
        for (int i = 0; i < kPictures; ++i) {
            auto* image = new Image();
            image->initWithRawData(picture(i), kSize, kSize, false);
            textures.push_back(TextureCache::getInstance().addImage(image, "bench_" + std::to_string(i)));
            image->release();
        }
        _bodies = bodies(count, grouped);
        for (const Body& b : _bodies) {
            Sprite* s = Sprite::createWithTexture(textures[size_t(b.picture)]);
            s->setPosition(parked ? b.x + 10000 : b.x, parked ? b.y + 10000 : b.y);
            scene->addChild(s);
            _sprites.push_back(s);
        }
        Director::getInstance()->replaceScene(scene);
        _host.step(2);
    }
    // Seconds for one frame, waited for on the driver.
    double frame() {
        Director::getInstance()->getOpenGLView()->makeCurrent();
        const auto start = Clock::now();
        if (!_parked) {
            moveBodies(_bodies);
            for (size_t i = 0; i < _bodies.size(); ++i) {
                _sprites[i]->setPosition(_bodies[i].x, _bodies[i].y);
                _sprites[i]->setRotation(_bodies[i].angle);
            }
        }
        _host.step(1);
        glFinish();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        _drawCalls += Director::getInstance()->getRenderer()->stats().drawCalls;
        ++_frames;
        return seconds;
    }
    double drawCallsPerFrame() const { return _frames ? _drawCalls / _frames : 0; }

private:
    desktop::Host _host;
    bool _parked;
    std::vector<Body> _bodies;
    std::vector<Sprite*> _sprites;
    double _drawCalls = 0;
    int _frames = 0;
};

// The same sprites through SDL_Renderer, in a window and GL context of its own beside ours.
class SdlRenderer {
public:
    SdlRenderer(int count, bool grouped) : _bodies(bodies(count, grouped)) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // our sprites sample linearly too
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");            // naming a driver would switch it off
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::exit(1);
        SDL_GL_ResetAttributes();  // SDL's own framebuffer, not the one our host asked for
        _window =
            SDL_CreateWindow("bench", 0, 0, int(kWidth), int(kHeight), SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        _renderer = _window ? SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!_renderer) std::exit(1);
        _context = SDL_GL_GetCurrentContext();
        SDL_RendererInfo info;
        SDL_GetRendererInfo(_renderer, &info);
        name = info.name;
        for (int i = 0; i < kPictures; ++i) {
            std::vector<uint8_t> rgba = picture(i);
            SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                               kSize, kSize);
            SDL_UpdateTexture(t, nullptr, rgba.data(), kSize * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            _textures.push_back(t);
        }
        // Two frames first, untimed, as ours gets: the driver compiles its shaders then.
        frame(), frame();
    }
    ~SdlRenderer() {
        for (SDL_Texture* t : _textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(_renderer);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    double frame() {
        SDL_GL_MakeCurrent(_window, _context);
        const auto start = Clock::now();
        moveBodies(_bodies);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        for (const Body& b : _bodies) {
            // SDL's y goes down; the picture is centred on the body like our sprites.
            const SDL_FRect dst{b.x - kSize / 2.f, kHeight - b.y - kSize / 2.f, float(kSize), float(kSize)};
            SDL_RenderCopyExF(_renderer, _textures[size_t(b.picture)], nullptr, &dst, double(b.angle),
                              nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(_renderer);
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);  // waits for the GPU
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    const char* name = "?";

private:
    std::vector<Body> _bodies;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_GLContext _context = nullptr;
    std::vector<SDL_Texture*> _textures;
};

struct Pair {
    double oursFps = 0, sdlFps = 0, drawCalls = 0;
    double ratio = 0, lowest = 0, highest = 0;  // ours / SDL's frames per second: the rounds' median, range
    const char* sdlName = "?";
};

// Both renderers are set up side by side and take turns frame by frame (ours, SDL's, SDL's, ours, ...),
// so whatever else the machine does falls on both alike. The frames go in rounds; the ratio is the
// median of the rounds' ratios, so a round disturbed by a neighbour shows in the range, not in the
// figure. RENDER_BENCH_ONLY=ours or =sdl draws one renderer alone (to profile it; no ratio then).
constexpr int kRounds = 8;

Pair measure(int count, int frames, bool grouped) {
    const char* only = std::getenv("RENDER_BENCH_ONLY");
    const bool withOurs = !only || std::string(only) != "sdl", withSdl = !only || std::string(only) != "ours";
    std::optional<Ours> ours;
    if (withOurs) ours.emplace(count, grouped, false);
    std::optional<SdlRenderer> sdl;
    if (withSdl) sdl.emplace(count, grouped);
    const int perRound = std::max(1, frames / kRounds);
    Pair pair;
    double oursSeconds = 0, sdlSeconds = 0;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        double oursRound = 0, sdlRound = 0;
        for (int f = 0; f < perRound; ++f) {
            const bool oursFirst = f % 2 == 0;
            if (oursFirst && ours) oursRound += ours->frame();
            if (sdl) sdlRound += sdl->frame();
            if (!oursFirst && ours) oursRound += ours->frame();
        }
        oursSeconds += oursRound, sdlSeconds += sdlRound;
        if (oursRound > 0 && sdlRound > 0) ratios.push_back(sdlRound / oursRound);  // as many frames each
    }
    const int framesEachWay = perRound * kRounds;
    if (ours) pair.oursFps = framesEachWay / oursSeconds, pair.drawCalls = ours->drawCallsPerFrame();
    if (sdl) pair.sdlFps = framesEachWay / sdlSeconds, pair.sdlName = sdl->name;
    sdl.reset();  // before our host, which ends SDL's video
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        pair.ratio = (ratios[(n - 1) / 2] + ratios[n / 2]) / 2;
        pair.lowest = ratios.front(), pair.highest = ratios.back();
    }
    return pair;
}

std::vector<int> counts(const char* list) {
    std::vector<int> out;
    for (const char* p = list; *p;) {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        if (end == p) break;
        out.push_back(int(std::clamp(n, 1L, 100000L)));
        p = *end == ',' ? end + 1 : end;
    }
    return out.empty() ? std::vector<int>{2000} : out;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing here needs saving: SIGTERM and SIGINT end the run at once, where SDL would turn them
    // into a quit event that no loop of the benchmark reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const std::vector<int> sprites = counts(argc > 1 ? argv[1] : "300,1000,2000,5000");
    const int frames = argc > 2 ? std::max(2, std::atoi(argv[2])) : 200;
    setLogQuiet(true);
    const char* lp = std::getenv("LP_NUM_THREADS");
    std::printf("render bench: sprites over %d pictures, 768 x 1024 headless, %d frames each way\n",
                kPictures, frames);
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : -1;
    std::printf("cores: %d usable by this process of %u in the machine (LP_NUM_THREADS=%s)\n", usable,
                std::thread::hardware_concurrency(), lp ? lp : "unset");
    std::printf("%7s  %-20s %10s %10s %10s %7s  %s\n", "sprites", "order", "ours fps", "draws", "SDL fps",
                "ratio", "rounds");
    const char* sdlName = "?";
    for (int count : sprites)
        for (bool grouped : {false, true}) {
            const Pair p = measure(count, frames, grouped);
            sdlName = p.sdlName;
            std::printf("%7d  %-20s %10.1f %10.1f %10.1f %7.2f  %.2f-%.2f\n", count,
                        grouped ? "picture by picture" : "random pictures", p.oursFps, p.drawCalls, p.sdlFps,
                        p.ratio, p.lowest, p.highest);
            std::fflush(stdout);
        }
    std::printf(
        "SDL_Renderer: %s, batching on; ratio: ours / SDL_Renderer frames per second, the median of %d "
        "rounds (their range after it)\n",
        sdlName, kRounds);
    Ours parked(sprites.back(), false, true);
    double seconds = 0;
    for (int f = 0; f < frames; ++f) seconds += parked.frame();
    std::printf("%d sprites all parked at 10000+: ours %.1f frames/s, %.1f draw calls/frame\n",
                sprites.back(), frames / seconds, parked.drawCallsPerFrame());
    return 0;
}

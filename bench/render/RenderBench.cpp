// N sprites over 20 distinct pictures on a 768 × 1024 headless surface, every sprite moving and turning
// each frame: frames per second and draw calls per frame through our renderer, then the same sprites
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

struct Result {
    double fps;
    double drawCalls;
};

Result runOurs(int count, int frames, bool parked, bool grouped) {
    desktop::HostOptions options;
    desktop::Host host(options);
    if (!host.start(new test_support::BlankApp)) std::exit(1);
    Scene* scene = Scene::create();
    std::vector<Texture2D*> textures;
    for (int i = 0; i < kPictures; ++i) {
        auto* image = new Image();
        image->initWithRawData(picture(i), kSize, kSize, false);
        textures.push_back(TextureCache::getInstance().addImage(image, "bench_" + std::to_string(i)));
        image->release();
    }
    std::vector<Body> all = bodies(count, grouped);
    std::vector<Sprite*> sprites;
    for (const Body& b : all) {
        Sprite* s = Sprite::createWithTexture(textures[size_t(b.picture)]);
        s->setPosition(parked ? b.x + 10000 : b.x, parked ? b.y + 10000 : b.y);
        scene->addChild(s);
        sprites.push_back(s);
    }
    Director::getInstance()->replaceScene(scene);
    host.step(2);
    double drawCalls = 0;
    const auto start = Clock::now();
    for (int f = 0; f < frames; ++f) {
        if (!parked) {
            moveBodies(all);
            for (size_t i = 0; i < all.size(); ++i) {
                sprites[i]->setPosition(all[i].x, all[i].y);
                sprites[i]->setRotation(all[i].angle);
            }
        }
        host.step(1);
        glFinish();
        drawCalls += Director::getInstance()->getRenderer()->stats().drawCalls;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {frames / seconds, drawCalls / frames};
}

Result runSdlRenderer(int count, int frames, bool grouped, const char** name) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // our sprites sample linearly too
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");            // naming a driver would switch it off
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::exit(1);
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, int(kWidth), int(kHeight), SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) std::exit(1);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    *name = info.name;
    std::vector<SDL_Texture*> textures;
    for (int i = 0; i < kPictures; ++i) {
        std::vector<uint8_t> rgba = picture(i);
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
        SDL_UpdateTexture(t, nullptr, rgba.data(), kSize * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }
    std::vector<Body> all = bodies(count, grouped);
    // Two frames first, untimed, as ours gets: the driver compiles its shaders then.
    auto start = Clock::now();
    for (int f = -2; f < frames; ++f) {
        if (f == 0) start = Clock::now();
        moveBodies(all);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Body& b : all) {
            // SDL's y goes down; the picture is centred on the body like our sprites.
            const SDL_FRect dst{b.x - kSize / 2.f, kHeight - b.y - kSize / 2.f, float(kSize), float(kSize)};
            SDL_RenderCopyExF(renderer, textures[size_t(b.picture)], nullptr, &dst, double(b.angle), nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);  // waits for the GPU
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return {frames / seconds, 0};
}

struct Pair {
    Result ours, sdl;
    double ratio = 0, lowest = 0,
           highest = 0;  // ours / SDL's frames per second: the rounds' median and range
    const char* sdlName = "?";
};

// Ours and SDL's take turns in rounds (ours, SDL's, SDL's, ours), `frames` frames each way in all, so
// a drift in the machine's load falls on both alike; the ratio is the median of the rounds' ratios, so
// one round disturbed by a neighbour does not move it. RENDER_BENCH_ONLY=ours or =sdl runs one
// renderer alone (for a profile of it; its ratio then reads 0).
constexpr int kRounds = 4;

Pair measure(int count, int frames, bool grouped) {
    const int turn = std::max(1, frames / (2 * kRounds));
    const char* only = std::getenv("RENDER_BENCH_ONLY");
    const bool ours = !only || std::string(only) != "sdl", sdl = !only || std::string(only) != "ours";
    Pair pair;
    double oursSeconds = 0, sdlSeconds = 0, drawCalls = 0;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        double oursRound = 0, sdlRound = 0;
        for (int t = 0; t < 4; ++t) {
            if ((t == 0 || t == 3) && ours) {
                const Result r = runOurs(count, turn, false, grouped);
                oursRound += turn / r.fps;
                drawCalls += r.drawCalls;
            } else if ((t == 1 || t == 2) && sdl) {
                sdlRound += turn / runSdlRenderer(count, turn, grouped, &pair.sdlName).fps;
            }
        }
        oursSeconds += oursRound, sdlSeconds += sdlRound;
        if (oursRound > 0 && sdlRound > 0) ratios.push_back(sdlRound / oursRound);  // as many frames each
    }
    const double framesEachWay = 2.0 * turn * kRounds;
    if (ours) pair.ours = {framesEachWay / oursSeconds, drawCalls / (2 * kRounds)};
    if (sdl) pair.sdl = {framesEachWay / sdlSeconds, 0};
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
                        grouped ? "picture by picture" : "random pictures", p.ours.fps, p.ours.drawCalls,
                        p.sdl.fps, p.ratio, p.lowest, p.highest);
            std::fflush(stdout);
        }
    std::printf(
        "SDL_Renderer: %s, batching on; ratio: ours / SDL_Renderer frames per second, the median of %d "
        "rounds (their range after it)\n",
        sdlName, kRounds);
    const Result parked = runOurs(sprites.back(), frames, true, false);
    std::printf("%d sprites all parked at 10000+: ours %.1f frames/s, %.1f draw calls/frame\n",
                sprites.back(), parked.fps, parked.drawCalls);
    return 0;
}

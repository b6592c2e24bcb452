// The game under a stopwatch, headless on llvmpipe at 768 × 1024, printed side by side in one run:
// start-up to the splash's and the main screen's first frames; each screen at its busiest moment
// (median and 99th percentile frame time, draw calls and covered pixels per frame, the ratio to
// full-screen layers of the same overdraw drawn in this run, texture bytes alive); peak memory.
// Each frame is waited for (glFinish), so a frame's time is its real cost on the driver.
//
//   game_bench [FRAMES]     (bench/game/run.sh runs it pinned to two cores)
#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/app/AppDelegate.h"
#include "platform/desktop/Host.h"
#include "platform/desktop/Monkey.h"

#if __has_include("game/second_room/Playarea2.h")
#include "game/second_room/Playarea2.h"
#define BENCH_HAS_SECOND_ROOM 1
#endif
#if __has_include("game/studio/Design.h")
#include "game/studio/Design.h"
#define BENCH_HAS_STUDIO 1
#endif

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

const Clock::time_point kMainEntered = Clock::now();
constexpr double kScreenPixels = 768.0 * 1024.0;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// How long the process ran before main(): /proc's start time has a resolution of one clock tick.
double msBeforeMain() {
    std::ifstream stat("/proc/self/stat"), uptime("/proc/uptime");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::string field;
    for (char ch : text.substr(close + 2)) {
        if (ch == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    double up = 0;
    uptime >> up;
    if (fields.size() < 20) return 0;
    const double started = std::stod(fields[19]) / double(sysconf(_SC_CLK_TCK));
    return std::max(0.0, (up - started) * 1000.0 - msSince(kMainEntered));
}

std::string screenName() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return scene ? scene->className() : "(none)";
    return scene->getChildren().front()->className();
}

struct Row {
    std::string name;
    std::vector<double> ms;
    double drawCalls = 0, covered = 0;  // per frame, mean
    size_t textureBytes = 0;
    std::string note;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

class Bench {
public:
    explicit Bench(desktop::Host& host, int frames) : _host(host), _frames(frames) {}

    // One frame through the host, waited for on the driver.
    double frame() {
        const auto t = Clock::now();
        _host.step(1);
        glFinish();
        return msSince(t);
    }

    Row measure(const std::string& name, const std::function<void(int)>& input = {}, int frames = 0) {
        Row row{name, {}, 0, 0, 0, ""};
        const int n = frames > 0 ? frames : _frames;
        Renderer* renderer = Director::getInstance()->getRenderer();
        for (int i = 0; i < n; ++i) {
            if (input) input(i);
            row.ms.push_back(frame());
            row.drawCalls += renderer->stats().drawCalls;
            row.covered += renderer->stats().coveredPixels;
        }
        row.drawCalls /= n;
        row.covered /= n;
        row.textureBytes = TextureCache::getInstance().totalBytes();
        row.note = screenName();
        _rows.push_back(row);
        return row;
    }

    bool script(const std::string& steps) {
        std::string error;
        std::string text;
        for (size_t start = 0; start < steps.size();) {
            const size_t end = steps.find(' ', start);
            const std::string name =
                steps.substr(start, end == std::string::npos ? std::string::npos : end - start);
            text += "include " + std::string(BENCH_STEPS_DIR) + name + ".txt\n";
            start = end == std::string::npos ? steps.size() : end + 1;
        }
        if (!_host.runScript(text, &error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return false;
        }
        return true;
    }

    void replace(Scene* scene) {
        Director::getInstance()->replaceScene(scene);
        for (int i = 0; i < 90; ++i) frame();  // in and settled
    }

    const std::vector<Row>& rows() const { return _rows; }

    // One blended textured full-screen quad per layer: the fill-rate reference.
    double layerCost() {
        Scene* scene = Scene::create();
        constexpr int kLayers = 4;
        for (int i = 0; i < kLayers; ++i) {
            Sprite* s = Sprite::create("playarea_bg.png");
            if (!s) return 0;
            const Size size = s->getContentSize();
            s->setAnchorPoint({0, 0});
            s->setPosition({0, 0});
            s->setScale(768.f / size.width, 1024.f / size.height);
            s->setOpacity(254);  // blended, like a picture with transparency
            scene->addChild(s);
        }
        Director::getInstance()->replaceScene(scene);
        for (int i = 0; i < 10; ++i) frame();
        const Row r = measure("reference: 4 blended full-screen layers");
        return percentile(r.ms, 0.5) / kLayers;
    }

private:
    desktop::Host& _host;
    int _frames;
    std::vector<Row> _rows;
};

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 240;
    const double beforeMain = msBeforeMain();
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("korvalin-bench-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dataDir);
    FileUtils::getInstance().setSearchPaths({BENCH_RESOURCES_DIR});

    desktop::HostOptions options;
    options.dataDir = dataDir;
    desktop::Host host(options);
    if (!host.start(new AppDelegate)) return 1;  // the splash's first frame is drawn here
    glFinish();
    const double splashMs = msSince(kMainEntered);
    Bench bench(host, frames);
    int guard = 0;
    while (screenName() != "MainScreen" && guard++ < 600) bench.frame();
    bench.frame();
    const double mainMs = msSince(kMainEntered);

    std::string strokeLine;
    // Busy moments, in playing order. The playthrough suite's steps bring the game there.
    bench.measure("main screen");
    bench.script("front");
    bench.measure("patient selection");
    bench.script("patient1");
    host.down(0, {374, 950});
    bench.measure("first view, shower running", [&](int i) {
        host.move({{0, Vec2(374.f + float(i % 40) * 4.f, 900.f - float(i % 60) * 5.f)}});
    });
    host.up(0, {374, 700});
    bench.script("wash dry zoom");
    bench.measure("zoomed room, kit out");
    // The water spray taken from the kit (it comes out at touch-down) and swept over the toe.
    host.down(0, {364, 82});
    bench.measure("zoomed room, water spray out", [&](int i) {
        host.move({{0, Vec2(300.f + float(i % 50) * 4.f, 450.f + float(i % 30) * 8.f)}});
    });
    host.up(0, {400, 600});
    for (int i = 0; i < 60; ++i) bench.frame();
    host.tap({698, 450});
    bench.measure("board opening", {}, std::min(frames, 90));
    host.tap({640, 756});
    for (int i = 0; i < 60; ++i) bench.frame();
#ifdef BENCH_HAS_SECOND_ROOM
    bench.replace(Playarea2::scene());
    bench.measure("second room");
#endif
#ifdef BENCH_HAS_STUDIO
    bench.replace(Design::scene());
    bench.measure("studio");
    // A stroke across the canvas with the brush the studio opens with, a move every frame.
    host.down(0, {60, 300});
    bench.measure("studio, stroke across", [&](int i) {
        host.move({{0, Vec2(60.f + float(i % 120) * 5.5f, 300.f + float(i % 120) * 3.f)}});
    });
    host.up(0, {700, 660});
    // One move event across the screen with the brush the studio opens with: the stroke's stamps are
    // queued (and drawn into the canvas) by the move itself; the time includes the driver's work.
    {
        Renderer* renderer = Director::getInstance()->getRenderer();
        std::vector<double> moveMs;
        unsigned stamps = 0;
        for (int i = 0; i < 20; ++i) {
            host.down(0, {40, 200});
            bench.frame();
            const unsigned before = renderer->stats().quads;
            const auto t = Clock::now();
            host.move({{0, Vec2(730, 800)}});
            renderer->render();
            glFinish();
            moveMs.push_back(msSince(t));
            stamps = std::max(stamps, renderer->stats().quads - before);
            host.up(0, {730, 800});
            bench.frame();
        }
        char line[256];
        std::snprintf(
            line, sizeof line,
            "studio stroke: one move event across the screen (about 900 points): %u stamps in %.2f ms "
            "(median), %.0f stamps per second",
            stamps, percentile(moveMs, 0.5), double(stamps) / (percentile(moveMs, 0.5) / 1000.0));
        strokeLine = line;
    }
#endif
    const double layer = bench.layerCost();
    if (!strokeLine.empty()) std::printf("%s\n", strokeLine.c_str());

    std::printf(
        "start-up: %.0f ms before main(); from main() to the splash's first frame %.1f ms, to the main "
        "screen's first frame %.1f ms (the splash's 0.5 s of game time stepped back to back)\n",
        beforeMain, splashMs, mainMs);
    std::printf("one blended full-screen layer: %.2f ms\n\n", layer);
    std::printf("%-38s %8s %8s %6s %9s %8s %9s  %s\n", "moment", "median", "p99", "draws", "covered", "ratio",
                "textures", "screen");
    for (const Row& r : bench.rows()) {
        const double overdraw = r.covered / kScreenPixels;
        const double median = percentile(r.ms, 0.5);
        const double ratio = layer > 0 && overdraw > 0 ? median / (overdraw * layer) : 0;
        std::printf("%-38s %6.2fms %6.2fms %6.1f %8.2fx %8.2f %7.1fMB  %s\n", r.name.c_str(), median,
                    percentile(r.ms, 0.99), r.drawCalls, overdraw, ratio, double(r.textureBytes) / 1048576.0,
                    r.note.c_str());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\nmemory: peak resident %.1f MB over the run, resident now %.1f MB\n",
                double(usage.ru_maxrss) / 1024.0, double(desktop::residentKb()) / 1024.0);
    std::filesystem::remove_all(dataDir);
    return 0;
}

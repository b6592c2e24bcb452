// What each screen costs the renderer: the real game headless at 768 × 1024, brought to a few screens
// by the playthrough's step scripts, each frame waited for on the driver (glFinish) so the software
// rasteriser's time is counted. Per screen: median and 99th percentile frame time, draw calls, quads
// and covered pixels per frame (as a multiple of the screen), and the median processor time per frame.
//
//   screen_frame_time [FRAMES]     (bench/render/run_screens.sh runs it as the smallest machine would)
#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/AppDelegate.h"
#include "game/studio/Design.h"
#include "platform/desktop/Host.h"

using namespace eng;

namespace {

constexpr double kScreenPixels = 768.0 * 1024.0;

struct Screen {
    std::string name;
    std::vector<double> ms, cpu;
    double drawCalls = 0, quads = 0, covered = 0;  // per frame
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

class ScreenRun {
public:
    ScreenRun(desktop::Host& host, int frames) : _host(host), _frames(frames) {}

    double frame() {
        const auto start = std::chrono::steady_clock::now();
        const double cpuBefore = cpuMs();
        _host.step(1);
        glFinish();
        _lastCpuMs = cpuMs() - cpuBefore;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Processor time of every thread of the process (the game and the rasteriser's threads): on a
    // busy machine it moves far less than the wall clock.
    static double cpuMs() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto ms = [](const timeval& t) {
            return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0;
        };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    }

    bool steps(std::initializer_list<const char*> names) {
        std::string text, error;
        for (const char* n : names) text += std::string("include ") + SCREEN_BENCH_STEPS_DIR + n + ".txt\n";
        if (_host.runScript(text, &error)) return true;
        std::fprintf(stderr, "screen_frame_time: %s\n", error.c_str());
        return false;
    }

    void measure(const std::string& name, const std::function<void(int)>& each = {}) {
        Screen s{name, {}, {}, 0, 0, 0};
        const Renderer& renderer = *Director::getInstance()->getRenderer();
        for (int i = 0; i < _frames; ++i) {
            if (each) each(i);
            s.ms.push_back(frame());
            s.cpu.push_back(_lastCpuMs);
            const Renderer::Stats& st = renderer.stats();  // the frame just drawn
            s.drawCalls += st.drawCalls;
            s.quads += st.quads;
            s.covered += st.coveredPixels;
        }
        s.drawCalls /= _frames;
        s.quads /= _frames;
        s.covered /= _frames * kScreenPixels;
        _screens.push_back(s);
    }

    void print() const {
        std::printf("%-30s %9s %9s %9s %7s %7s %9s\n", "screen", "median", "p99", "cpu", "draws", "quads",
                    "covered");
        for (const Screen& s : _screens)
            std::printf("%-30s %7.2fms %7.2fms %7.2fms %7.1f %7.1f %8.2fx\n", s.name.c_str(),
                        quantile(s.ms, 0.5), quantile(s.ms, 0.99), quantile(s.cpu, 0.5), s.drawCalls, s.quads,
                        s.covered);
    }

private:
    desktop::Host& _host;
    int _frames;
    double _lastCpuMs = 0;
    std::vector<Screen> _screens;
};

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 180;
    // The step scripts write their dumps under out/: keep them in a scratch folder.
    const auto scratch =
        std::filesystem::temp_directory_path() / ("screen-frame-time-" + std::to_string(getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "out");
    std::filesystem::current_path(scratch);
    FileUtils::getInstance().setSearchPaths({SCREEN_BENCH_RESOURCES_DIR});
    setLogQuiet(true);

    desktop::HostOptions options;
    options.dataDir = (scratch / "data").string();
    desktop::Host host(options);
    if (!host.start(new AppDelegate)) return 1;
    ScreenRun run(host, frames);
    host.advance(3.f);  // the splash and into the main screen
    run.measure("main screen at rest");
    run.steps({"front"});
    run.measure("patient selection");
    run.steps({"patient1"});
    host.down(0, {374, 950});
    run.measure("first view, shower running", [&](int i) {
        host.move({{0, Vec2(374.f + float(i % 40) * 4.f, 900.f - float(i % 60) * 5.f)}});
    });
    host.up(0, {374, 700});
    run.steps({"wash", "dry", "zoom"});
    run.measure("zoomed room, kit out");
    Director::getInstance()->replaceScene(Design::scene());
    host.advance(1.5f);
    run.measure("studio");
    run.print();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(scratch);
    return 0;
}

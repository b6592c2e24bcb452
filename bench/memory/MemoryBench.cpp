// Where the game's resident memory goes over a full playthrough, headless on llvmpipe at 768 × 1024:
// after every step of the playthrough's script, the resident memory (total and anonymous), the heap in
// use and the texture bytes alive (pictures and render targets), with the peaks between two steps sampled
// every 2 ms by a thread of its own; then what the resident memory is made of (file-backed pages against
// anonymous ones, by library) at start-up, at the heaviest step and at the end. The game bench gives the peak
// of its own route; this one splits the memory into the driver's part and the game's, and gives the game's
// share above an empty GL context (a host with an empty scene, one frame drawn, measured first in the same
// process) against the textures alive.
//
//   memory_bench [SCRIPT]     (bench/memory/run.sh runs it pinned to two cores, as the game bench)
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "game/AppDelegate.h"
#include "platform/desktop/Host.h"
#include "tests/support/BlankApp.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr double kMB = 1024.0;  // figures are read in kB

struct Resident {
    long total = 0, anonymous = 0;  // kB
};

Resident readResident() {
    std::ifstream in("/proc/self/smaps_rollup");
    Resident r;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Rss:", 0) == 0) r.total = std::stol(line.substr(4));
        if (line.rfind("Anonymous:", 0) == 0) r.anonymous = std::stol(line.substr(10));
    }
    return r;
}

// The highest figures since the last take(), sampled on a thread of its own.
class PeakSampler {
public:
    PeakSampler() : _thread([this] { run(); }) {}
    ~PeakSampler() {
        _stop = true;
        _thread.join();
    }
    Resident take() {
        Resident r{_total.exchange(0), _anonymous.exchange(0)};
        const Resident now = readResident();
        r.total = std::max(r.total, now.total);
        r.anonymous = std::max(r.anonymous, now.anonymous);
        _allTotal = std::max(_allTotal.load(), r.total);
        _allAnonymous = std::max(_allAnonymous.load(), r.anonymous);
        return r;
    }
    Resident overall() const { return {_allTotal.load(), _allAnonymous.load()}; }

private:
    void run() {
        while (!_stop) {
            const Resident r = readResident();
            raise(_total, r.total);
            raise(_anonymous, r.anonymous);
            raise(_allTotal, r.total);
            raise(_allAnonymous, r.anonymous);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static void raise(std::atomic<long>& peak, long value) {
        long seen = peak.load();
        while (value > seen && !peak.compare_exchange_weak(seen, value)) {
        }
    }

    std::atomic<bool> _stop{false};
    std::atomic<long> _total{0}, _anonymous{0}, _allTotal{0}, _allAnonymous{0};
    std::thread _thread;
};

// The files mapped when the splash was first drawn.
std::set<std::string>& filesAtStart() {
    static std::set<std::string> files;
    return files;
}

// Which part of the process a mapping belongs to.
std::string groupOf(const std::string& name, const std::string& self) {
    const auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    if (has("libav") || has("libsw")) return "FFmpeg";
    if (!name.empty() && name[0] == '/' && !filesAtStart().empty() && !filesAtStart().count(name))
        return "libraries loaded later (what FFmpeg pulls in)";
    if (name.empty()) return "anonymous mappings (driver buffers, JIT code, big blocks)";
    if (name == "[heap]") return "heap (malloc)";
    if (name == "[stack]" || has("[stack")) return "stacks";
    if (name[0] == '[') return "kernel pages ([vvar], [vdso])";
    if (name == self) return "the game's executable";
    if (has("swrast_dri") || has("libLLVM") || has("libgallium") || has("libglapi") || has("libEGL") ||
        has("libGLES") || has("libGLdispatch") || has("libz3") || has("libdrm") || has("libgbm"))
        return "GL driver (Mesa llvmpipe, LLVM)";
    if (has("libSDL2") || has("libasound") || has("libpulse") || has("libmpg123") || has("libvorbis") ||
        has("libogg") || has("libFLAC") || has("libopus") || has("libfluidsynth") || has("libmodplug") ||
        has("libjack") || has("libsndfile") || has("libinstpatch"))
        return "SDL and sound";
    if (has("libX") || has("libxcb") || has("libwayland") || has("libxkb") || has("libdecor"))
        return "window system";
    if (has("libfontconfig") || has("libfreetype") || has("fontconfig") || has("libexpat") || has(".ttf") ||
        has("libpng") || has("libbrotli"))
        return "fonts (fontconfig, FreeType, caches)";
    if (has("libc.so") || has("libstdc++") || has("libm.so") || has("libgcc") || has("ld-linux") ||
        has("locale"))
        return "C and C++ runtime";
    return "other libraries and files";
}

struct Split {
    long file = 0, anonymous = 0;  // kB resident
};

std::map<std::string, Split> composition(bool rememberFiles = false) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::ifstream in("/proc/self/smaps");
    std::map<std::string, Split> groups;
    std::string line, group;
    long rss = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, name;
            fields >> range >> perms >> offset >> device >> inode;
            std::getline(fields >> std::ws, name);
            if (rememberFiles && !name.empty() && name[0] == '/') filesAtStart().insert(name);
            group = groupOf(name, self);
        } else if (line.rfind("Rss:", 0) == 0) {
            rss = std::stol(line.substr(4));
        } else if (line.rfind("Anonymous:", 0) == 0) {
            const long anonymous = std::stol(line.substr(10));
            groups[group].anonymous += anonymous;
            groups[group].file += rss - anonymous;
        }
    }
    return groups;
}

void printComposition(const char* when, const std::map<std::string, Split>& groups) {
    std::vector<std::pair<std::string, Split>> sorted(groups.begin(), groups.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second.file + a.second.anonymous > b.second.file + b.second.anonymous;
    });
    Split sum;
    std::printf(
        "\nresident memory %s, by part (file-backed pages are shared library code and data read\n"
        "from disk; anonymous pages are the process's own):\n",
        when);
    std::printf("  %-58s %10s %10s\n", "part", "file", "anonymous");
    for (const auto& [name, split] : sorted) {
        if (split.file + split.anonymous < 64) continue;
        std::printf("  %-58s %8.1fMB %8.1fMB\n", name.c_str(), split.file / kMB, split.anonymous / kMB);
        sum.file += split.file;
        sum.anonymous += split.anonymous;
    }
    std::printf("  %-58s %8.1fMB %8.1fMB\n", "all", sum.file / kMB, sum.anonymous / kMB);
}

std::string screenName() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return "(none)";
    if (scene->getChildren().empty()) return scene->className();
    return scene->getChildren().front()->className();
}

// The script's step files in playing order: a file of nothing but includes (and comments) stands for
// the files it includes.
void collectSteps(const fs::path& file, std::vector<fs::path>& steps) {
    std::ifstream in(file);
    std::vector<fs::path> included;
    bool onlyIncludes = true;
    std::string line;
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line.compare(start, 8, "include ") == 0) {
            included.push_back(file.parent_path() / line.substr(start + 8));
        } else {
            onlyIncludes = false;
        }
    }
    if (!onlyIncludes || included.empty()) {
        steps.push_back(file);
        return;
    }
    for (const fs::path& step : included) collectSteps(step, steps);
}

struct Row {
    std::string step, screen;
    Resident after, peak;
    double heapMB = 0, textureMB = 0, targetMB = 0;  // pictures, render targets
};

}  // namespace

int main(int argc, char** argv) {
    const fs::path script = fs::absolute(
        argc > 1 ? fs::path(argv[1]) : fs::path(BENCH_PLAYTHROUGH_DIR) / "first_visit_patient1.txt");
    std::vector<fs::path> steps;
    collectSteps(script, steps);
    if (steps.empty() || !fs::exists(steps.front())) {
        std::fprintf(stderr, "memory_bench: cannot read the script %s\n", script.c_str());
        return 1;
    }
    // The steps write their dumps under out/: into a scratch folder, with the game's data.
    const fs::path scratch = fs::temp_directory_path() / ("korvalin-memory-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::current_path(scratch);
    FileUtils::getInstance().setSearchPaths({BENCH_RESOURCES_DIR});

    const Resident beforeStart = readResident();
    // An empty GL context: what the process holds with the driver loaded and one frame drawn.
    Resident emptyContext;
    {
        desktop::HostOptions options;
        options.dataDir = (scratch / "blank").string();
        desktop::Host host(options);
        if (!host.start(new test_support::BlankApp)) return 1;
        host.step(2);
        emptyContext = readResident();
    }
    PeakSampler sampler;
    std::vector<Row> rows;
    {
        desktop::HostOptions options;
        options.dataDir = (scratch / "data").string();
        desktop::Host host(options);
        if (!host.start(new AppDelegate)) return 1;
        const auto record = [&](const std::string& step) {
            const struct mallinfo2 heap = mallinfo2();
            rows.push_back({step, screenName(), readResident(), sampler.take(),
                            double(heap.uordblks + heap.hblkhd) / 1048576.0,
                            double(TextureCache::getInstance().totalBytes()) / 1048576.0,
                            double(FrameBuffer::liveBytes()) / 1048576.0});
        };
        record("(start-up: the splash's first frame)");
        printComposition("at the splash's first frame", composition(true));

        size_t heaviest = 0;
        std::map<std::string, Split> atHeaviest;
        for (const fs::path& step : steps) {
            std::string error;
            if (!host.runScriptFile(step.string(), &error)) {
                std::fprintf(stderr, "memory_bench: %s: %s\n", step.filename().c_str(), error.c_str());
                break;
            }
            record(step.stem().string());
            if (rows.back().peak.anonymous > rows[heaviest].peak.anonymous) {
                heaviest = rows.size() - 1;
                atHeaviest = composition();
            }
        }
        std::printf("\n%-24s %-16s %9s %9s %9s %9s %9s %9s %9s\n", "after step", "screen", "resident", "anon",
                    "peak", "peak anon", "heap", "textures", "targets");
        for (const Row& r : rows)
            std::printf("%-24s %-16s %7.1fMB %7.1fMB %7.1fMB %7.1fMB %7.1fMB %7.1fMB %7.1fMB\n",
                        r.step.c_str(), r.screen.c_str(), r.after.total / kMB, r.after.anonymous / kMB,
                        r.peak.total / kMB, r.peak.anonymous / kMB, r.heapMB, r.textureMB, r.targetMB);
        std::printf("\nthe heaviest step: %s (%s)", rows[heaviest].step.c_str(),
                    rows[heaviest].screen.c_str());
        printComposition("at its end", atHeaviest);
        printComposition("at the end of the playthrough", composition());
    }

    const Resident peak = sampler.overall();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Render targets count with the pictures: the cast designer holds four of the window's size.
    double largestTextures = 0;
    for (const Row& r : rows) largestTextures = std::max(largestTextures, r.textureMB + r.targetMB);
    const double bound = 1.5 * largestTextures + 64;
    const double share = (peak.total - emptyContext.total) / kMB;
    std::printf(
        "\npeak resident %.1f MB (the kernel's count: %.1f MB), of it anonymous at most %.1f MB; before the "
        "host started %.1f MB (%.1f MB anonymous); an empty GL context %.1f MB\nthe largest screen's "
        "textures and render targets %.1f MB: the bound 1.5 x textures + 64 MB is %.1f MB\nthe game's own "
        "share above the empty context %.1f MB, against 1.5 x textures + 16 MB = %.1f MB\n",
        peak.total / kMB, double(usage.ru_maxrss) / kMB, peak.anonymous / kMB, beforeStart.total / kMB,
        beforeStart.anonymous / kMB, emptyContext.total / kMB, largestTextures, bound, share,
        1.5 * largestTextures + 16);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(scratch);
    return 0;
}

// 1. Building and drawing the first frame of a scene with 20 labels and 7 particle systems (the game's
//    descriptions), cold (fonts and atlases not loaded yet) and warm (median of 20 rebuilds).
// 2. Key-value store flush latency: median and 99th percentile over 1000 flushes of two keys, in a
//    folder on the disk the game would write to (the working directory by default).
//
//   first_frame_and_flush_bench [STORE_FOLDER [SCREENSHOT.png]]   (the screenshot shows the steady scene)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/desktop/Host.h"
#include "tests/support/BlankApp.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

// The steady-state loop in firstFrameBench runs to a literal 7 over this table, and the printed
// line names 7 systems, so a file added or dropped here needs both changed.
const char* const kDescriptions[] = {"STAR_MOVE_PART.plist",        "change_shower_new.plist",
                                     "cmplete_bord_particle.plist", "drug_spray_particle.plist",
                                     "make_dry_particle.plist",     "shower_view1_particle.plist",
                                     "starsExplosion.plist"};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes the list by value so that sorting leaves the caller's samples in order, then picks the
// nearest rank: for 1000 values and p 0.99, 989.01 + 0.5 truncates to index 989. The list must
// hold at least one value, since size() - 1 is unsigned.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

// Builds the layer and draws one frame with it; returns the milliseconds taken.
double buildAndDrawFirstFrame(desktop::Host& host, int round) {
    Scene* scene = Director::getInstance()->getRunningScene();
    const auto start = Clock::now();
    Layer* layer = Layer::create();
    for (int i = 0; i < 20; ++i) {
        const std::string text = "Label " + std::to_string(i) + " of round " + std::to_string(round);
        // Odd labels take the TTF path at sizes 40 and 60 (i % 4 is 1 or 3), even ones the system
        // font at 40, so both ways of making a label are in the time.
        Label* label = i % 2 ? Label::createWithTTF(text, "Cheesburger.ttf", 30 + float(i % 4) * 10)
                             : Label::createWithSystemFont(text, "Arial Rounded MT Bold", 40);
        label->setPosition(384, 60 + float(i) * 45);
        layer->addChild(label);
    }
    int n = 0;
    for (const char* file : kDescriptions) {
        ParticleSystemQuad* system = ParticleSystemQuad::create(file);
        system->setPosition(100 + float(n++) * 90, 500);
        layer->addChild(system);
    }
    scene->addChild(layer);
    // The clock runs from before the first label to the end of this step, so building, attaching
    // and the first frame are all in the figure.
    host.step(1);
    const double ms = millisecondsSince(start);
    // Taken out after the clock is read, with one more frame run, so the next round starts from a
    // scene without this layer.
    layer->removeFromParent();
    host.step(1);
    return ms;
}

void firstFrameBench(const char* screenshot) {
    desktop::HostOptions options;
    options.resourcesDir = ENG_RESOURCES_DIR;
    desktop::Host host(options);
    if (!host.start(new test_support::BlankApp)) {
        std::fprintf(stderr, "bench: the headless host does not start\n");
        std::exit(1);
    }
    // Two untimed frames keep the app's start out of the cold figure; buildAndDrawFirstFrame also
    // uses the running scene without a null check.
    host.step(2);
    // Round 0 has to come before the warm ones, which find already loaded what it had to load.
    const double cold = buildAndDrawFirstFrame(host, 0);
    std::vector<double> warm;
    for (int round = 1; round <= 20; ++round) warm.push_back(buildAndDrawFirstFrame(host, round));
    std::printf("first frame, 20 labels + 7 particle systems: cold %.2f ms, warm median %.2f ms (max %.2f)\n",
                cold, percentile(warm, 0.5), percentile(warm, 1.0));

    // And the steady state: those nodes running, particles flowing.
    Scene* scene = Director::getInstance()->getRunningScene();
    Layer* layer = Layer::create();
    for (int i = 0; i < 20; ++i) {
        Label* label = Label::createWithTTF("Steady label " + std::to_string(i), "Cheesburger.ttf", 40);
        label->setPosition(384, 60 + float(i) * 45);
        layer->addChild(label);
    }
    for (int i = 0; i < 7; ++i) {
        ParticleSystemQuad* system = ParticleSystemQuad::create(kDescriptions[i]);
        system->setPosition(100 + float(i) * 90, 500);
        layer->addChild(system);
    }
    scene->addChild(layer);
    // 120 untimed frames let the emitters run up before 300 are timed.
    host.step(120);
    const auto start = Clock::now();
    host.step(300);
    if (screenshot) host.screenshot(screenshot);
    std::printf("steady frame with them running: %.3f ms per frame (%u draw calls, %u quads)\n",
                millisecondsSince(start) / 300.0,
                Director::getInstance()->getRenderer()->lastFrameStats().drawCalls,
                Director::getInstance()->getRenderer()->lastFrameStats().quads);

    // Parked (the game moves unused systems to 10000 and beyond): what they still cost per frame.
    for (Node* child : layer->getChildren()) child->setPosition(10000 + child->getPositionX(), 10000);
    host.step(120);
    const auto parkedStart = Clock::now();
    host.step(300);
    std::printf("the same, every node parked at 10000: %.3f ms per frame (%u quads drawn)\n",
                millisecondsSince(parkedStart) / 300.0,
                Director::getInstance()->getRenderer()->lastFrameStats().quads);
    layer->removeFromParent();
    host.step(2);
    const auto emptyStart = Clock::now();
    host.step(300);
    std::printf("an empty scene, for comparison: %.3f ms per frame\n", millisecondsSince(emptyStart) / 300.0);
}

void flushBench(const std::string& folder) {
    const std::string file = folder + "/first_frame_and_flush_bench_store.sqlite";
    std::filesystem::remove(file);
    std::vector<double> ms;
    {
        // The store lives in this block alone, so it is destroyed before its file is removed
        // below.
        KeyValueStore store(file);
        for (int i = 0; i < 1000; ++i) {
            // Both values differ from the previous pass (i rises, i % 4 steps through item0 to
            // item3), so each flush has two changed keys to write; setting them stays outside the
            // clock.
            store.setIntegerForKey("round", i);
            store.setStringForKey("TempItem", "item" + std::to_string(i % 4));
            const auto start = Clock::now();
            // A failed flush is reported and its time still kept, so there are 1000 samples either
            // way.
            if (!store.flush()) std::fprintf(stderr, "bench: flush %d failed\n", i);
            ms.push_back(millisecondsSince(start));
        }
    }
    std::filesystem::remove(file);
    std::printf("key-value flush (%s): median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n",
                folder.c_str(), percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0));
}

}  // namespace

// The screenshot path is the second argument, so giving one means giving the folder too. The host
// is local to firstFrameBench and gone before the flushes are timed.
int main(int argc, char** argv) {
    setLogQuiet(true);
    firstFrameBench(argc > 2 ? argv[2] : nullptr);
    flushBench(argc > 1 ? argv[1] : std::filesystem::current_path().string());
    return 0;
}

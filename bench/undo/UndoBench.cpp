// The studio's undo under a stopwatch, headless on llvmpipe at 768 × 1024: strokes as a child paints
// them (a finger down, a move every frame, up), 25 of them, with the brush the studio opens with and
// with its biggest; then every step taken back. Printed: the memory the steps hold, the time of one
// undo (median and slowest), what recording adds to a stroke (its first move reads the surface back,
// its end packs the tiles it touched) against the moves in between, and an idle frame with 25 steps
// held against one with none. Each timed event is waited for on the driver (glFinish).
//
//   undo_bench     (bench/undo/run.sh runs it pinned to two cores)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/game/Bench.h"
#include "engine/Engine.h"
#include "game/studio/Design.h"
#include "game/ui/ZelScroll.h"
#include "game/ui/ZelScrollingMenu.h"
#include "platform/desktop/Host.h"

using namespace eng;

namespace {

using bench::timed;

double median(const std::vector<double>& v) {
    return bench::percentile(v, 0.5);
}

// The i-th stroke: a wave across the picture, each on its own height, a move of about 15 points a frame.
Vec2 strokePoint(int stroke, int i) {
    const float y = 380.f + float(stroke % 25) * 22.f;
    return Vec2(60.f + float(i) * 15.f, y + 40.f * std::sin(float(i) * 0.3f));
}
constexpr int kMovesPerStroke = 40;
constexpr int kStrokes = 25;

struct Figures {
    std::vector<double> firstMove, otherMoves, end, undo;
    size_t bytes = 0;
    double idleWithSteps = 0, idleWithout = 0;
};

Figures paintAndTakeBack(desktop::Host& host, Design& studio) {
    Figures f;
    for (int s = 0; s < kStrokes; ++s) {
        host.down(0, strokePoint(s, 0));
        host.step();
        for (int i = 1; i <= kMovesPerStroke; ++i) {
            const double ms = timed([&] { host.move({{0, strokePoint(s, i)}}); });
            (i == 1 ? f.firstMove : f.otherMoves).push_back(ms);
            host.step();
        }
        f.end.push_back(timed([&] { host.up(0, strokePoint(s, kMovesPerStroke)); }));
        host.step();
    }
    f.bytes = studio.getUndoHistory().bytes();
    std::vector<double> idle;
    for (int i = 0; i < 120; ++i) idle.push_back(timed([&] { host.step(); }));
    f.idleWithSteps = median(idle);
    while (!studio.getUndoHistory().empty()) f.undo.push_back(timed([&] { studio.undoLastStep(); }));
    idle.clear();
    for (int i = 0; i < 120; ++i) idle.push_back(timed([&] { host.step(); }));
    f.idleWithout = median(idle);
    return f;
}

void print(const char* brush, const Figures& f) {
    std::printf("%s: %d strokes of %d moves, %zu steps held %.2f MB (%.0f KB a stroke)\n", brush, kStrokes,
                kMovesPerStroke, size_t(kStrokes), double(f.bytes) / 1e6, double(f.bytes) / kStrokes / 1e3);
    std::printf("  one undo: median %.2f ms, slowest %.2f ms\n", median(f.undo),
                *std::max_element(f.undo.begin(), f.undo.end()));
    std::printf(
        "  a stroke's first move (reads the surface back): median %.2f ms; the moves after it %.2f ms;"
        " its end (packs its tiles) %.2f ms\n",
        median(f.firstMove), median(f.otherMoves), median(f.end));
    std::printf("  an idle frame: %.2f ms with the steps held, %.2f ms with none\n", f.idleWithSteps,
                f.idleWithout);
}

}  // namespace

int main() {
    bench::GameRun game("undo-bench");
    desktop::Host& host = game.host();
    if (!game.start()) return 1;
    host.advance(1.f);
    Director::getInstance()->replaceScene(Design::scene());
    host.advance(1.5f);
    Design* studio = bench::runningScreen<Design>();
    if (!studio) return 1;

    print("the brush it opens with", paintAndTakeBack(host, *studio));

    // The biggest brush (54 × 54): the brush category, then its button on the strip.
    const auto tapNode = [&](Node* node) {
        const Rect box = node->getBoundingBox();
        host.tap(node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
        host.advance(0.3f);
    };
    tapNode(studio->getCategoryMenu()->getChildByTag(102));
    for (int guard = 0; guard < 12; ++guard) {
        Node* button = studio->getBrushStrip()->getStripMenu()->getChildByTag(1010);
        const Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        if (at.x > 40 && at.x < 728) break;
        // Drag the strip left until the button is on screen.
        host.drag(Vec2(600, 190), Vec2(200, 190), 0.3f);
        host.advance(0.5f);
    }
    tapNode(studio->getBrushStrip()->getStripMenu()->getChildByTag(1010));
    tapNode(studio->getCategoryMenu()->getChildByTag(101));
    while (!studio->getUndoHistory().empty()) studio->undoLastStep();
    print("the biggest brush (54 x 54)", paintAndTakeBack(host, *studio));

    // A clear of a picture painted all over, and its undo.
    for (int s = 0; s < 25; ++s) {
        host.down(0, Vec2(20, 330.f + float(s) * 28.f));
        host.step();
        host.move({{0, Vec2(748, 330.f + float(s) * 28.f)}});
        host.up(0, Vec2(748, 330.f + float(s) * 28.f));
        host.step();
    }
    while (!studio->getUndoHistory().empty()) studio->undoLastStep();
    for (int s = 0; s < 25; ++s) {
        host.down(0, Vec2(20, 330.f + float(s) * 28.f));
        host.move({{0, Vec2(748, 330.f + float(s) * 28.f)}});
        host.up(0, Vec2(748, 330.f + float(s) * 28.f));
    }
    const size_t before = studio->getUndoHistory().bytes();
    const double clearMs =
        timed([&] { studio->Scrolling_Menu_Touch(studio->getCategoryMenu()->getChildByTag(105)); });
    const size_t clearBytes = studio->getUndoHistory().bytes() - before;
    const double undoClearMs = timed([&] { studio->undoLastStep(); });
    std::printf("a clear of a picture painted all over: %.2f ms (its step holds %.2f MB), its undo %.2f ms\n",
                clearMs, double(clearBytes) / 1e6, undoClearMs);
    return 0;
}

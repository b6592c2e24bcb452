// The game under a stopwatch, headless on llvmpipe at 768 × 1024, printed side by side in one run:
// start-up to the splash's and the main screen's first frames; each screen at its busiest moment
// (median and 99th percentile frame time, draw calls and covered pixels per frame, the ratio to
// full-screen layers of the same overdraw drawn in this run, texture bytes alive); strokes across the
// cast designer and the studio (stamps per second, time per move event, a 300-point move); peak
// memory over the whole visit. Each frame is waited for (glFinish), so a frame's time is its real
// cost on the driver.
//
// The game is played as a child plays it, by the playthrough's step files (tests/playthrough/steps):
// the whole treatment room, the kit's last press into the second room, cream and cast, the designer,
// the knife and the tick, the balloon game, the paint button into the studio, home.
//
//   game_bench [FRAMES] [--draws] [--costs] [--changed] [--slow] [--parts] [--timeline] [--midway]
//   [--after-layers] [--unjoined]     (bench/game/run.sh runs it pinned to two cores)
//
// --draws lists each moment's draw commands after its row was measured (what each picture costs);
// --costs replays the moment's frame cut after each draw command in turn: what each command adds to
// the frame's time against what its pixels would cost at the floor's rate, and the frame's fixed costs;
// --changed adds each moment's median share of the screen in the box round the pixels a frame changes
// (what redrawing only what changed would still draw). --slow adds, for each moment, its frames over
// 1.6 x its median and whether the game's own work (its thread's processor time) or the driver's
// drawing made them slow: what decides the 99th percentile. --timeline adds each moment in eight runs
// of its frames in playing order (a screen that assembles itself costs more in some parts of its
// moment than in others); --midway takes --draws and --costs at the moment's middle frame instead of
// its last (the main screen's name is still swinging halfway through its way home). --parts makes
// each timed frame part by part as the host makes it (the input, the timers, the actions, the visit
// and queue, the draw calls, the flush and wait, the audio engine and the pool), each part waited for
// on the driver, then draws the same frame once more, and prints the median of each part, over the row
// and over each half of it: what a real frame spends beyond its drawing, and whether drawing it again
// costs less. Each timed
// frame follows an untimed frame of the game, as a frame in play follows the one before;
// --after-layers times it straight after the layers drawn beside the frame before instead (the method
// before, whose frames found their pictures swept out of the processor's caches by the layers).
// --unjoined draws every frame as it was queued, no draw joining an earlier one past what it cannot
// touch (what joining saves, in one binary).
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/game/Bench.h"
#include "engine/Engine.h"
#include "game/second_room/Playarea2.h"
#include "game/studio/Design.h"
#include "game/ui/ZelScroll.h"
#include "game/ui/ZelScrollingMenu.h"
#include "platform/desktop/Host.h"
#include "platform/desktop/Monkey.h"

using namespace eng;
using namespace bench;

namespace {

const Clock::time_point kMainEntered = Clock::now();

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

/// The steps up to `last` (included or not), taken off the front of the list; when `last` is not
/// there, those before `otherwise`, or all of them.
std::vector<std::string> take(std::vector<std::string>& steps, const std::string& last, bool included,
                              const std::string& otherwise = {}) {
    auto end = std::find(steps.begin(), steps.end(), last);
    if (end != steps.end() && included) ++end;
    if (end == steps.end()) end = std::find(steps.begin(), steps.end(), otherwise);
    std::vector<std::string> taken(steps.begin(), end);
    steps.erase(steps.begin(), end);
    return taken;
}

/// A finger sweeping to and fro: -1 to 1 and back over `period` frames.
float sweep(int i, int period) {
    const float phase = float(i % period) / float(period);
    return phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase;
}

/// Frames until the designer's two-second button lock (a delay on the room's background) is over.
void waitForDesignerButtons(Bench& bench, Playarea2& room) {
    for (int guard = 0; room.background->getNumberOfRunningActions() > 0 && guard < 300; ++guard)
        bench.frame();
}

std::string strokeLine(const std::string& who, const Row& perFrame, const MoveFigures& across,
                       const std::string& acrossWhat, const MoveFigures& short300) {
    char line[640];
    std::snprintf(
        line, sizeof line,
        "%s: a move every frame draws %.0f stamps in %.2f ms (median move event); one move %s "
        "(%.0f points): %u stamps in %.2f ms, %.0f stamps per second (%u draw calls, %.2f screens "
        "covered); a 300-point move: %u stamps in %.2f ms (%.2f screens covered; target under 4 ms)",
        who.c_str(), perFrame.moveQuads, percentile(perFrame.moveMs, 0.5), acrossWhat.c_str(), across.points,
        across.stamps, across.ms, across.stampsPerSecond(), across.drawCalls, across.covered, short300.stamps,
        short300.ms, short300.covered);
    return line;
}

struct Balloons {
    int onScreen = 0, below = 0;  // below: launched, not yet risen into view
};

Balloons countBalloons(const Playarea2& room) {
    const Rect screen(0, 0, 768, 1024);
    Balloons count;
    for (const auto& colour : room.balloons) {
        for (const Sprite* balloon : colour) {
            if (!balloon->isVisible()) continue;         // popped
            const Rect box = balloon->getBoundingBox();  // in the room layer, which lies on the screen
            if (box.intersectsRect(screen)) ++count.onScreen;
            if (box.getMaxY() < 0) ++count.below;
        }
    }
    return count;
}

/// The row name for the screen the steps should have led to; where they did not, the screen is put
/// in by the director and the name says so.
std::string reached(Bench& bench, const std::string& screen, const std::string& name, Scene* (*make)()) {
    if (screenName() == screen) return name;
    std::fprintf(stderr, "bench: the steps did not lead to %s; it is put in directly\n", screen.c_str());
    bench.replace(make());
    return name + " (put in directly)";
}

// ---- The second room: the designer painting, its strokes, the knife and the tick, the balloon game

void designerMoments(Bench& bench, desktop::Host& host, std::vector<std::string>& strokes) {
    Playarea2* room = runningScreen<Playarea2>();
    if (!room || !room->toe_cast->isVisible()) {
        std::fprintf(stderr, "bench: no cast on the toe in the second room; no designer moments\n");
        return;
    }
    // The tap on the cast opens the designer; the palette drops in and the buttons rise.
    if (!room->designer_open) host.tap(worldCentre(room->toe_cast));
    bench.wait(1.6f);
    if (!room->designer_open || !room->designer_cast) {
        std::fprintf(stderr, "bench: the designer did not open\n");
        return;
    }
    waitForDesignerButtons(bench, *room);
    if (!room->pencil_mode) host.tap(worldCentre(room->bottles[0]));
    bench.wait(0.3f);

    const Vec2 cast = worldCentre(room->designer_cast);
    host.down(0, cast);
    const Row& painting = bench.measure("cast designer painting, a stroke every frame", [&](int i) {
        host.move({{0, cast + Vec2(70.f * sweep(i, 48), 80.f * sweep(i, 34))}});
    });
    host.up(0, cast);
    const MoveFigures across = bench.oneMove({740, 1000}, cast);
    const MoveFigures short300 = bench.oneMove(cast - Vec2(300, 0), cast);
    strokes.push_back(strokeLine("designer stroke (its one brush)", painting, across,
                                 "from the top right corner onto the cast", short300));

    waitForDesignerButtons(bench, *room);  // the steps that follow press designer buttons
}

/// Where the steps have not got there: the knife from the scissor button in one drag over the cast
/// until it is cut off, the tick (applause, the zoom out, the hand rises), the hand.
void reachBalloonGame(Bench& bench, desktop::Host& host, Playarea2& room) {
    if (room.designer_open && !room.cast_cut_off && room.designer_cast) {
        const Vec2 cast = worldCentre(room.designer_cast);
        waitForDesignerButtons(bench, room);
        host.down(0, worldCentre(room.scissor_button));
        bench.frame();
        for (int k = 0; k < 90 && !room.cast_cut_off; ++k) {
            host.move({{0, cast + Vec2(k % 2 ? 15.f : -15.f, 0)}});
            bench.frame();
        }
        host.up(0, cast);
    }
    if (room.designer_open && room.cast_cut_off) {
        waitForDesignerButtons(bench, room);
        host.tap(worldCentre(room.confirm_button));
        bench.wait(4.5f);
    }
    if (worldCentre(room.hand).y > 0) {
        host.tap(worldCentre(room.hand));
        bench.wait(0.2f);
    }
}

void balloonMoment(Bench& bench, desktop::Host& host) {
    Playarea2* room = runningScreen<Playarea2>();
    if (!room) return;
    if (room->asked_colour == 0) reachBalloonGame(bench, host, *room);
    if (room->asked_colour == 0) {
        std::fprintf(stderr, "bench: the balloon game did not start\n");
        return;
    }
    // The game alone: a balloon every 0.9 s, seven seconds in flight.
    int alone = 0;
    for (int i = 0; i < 9 * 60; ++i) {
        bench.frame();
        alone = std::max(alone, countBalloons(*room).onScreen);
    }
    // Filled to twenty on the screen by the room's own launch, as its timer calls it, at most one
    // extra balloon every fifth of a second so the stream stays even. The few balloons still below
    // the screen are about to rise, as many as leave at the top meanwhile.
    constexpr int kWanted = 20, kRising = 2, kFramesBetweenLaunches = 12;
    int sinceLaunch = kFramesBetweenLaunches;
    const auto topUp = [&] {
        const Balloons b = countBalloons(*room);
        if (++sinceLaunch >= kFramesBetweenLaunches && b.onScreen + b.below < kWanted + kRising) {
            room->fly_bbl(0);
            sinceLaunch = 0;
        }
        return b.onScreen;
    };
    for (int i = 0; i < 7 * 60; ++i) {
        topUp();
        bench.frame();
    }
    double onScreen = 0;
    int frames = 0;
    bench.measure("balloon game, 20 balloons", [&](int) {
        onScreen += topUp();
        ++frames;
    });
    char name[160];
    std::snprintf(name, sizeof name,
                  "balloon game, %.1f balloons on screen (filled by extra launches; alone it shows %d)",
                  onScreen / double(std::max(frames, 1)), alone);
    bench.renameLast(name);
}

// ---- The studio: painting with the brush it opens with and with its biggest brush

std::string brushPicture(int brush) {
    return "Main_Brush_" + std::to_string(brush) + ".png";
}

struct Brush {
    int number = 0;  // from 1; 0 for none
    Size visible;    // the stamp's visible pixels
};

/// The brush whose picture has the most visible pixels: the biggest stamp.
Brush biggestBrush() {
    Brush best;
    for (int k = 1; k <= 12; ++k) {
        const Texture2D* texture = TextureCache::getInstance().addImage(brushPicture(k));
        if (!texture) continue;
        const Size visible = texture->getVisibleRect().size;
        if (visible.width * visible.height > best.visible.width * best.visible.height) best = {k, visible};
    }
    return best;
}

/// The brush category, the strip dragged until the brush is on the screen, a tap on it: as a child
/// picks a brush. False when the studio did not take it.
bool chooseBrush(Bench& bench, desktop::Host& host, Design& studio, int brush) {
    Node* category = studio.getCategoryMenu()->getChildByTag(102);
    Node* button = studio.getBrushStrip()->getStripMenu()->getChildByTag(1000 + brush);
    if (!category || !button) return false;
    host.tap(worldCentre(category));
    bench.wait(0.5f);
    const float band = worldCentre(button).y;
    for (int tries = 0; tries < 6; ++tries) {
        const float x = worldCentre(button).x;
        if (x >= 60 && x <= 708) break;
        if (x > 708)
            host.drag({700, band}, {100, band}, 0.5f);
        else
            host.drag({100, band}, {700, band}, 0.5f);
        bench.wait(0.5f);
    }
    host.tap(worldCentre(button));
    bench.wait(0.3f);
    return studio.getBrushTemplate()->getTexture() ==
           TextureCache::getInstance().getTextureForKey(brushPicture(brush));
}

/// The stroke across the canvas and back, a move of about six points every frame.
Vec2 studioStroke(int i) {
    return {385.f + 325.f * sweep(i, 240), 480.f + 180.f * sweep(i, 240)};
}

std::string studioStrokes(Bench& bench, desktop::Host& host, const std::string& brush) {
    host.down(0, studioStroke(0));
    int last = 0;
    const Row& row = bench.measure("studio, " + brush + ", stroke across", [&](int i) {
        host.move({{0, studioStroke(i)}});
        last = i;
    });
    host.up(0, studioStroke(last));
    const MoveFigures across = bench.oneMove({40, 200}, {730, 800});
    const MoveFigures short300 = bench.oneMove({200, 400}, {500, 400});
    return strokeLine("studio stroke, " + brush, row, across, "across the screen", short300);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 240;
    bool slow = false, unjoined = false, timeline = false;
    bench::Bench::Extras extras;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--draws")
            extras.draws = true;
        else if (arg == "--costs")
            extras.costs = true;
        else if (arg == "--changed")
            extras.changed = true;
        else if (arg == "--after-layers")
            extras.afterLayers = true;
        else if (arg == "--midway")
            extras.midway = true;
        else if (arg == "--slow")
            slow = true;
        else if (arg == "--unjoined")
            unjoined = true;
        else if (arg == "--parts")
            extras.parts = true;
        else if (arg == "--timeline")
            timeline = true;
        else
            frames = std::max(10, std::atoi(argv[i]));
    }
    // Nothing here needs saving: SIGTERM and SIGINT end the run at once, where SDL would turn them
    // into a quit event that no loop of the benchmark reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const double beforeMain = msBeforeMain();
    GameRun game("bench");
    desktop::Host& host = game.host();
    Director::getInstance()->getRenderer()->setJoining(!unjoined);
    if (!game.start()) return 1;  // the splash's first frame is drawn here
    glFinish();
    const double splashMs = msSince(kMainEntered);
    const double startedKb = double(desktop::residentKb());
    bench::Bench bench(host, frames, BENCH_STEPS_DIR, extras);
    for (int guard = 0; screenName() != "MainScreen" && guard < 600; ++guard) bench.frame();
    bench.frame();
    const double mainMs = msSince(kMainEntered);

    // Busy moments, in playing order.
    bench.measure("main screen");
    bench.script({"front"});
    bench.measure("patient selection");
    bench.script({"patient1"});
    host.down(0, {374, 950});
    bench.measure("first view, shower running", [&](int i) {
        host.move({{0, Vec2(374.f + float(i % 40) * 4.f, 900.f - float(i % 60) * 5.f)}});
    });
    host.up(0, {374, 700});

    std::vector<std::string> treatment = bench.includes("treatment");
    if (treatment.empty()) treatment = {"wash", "dry", "zoom"};
    bench.script(take(treatment, "zoom", true));
    bench.measure("zoomed room, kit out");
    // The water spray taken from the kit (it comes out at touch-down) and swept over the toe.
    host.down(0, {364, 82});
    bench.measure("zoomed room, water spray out", [&](int i) {
        host.move({{0, Vec2(300.f + float(i % 50) * 4.f, 450.f + float(i % 30) * 8.f)}});
    });
    host.up(0, {400, 600});
    bench.wait(1);
    host.tap({698, 450});
    bench.measure("board opening", {}, std::min(frames, 90));
    host.tap({640, 756});
    bench.wait(1);
    // The rest of the treatment, every tool, then the kit's last press into the second room.
    bench.script(treatment);

    std::vector<std::string> onwards = bench.includes("onwards");
    if (onwards.empty()) onwards = {"to_second_room", "cream", "cast", "paint", "studio", "home"};
    bench.script(take(onwards, "to_second_room", true));
    bench.measure(reached(bench, "Playarea2", "second room", &Playarea2::scene));
    // Cream and cast, and the designer open on its design.
    bench.script(take(onwards, "designer", true, "paint"));
    std::vector<std::string> strokes;
    designerMoments(bench, host, strokes);
    bench.script(take(onwards, "paint", false));  // the knife, the finish, a balloon round
    balloonMoment(bench, host);

    bench.script(take(onwards, "paint", true));
    bench.measure(reached(bench, "Design", "studio", &Design::scene));
    strokes.push_back(studioStrokes(bench, host, "its first brush"));
    bench.script(take(onwards, "home", false));  // a stroke, a sticker, the clear button
    if (Design* studio = runningScreen<Design>()) {
        const Brush brush = biggestBrush();
        const std::string name = "biggest brush (" + std::to_string(brush.number) + ", " +
                                 std::to_string(int(brush.visible.width)) + " x " +
                                 std::to_string(int(brush.visible.height)) + " px)";
        if (brush.number > 0 && chooseBrush(bench, host, *studio, brush.number))
            strokes.push_back(studioStrokes(bench, host, name));
        else
            std::fprintf(stderr, "bench: the studio did not take brush %d\n", brush.number);
    }
    bench.script(onwards);  // home
    bench.measure("main screen, back home", {}, std::min(frames, 120));

    const double layer = bench.layerCost();
    for (const std::string& line : strokes) std::printf("%s\n", line.c_str());
    std::printf(
        "start-up: %.0f ms before main(); from main() to the splash's first frame %.1f ms, to the main "
        "screen's first frame %.1f ms (the splash's 0.5 s of game time stepped back to back)\n",
        beforeMain, splashMs, mainMs);
    std::printf(
        "one blended full-screen layer: %.2f ms as a scene of its own; \"layer\" is the same drawn after "
        "each of the row's frames, four times from one picture (the three later ones read it from the "
        "processor's caches), what the first ratio is taken against; \"cold\" is four layers drawn there "
        "from four copies of the picture, each read once a frame as a screen reads its pictures, what the "
        "second ratio is taken against\n\n",
        layer);
    printRows(bench.rows());
    if (slow) printSlowFrames(bench.rows());
    if (extras.parts) printParts(bench.rows());
    if (timeline) printTimeline(bench.rows());

    size_t largestTextures = 0;
    for (const Row& r : bench.rows()) largestTextures = std::max(largestTextures, r.textureBytes);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = double(usage.ru_maxrss) / 1024.0, texturesMb = double(largestTextures) / 1048576.0;
    std::printf(
        "\nmemory: peak resident %.1f MB over the whole visit (%.1f MB once the splash was drawn), resident "
        "now %.1f MB (the benchmark's own five layer pictures, 15 MB, included); the largest screen's "
        "textures %.1f MB, so the bound 1.5 x textures + 64 MB is %.1f MB\n",
        peakMb, startedKb / 1024.0, double(desktop::residentKb()) / 1024.0, texturesMb,
        1.5 * texturesMb + 64);
    return 0;
}

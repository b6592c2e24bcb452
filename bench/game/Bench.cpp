/*
 * Plays the game in a desktop host and times its frames, holding each timed frame against the cost
 * of a blended full-screen picture drawn right after it. GameRun sets up the host over a throwaway
 * folder; Bench drives input, scripts and scenes, and its measure() gathers a Row that the print
 * functions turn into tables. The timings end in glFinish where the driver's drawing has to be
 * counted. The renderer is shared through the Director: draws are queued by a visit and executed
 * by render(), so code that inspects or cuts a frame first empties the queue, then refills it with
 * queueFrame.
 */
#include "bench/game/Bench.h"

#include <GLES2/gl2.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/Engine.h"
#include "game/AppDelegate.h"
#include "platform/desktop/Host.h"

using namespace eng;

namespace bench {

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Draws made by `what` may only be queued, so the queue is executed and the driver waited for
// before the clock is read. Anything queued before the call is drawn, and timed, here too.
double timed(const std::function<void()>& what) {
    const auto t = Clock::now();
    what();
    Director::getInstance()->getRenderer()->render();
    glFinish();
    return msSince(t);
}

namespace {

// The processor time of the calling thread: what the game's own work costs, without the driver's
// drawing threads or the waits for them.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}  // namespace

// Nearest rank on a sorted copy, with p from 0 to 1: 40 values at 0.5 give 19.5 + 0.5, so index
// 20. An empty list gives 0, which lets the reports print rows that lack a kind of sample.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The first child of the running scene names the screen; a scene without children gives its own
// class name, and no scene at all gives "(none)".
std::string screenName() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return scene ? scene->className() : "(none)";
    return scene->getChildren().front()->className();
}

Vec2 worldCentre(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

// The node screenName() takes its name from, or null when there is no running scene or it has no
// children.
Node* screenLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

// The process id in the folder's name keeps runs going at the same time apart. An id can come
// round again, so whatever an earlier run left under the name is wiped first. The host is made
// here, but the game is not started until start().
GameRun::GameRun(const std::string& name)
    : _folder(std::filesystem::temp_directory_path() /
              ("korvalin-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder);
    FileUtils::getInstance().setSearchPaths({BENCH_RESOURCES_DIR});
    desktop::HostOptions options;
    options.dataDir = _folder.string();
    _host = std::make_unique<desktop::Host>(options);
}

// The order matters: the host goes first, while its data folder still exists, then the process
// steps out of the folder start() made its working directory, and the folder is deleted last.
GameRun::~GameRun() {
    _host.reset();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(_folder);
}

// The working directory moves into the run's folder once the host has started, so relative paths
// used from then on land there; after a failed start it stays where it was.
bool GameRun::start() {
    if (!_host->start(new AppDelegate)) return false;
    std::filesystem::current_path(_folder);
    return true;
}

// The median, over pairs of consecutive frames, of the share of the screen inside the smallest
// rectangle round all changed pixels. A changed box of 384 x 512 on a 768 x 1024 screen gives
// 0.25, while two single pixels in opposite corners give 1.
double Bench::changedShare(int frames) {
    Director* director = Director::getInstance();
    Renderer& renderer = *director->getRenderer();
    std::vector<uint8_t> before;
    std::vector<double> shares;
    // One frame more than `frames`, because the first has nothing before it to be compared with.
    for (int i = 0; i <= frames; ++i) {
        _host.step(1);
        director->renderFrame();  // the frame once more, read before any swap
        int w = 0, h = 0;
        std::vector<uint8_t> now = renderer.readScreenPixels(&w, &h);
        // A pair whose buffers differ in size is passed over, as its pixels do not correspond.
        if (!before.empty() && before.size() == now.size()) {
            // The box starts inside out, so the first changed pixel sets all four sides; x1 still
            // at -1 afterwards means that nothing changed.
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            // Four bytes make a pixel, so comparing 32-bit words compares whole pixels, alpha
            // included.
            const auto* a = reinterpret_cast<const uint32_t*>(before.data());
            const auto* b = reinterpret_cast<const uint32_t*>(now.data());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (a[size_t(y) * size_t(w) + size_t(x)] != b[size_t(y) * size_t(w) + size_t(x)]) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                        y1 = std::max(y1, y);
                    }
            // Both edges belong to the box, hence the + 1: a single changed pixel counts as 1 x 1.
            shares.push_back(x1 < 0 ? 0
                                    : double(x1 - x0 + 1) * double(y1 - y0 + 1) / (double(w) * double(h)));
        }
        before = std::move(now);
    }
    return percentile(shares, 0.5);
}

namespace {

// The running scene queued as the director queues a frame (a clear, the visit), not yet executed.
bool queueFrame() {
    Director* director = Director::getInstance();
    Renderer& renderer = *director->getRenderer();
    Scene* scene = director->getRunningScene();
    // Nothing is queued in this case, and printDraws and printCosts give up their report on it.
    // After true, the caller owes the queue a render(), or the frame stays in it for the next one.
    if (!scene) return false;
    const Size frame = director->getOpenGLView()->getFrameSize();
    renderer.setScreen(director->getWinSize(), int(frame.width), int(frame.height));
    renderer.clear(Color4F{0, 0, 0, 1});
    scene->visit(renderer, AffineTransform::IDENTITY, false);
    return true;
}

// The textures of no file the queued frame draws from (render targets and atlas pages), in the order
// it first draws from them.
std::vector<const Texture2D*> pagesOf(const RenderQueue& queue) {
    std::vector<const Texture2D*> pages;
    for (const RenderQueue::Command& d : queue.commands())
        if (d.kind == RenderQueue::Kind::Draw && d.texture && d.texture->getPath().empty() &&
            std::find(pages.begin(), pages.end(), d.texture) == pages.end())
            pages.push_back(d.texture);
    return pages;
}

// What a draw command draws from: the picture's file, or what kind of texture it is (a page or a
// target numbered by its place in `pages`, so draws from one can be told apart).
std::string pictureOf(const RenderQueue::Command& c, const std::vector<const Texture2D*>& pages) {
    if (c.clearing) return "(the clear, round what opaque pictures hide)";
    if (c.texture && !c.texture->getPath().empty()) return c.texture->getPath();
    if (c.shader == ShaderKind::Color) return "(plain colour)";
    const auto n = std::find(pages.begin(), pages.end(), c.texture) - pages.begin() + 1;
    return "(a render target or atlas page, " + std::to_string(n) + ")";
}

// How a draw command's pixels are made: blended or not, sampled nearest or linearly, tinted or not.
std::string pixelKind(const RenderQueue::Command& c) {
    std::string kind = c.blending ? "blended" : "opaque";
    if (c.shader == ShaderKind::TextureColor) kind += c.nearest ? ", nearest" : ", linear";
    if (c.shader == ShaderKind::TextureColor && c.tinted) kind += ", tinted";
    return kind;
}

}  // namespace

void Bench::printDraws(const std::string& moment) {
    Renderer& renderer = *Director::getInstance()->getRenderer();
    // The director's frame, without the swap: the queue is looked at before it is executed.
    renderer.render();
    if (!queueFrame()) return;
    // Joined before anything is read, so that the listing and the page numbers describe the same
    // commands.
    renderer.joinDraws();
    std::printf("\n%s (%s): the frame's draws in order\n", moment.c_str(), screenName().c_str());
    const std::vector<const Texture2D*> pages = pagesOf(renderer.queue());
    double blended = 0, opaque = 0, linear = 0;
    int depth = 0;
    for (const RenderQueue::Command& c : renderer.queue().commands()) {
        using Kind = RenderQueue::Kind;
        // Printed before the depth grows, so the line stands at the outer level and the target's
        // own draws two spaces further in.
        if (c.kind == Kind::PushTarget)
            std::printf("  %*sinto a render target%s\n", depth * 2, "", c.hasClear ? ", cleared" : "");
        if (c.kind == Kind::PushTarget) ++depth;
        if (c.kind == Kind::PopTarget) --depth;
        if (c.kind == Kind::Clear) std::printf("  %*sclear\n", depth * 2, "");
        if (c.kind != Kind::Draw && c.kind != Kind::Dropped) continue;
        // Covered pixels as a multiple of the screen: 1.0 is one full screen, and overlapping
        // draws add up past it.
        const double screens = c.covered / kScreenPixels;
        if (c.kind == Kind::Dropped) {
            std::printf("  %*sdropped, hidden by what comes later: %u quads\n", depth * 2, "", c.count);
            continue;
        }
        std::printf("  %*s%-48s %3u quads %6.3f screens %s\n", depth * 2, "", pictureOf(c, pages).c_str(),
                    c.count, screens, pixelKind(c).c_str());
        // Draws into a render target do not land on the screen, so they are listed but kept out of
        // the totals below.
        if (depth > 0) continue;
        (c.blending ? blended : opaque) += screens;
        // Counted on top of the blended or opaque sum, not instead of it: the linear figure is a
        // part of those two.
        if (c.shader == ShaderKind::TextureColor && !c.nearest) linear += screens;
    }
    std::printf("  on the screen: %.2f screens blended, %.2f opaque; %.2f of them sampled linearly\n",
                blended, opaque, linear);
    // Executes the queue that was looked at, so the next frame starts with an empty one.
    renderer.render();
}

// Prices each command by difference. The frame is queued again and again with everything after a
// cut left out, and a command costs the time up to and including it less the time up to the one
// before. The cuts are indices into the first queue, reused on the later ones, so the figures need
// a screen that queues the same commands in the same order over all rounds, although each round
// also plays a real frame.
void Bench::printCosts(const Row& row, const char* rowFrames) {
    using Kind = RenderQueue::Kind;
    Director* director = Director::getInstance();
    Renderer& renderer = *director->getRenderer();
    renderer.render();
    // Where the cuts fall: after each command that draws or clears.
    struct Step {
        // Index in the queue of the last command this step's cut keeps.
        size_t command;
        // `kind` stays empty for clears, which the table takes as the sign to leave out quads,
        // screens and ratio.
        std::string what, kind;
        unsigned quads = 0;
        double screens = 0;
        // How many render targets the command is nested in; 0 means it draws on the screen itself.
        int depth = 0;
    };
    std::vector<Step> steps;
    if (!queueFrame()) return;
    renderer.joinDraws();
    const std::vector<RenderQueue::Command>& commands = renderer.queue().commands();
    const std::vector<const Texture2D*> pages = pagesOf(renderer.queue());
    int depth = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        const RenderQueue::Command& c = commands[i];
        // The depth falls before a pop is looked at and grows after a push, so a target's entry
        // carries the depth of what surrounds it.
        if (c.kind == Kind::PopTarget) --depth;
        // Pops, and pushes without a clear, make no step of their own; they fall in with the next
        // one. For a clear, a plain push and a draw at indices 0, 1 and 2 the steps end at 0 and
        // 2, so the push is priced with the draw.
        if (c.kind == Kind::Clear || (c.kind == Kind::PushTarget && c.hasClear))
            steps.push_back(
                {i, c.kind == Kind::Clear ? "clear" : "a render target entered, cleared", "", 0, 0, depth});
        if (c.kind == Kind::Draw)
            steps.push_back(
                {i, pictureOf(c, pages), pixelKind(c), c.count, c.covered / kScreenPixels, depth});
        if (c.kind == Kind::PushTarget) ++depth;
    }
    // Copied now, because `commands` refers to the live queue, which the render() below executes
    // and later passes refill.
    const size_t count = commands.size();
    renderer.render();
    glFinish();

    // Cut c keeps the first c steps. Every round replays each cut once, then the whole frame with its
    // swap, then a real frame of the game's (the update, the visit, the drawing, the swap), then the
    // floor's layer: the machine's drift falls on all of them alike, where the row's frames were
    // timed earlier, perhaps at the machine's other speed.
    constexpr int kRounds = 40;
    // One more than the steps: cut 0 draws nothing and the last cut keeps them all, so three steps
    // make four cuts and three differences.
    const size_t cuts = steps.size() + 1;
    std::vector<std::vector<double>> times(cuts), cpu(cuts);
    std::vector<double> swapped, swappedGame, real, realGame, layers;
    for (int r = 0; r < kRounds; ++r) {
        // The frame once untimed first: the layers of the round before swept its pictures out of the
        // processor's caches, which a frame in play finds there.
        director->renderFrame();
        glFinish();
        for (size_t k = 0; k < cuts; ++k) {
            // With four cuts the order is 0 1 2 3, then 3 2 1 0. A speed that drifts within a
            // round thus weighs on early and late cuts alike.
            const size_t c = r % 2 ? cuts - 1 - k : k;  // the order turns every round
            const auto t = Clock::now();
            const double onThread = threadMs();
            // Inside the clock for each cut, so the cost of the visit is in both sides of a
            // difference and cancels out; cut 0 shows it by itself.
            queueFrame();
            renderer.joinDraws();
            // Cut c keeps commands up to the one step c - 1 names: if steps[1] ends at command 4,
            // cut 2 leaves out 5 and onwards. Cut 0 leaves out everything from index 0.
            for (size_t i = c > 0 ? steps[c - 1].command + 1 : 0; i < count; ++i) renderer.leaveOut(i);
            renderer.render();
            glFinish();
            times[c].push_back(msSince(t));
            cpu[c].push_back(threadMs() - onThread);
        }
        double onThread = threadMs();
        auto t = Clock::now();
        // The same drawing without cuts but with the swap; set against the last cut it shows what
        // the swap and its wait add.
        director->renderFrame();
        director->getOpenGLView()->swapBuffers();
        glFinish();
        swapped.push_back(msSince(t));
        swappedGame.push_back(threadMs() - onThread);
        onThread = threadMs();
        t = Clock::now();
        // This one advances the game, so the replays of the next round show the scene one step
        // further on.
        _host.step(1);
        glFinish();
        real.push_back(msSince(t));
        realGame.push_back(threadMs() - onThread);
        layers.push_back(layerNow());
    }
    const double layer = percentile(layers, 0.5), whole = percentile(times.back(), 0.5);
    const double withSwap = percentile(swapped, 0.5), frame = percentile(row.ms, 0.5);
    std::printf(
        "\n%s: where the frame's time goes (the frame as it stands replayed %d times, cut after each "
        "command in turn; \"adds\" is the median of what the command adds to the cut before it, \"at "
        "the floor\" what its screens cost as the floor's layer, %.2f ms; \"thread\" what it adds to the "
        "game's thread's processor time: the driver's front end, before the drawing threads start)\n",
        row.name.c_str(), kRounds, layer);
    std::printf("  %-52s %5s %7s  %-26s %7s %9s %6s %7s\n", "command", "quads", "screens", "pixels", "adds",
                "at floor", "ratio", "thread");
    std::printf("  %-52s %5s %7s  %-26s %5.2fms %24.2fms\n", "the visit and queue, nothing drawn", "", "", "",
                percentile(times[0], 0.5), percentile(cpu[0], 0.5));
    double added = 0, atFloor = 0, addedCpu = 0;
    for (size_t k = 0; k < steps.size(); ++k) {
        std::vector<double> differences, cpuDifferences;
        for (int r = 0; r < kRounds; ++r) {
            // Subtracted within a round before the median is taken, so a round that ran slow as a
            // whole is slow on both sides and does not pass for the command's cost.
            differences.push_back(times[k + 1][size_t(r)] - times[k][size_t(r)]);
            cpuDifferences.push_back(cpu[k + 1][size_t(r)] - cpu[k][size_t(r)]);
        }
        // What the same coverage would cost as plain layers: 0.5 screens at 2.00 ms a layer make a
        // floor of 1.00 ms, and a command that adds 1.50 ms then shows a ratio of 1.50.
        const double adds = percentile(differences, 0.5), floorMs = steps[k].screens * layer;
        const double addsCpu = percentile(cpuDifferences, 0.5);
        added += adds;
        addedCpu += addsCpu;
        // Draws inside render targets add no floor to the total, though their time is in `added`;
        // their own line still shows a floor.
        atFloor += steps[k].depth == 0 ? floorMs : 0;
        const std::string what = std::string(size_t(steps[k].depth) * 2, ' ') + steps[k].what;
        if (steps[k].kind.empty())
            std::printf("  %-52.52s %5s %7s  %-26s %5.2fms %24.2fms\n", what.c_str(), "", "", "", adds,
                        addsCpu);
        else
            std::printf("  %-52.52s %5u %7.3f  %-26s %5.2fms %7.2fms %6.2f %5.2fms\n", what.c_str(),
                        steps[k].quads, steps[k].screens, steps[k].kind.c_str(), adds, floorMs,
                        floorMs > 0 ? adds / floorMs : 0, addsCpu);
    }
    std::printf("  %-52s %5s %7s  %-26s %5.2fms %7.2fms %6.2f %5.2fms\n", "the commands together", "", "", "",
                added, atFloor, atFloor > 0 ? added / atFloor : 0, addedCpu);
    std::printf(
        "  this frame replayed whole %.2f ms, with its swap and wait %.2f ms (so the swap %.2f ms); %s "
        "%.2f ms (the game's own thread %.2f ms of processor time), so %.2f ms for the update and what "
        "the row's frames draw that this one does not (a screen that moves)\n",
        whole, withSwap, withSwap - whole, rowFrames, frame, percentile(row.gameMs, 0.5), frame - withSwap);
    const double realMs = percentile(real, 0.5), realCpu = percentile(realGame, 0.5);
    const double swappedCpu = percentile(swappedGame, 0.5);
    std::printf(
        "  in the same rounds: a real frame %.2f ms (the game's own thread %.2f ms), the replay with its "
        "swap %.2f ms (%.2f ms), so the real frame %.2f ms more, %.2f ms of it on the game's own thread "
        "(the update, events, audio, and the driver's front end for what moves)\n",
        realMs, realCpu, withSwap, swappedCpu, realMs - withSwap, realCpu - swappedCpu);
}

// Step names are glued straight onto stepsDir, so it has to end in a separator.
Bench::Bench(desktop::Host& host, int frames, std::string stepsDir, Extras extras)
    : _host(host), _frames(frames), _stepsDir(std::move(stepsDir)), _extras(extras) {}

// Gives back the reference layerNow() took; _layer is null if no layer was ever made.
Bench::~Bench() {
    if (_layer) _layer->release();
}

namespace {

// Changing it means changing the sprite lists in layerNow() and coldLayerNow() too, which write
// out four entries by hand.
constexpr int kLayers = 4;

// A picture of the game's, kept out of the texture cache so the screens' texture counts stay theirs,
// made a touch transparent (alpha 254 everywhere) so it is blended as a picture with transparency is:
// at full opacity, so its quads go out untinted, as the game's pictures at full opacity do.
RefPtr<Texture2D> loadLayerPicture() {
    RefPtr<Image> image(new Image());
    // The RefPtr holds a reference of its own, so the one that came with `new` is dropped here and
    // the RefPtr is left as the owner. The texture below is handled the same way.
    image->release();
    // An empty pointer from here passes through fullScreenLayer as null and ends as a layer time
    // of 0, which the ratio columns take as "no figure".
    if (!image->initWithImageFile(FileUtils::getInstance().fullPathForFilename("playarea_bg.png"))) return {};
    const bool premultiplied = image->hasPremultipliedAlpha();
    std::vector<uint8_t>& rgba = image->data();
    // The bytes are changed in place, four to a pixel, before the upload; the bound keeps an
    // incomplete last pixel from being touched.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Premultiplied colour may not exceed its alpha, so it is scaled along by 254/255; the +
        // 127 rounds to nearest. 255 becomes (64770 + 127) / 255 = 254, and 100 stays 100.
        if (premultiplied)
            for (size_t k = i; k < i + 3; ++k) rgba[k] = uint8_t((unsigned(rgba[k]) * 254 + 127) / 255);
        // Pixels already more transparent than 254 keep their alpha.
        rgba[i + 3] = uint8_t(std::min<unsigned>(rgba[i + 3], 254));
    }
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    if (!texture->initWithImage(image.get())) return {};
    return texture;
}

// A blended picture over the whole screen: what one layer of the pixel floor is.
Sprite* fullScreenLayer(Texture2D* picture) {
    if (!picture) return nullptr;
    Sprite* s = Sprite::createWithTexture(picture);
    const Size size = s->getContentSize();
    // With the anchor in the corner the scaled picture starts at the origin and covers 768 x 1024
    // exactly. Width and height are scaled separately, so the picture may be stretched: 384 x 1024
    // would be doubled in width only.
    s->setAnchorPoint({0, 0});
    s->setPosition({0, 0});
    s->setScale(768.f / size.width, 1024.f / size.height);
    return s;
}

}  // namespace

// Loaded on first use and then shared by layerNow() and layerCost(). A failed load leaves it
// empty, so the next call tries again.
Texture2D* Bench::layerPicture() {
    if (!_layerPicture) _layerPicture = loadLayerPicture();
    return _layerPicture.get();
}

namespace {

// Four full-screen layers straight onto the screen, after a clear: the time of one.
double drawLayers(Sprite* const* layers) {
    Renderer& renderer = *Director::getInstance()->getRenderer();
    const auto t = Clock::now();
    // The clear is inside the clock, so its cost is spread over the layers: 8 ms in all is
    // reported as 2 ms a layer. The queue should be empty on entry, or what it holds is timed as
    // well.
    renderer.clear(Color4F{0, 0, 0, 1});
    for (int i = 0; i < kLayers; ++i) layers[i]->visit(renderer, AffineTransform::IDENTITY, true);
    renderer.render();
    glFinish();
    return msSince(t) / kLayers;
}

}  // namespace

// The warm figure: a single sprite is visited four times, so after the first pass the others read
// the same picture again.
double Bench::layerNow() {
    if (!_layer) {
        _layer = fullScreenLayer(layerPicture());
        if (!_layer) return 0;
        // The sprite has no parent to keep it, and the autorelease pool is cleared as frames go
        // by, so Bench holds a reference until its destructor.
        _layer->retain();
    }
    Sprite* const layers[kLayers] = {_layer, _layer, _layer, _layer};
    return drawLayers(layers);
}

// The cold figure: four sprites, each with a texture loaded for it alone, so no layer reads pixels
// that another layer of the same pass has just fetched. Loading happens on the first call, before
// the clock starts in drawLayers.
double Bench::coldLayerNow() {
    while (_coldLayers.size() < size_t(kLayers)) {
        const RefPtr<Texture2D> picture = loadLayerPicture();
        RefPtr<Sprite> layer(fullScreenLayer(picture.get()));
        if (!layer) return 0;
        _coldLayers.push_back(layer);
    }
    Sprite* const layers[kLayers] = {_coldLayers[0].get(), _coldLayers[1].get(), _coldLayers[2].get(),
                                     _coldLayers[3].get()};
    return drawLayers(layers);
}

double Bench::frame() {
    const auto t = Clock::now();
    _host.step(1);
    glFinish();
    return msSince(t);
}

// The four lists grow together, so one index means the same frame in each. drawCalls and covered
// are sums that measure() turns into means at the end; covered is in pixels, frameCovered in
// screens.
void Row::addFrame(double frameMs, double threadMs, unsigned draws, double coveredPixels) {
    ms.push_back(frameMs);
    gameMs.push_back(threadMs);
    drawCalls += draws;
    covered += coveredPixels;
    frameDraws.push_back(draws);
    frameCovered.push_back(coveredPixels / kScreenPixels);
}

// Makes one frame by hand and times its stages. The laps are stored by position, and printParts
// labels lap k with FrameParts::kNames[k], so a lap added, removed or moved here must be matched
// there.
void Bench::frameInParts(Row& row, const std::function<void()>& input) {
    Director* director = Director::getInstance();
    Renderer& renderer = *director->getRenderer();
    // Reset before the input, so that what a move draws is counted in the same totals as the frame
    // after it.
    renderer.resetStats();
    std::vector<double> ms, cpu;
    const auto start = Clock::now();
    const double startCpu = threadMs();
    auto t = start;
    double c = startCpu;
    // Each part is waited for on the driver, so none leaves work for the next, but the draw calls:
    // the driver draws what they queued at the flush.
    const auto lap = [&](bool wait) {
        if (wait) glFinish();
        const auto now = Clock::now();
        const double nowCpu = threadMs();
        ms.push_back(std::chrono::duration<double, std::milli>(now - t).count());
        cpu.push_back(nowCpu - c);
        // The next lap starts at the very reading that ended this one, so the laps leave no gap
        // between them.
        t = now, c = nowCpu;
    };
    if (input) input();
    // Taken even without input, since a missing lap would shift all later ones under the wrong
    // name.
    lap(true);
    // The host's frame (Director::mainLoop's steps in its order, then the audio engine), taken apart
    // to time each part: a change to either belongs here too. A frame that changes the scene, or a
    // paused one, goes through the host whole and is left out of the parts.
    if (director->getNextScene() || director->isPaused()) {
        _host.step(1);
        glFinish();
        // The frame counts in the row's totals, but the input lap taken above is dropped with the
        // return, so partMs can hold fewer frames than ms.
        row.addFrame(msSince(start), threadMs() - startCpu, renderer.stats().drawCalls,
                     renderer.stats().coveredPixels);
        return;
    }
    constexpr float kStep = desktop::Host::kHeadlessStep;
    director->getScheduler()->update(kStep);
    lap(true);
    // Actions are driven apart from the scheduler, so its time scale is applied by hand: at 0.5
    // they advance half a step.
    director->getActionManager()->update(kStep * director->getScheduler()->getTimeScale());
    lap(true);
    queueFrame();
    lap(true);
    renderer.render();
    lap(false);
    director->getOpenGLView()->swapBuffers();
    lap(true);
    AutoreleasePool::getInstance().clear();
    AudioEngine::getInstance().update();
    lap(true);
    // Recorded before the repeat below, so neither the time nor the draws of the second drawing
    // get into the row.
    row.addFrame(msSince(start), threadMs() - startCpu, renderer.stats().drawCalls,
                 renderer.stats().coveredPixels);
    // The same frame once more at once: what its drawing costs the second time.
    director->renderFrame();
    director->getOpenGLView()->swapBuffers();
    lap(true);
    row.partMs.push_back(std::move(ms));
    row.partCpuMs.push_back(std::move(cpu));
}

// Counts 60 frames to a second, rounded to the nearest: 1.5 gives 90 frames and 0.01 still gives
// one.
void Bench::wait(float seconds) {
    for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) frame();
}

// Plays n timed frames, with a layer pass after each, and stores the result as a new row. The
// returned reference is to that stored row; layerCost() reads it at once, before another measure()
// can add to the list.
Row& Bench::measure(const std::string& name, const std::function<void(int)>& input, int frames) {
    Row row;
    row.name = name;
    const int n = frames > 0 ? frames : _frames;
    Renderer* renderer = Director::getInstance()->getRenderer();
    int step = 0;  // the input's count of frames, the untimed ones included
    for (int i = 0; i < n; ++i) {
        // In play a frame follows a frame of the same screen, whose pictures are still in the
        // processor's caches; the layers drawn after the last timed frame have swept them out, so a
        // frame of the game's own, untimed, comes first.
        if (!_extras.afterLayers) {
            // The input sees the untimed frames too: timed frame i gets step 2i + 1 here, or plain
            // i when afterLayers skips this block. A stroke therefore moves on without a jump.
            if (input) input(step);
            ++step;
            frame();
        }
        // The host hands input to the game before the frame, and the frame's counters start afresh,
        // so what a move draws (a stroke's stamps) is counted here and added.
        if (_extras.parts) {
            frameInParts(row, [&] {
                if (input) input(step);
            });
            ++step;
            row.layerMs.push_back(layerNow());
            row.coldLayerMs.push_back(coldLayerNow());
            continue;
        }
        const auto t = Clock::now();
        const double cpu = threadMs();
        Renderer::Stats drawn{};
        if (input) {
            // The counters still hold the frame before, so the move's share is taken as a
            // difference; it has to be read before _host.step(1) starts them afresh.
            const Renderer::Stats before = renderer->stats();
            input(step);
            glFinish();
            row.moveMs.push_back(msSince(t));
            drawn.drawCalls = renderer->stats().drawCalls - before.drawCalls;
            drawn.coveredPixels = renderer->stats().coveredPixels - before.coveredPixels;
            row.moveQuads += renderer->stats().quads - before.quads;
        }
        ++step;
        _host.step(1);
        glFinish();
        row.addFrame(msSince(t), threadMs() - cpu, renderer->stats().drawCalls + drawn.drawCalls,
                     double(renderer->stats().coveredPixels + drawn.coveredPixels));
        // After the row has its counts, so the layers' own draws stay out of them, and straight
        // after the frame, so both are timed at about the same speed of the machine.
        row.layerMs.push_back(layerNow());
        row.coldLayerMs.push_back(coldLayerNow());
        // Taken after the middle frame: with n = 300 that is i = 150, when the row holds 151
        // frames.
        if (_extras.midway && i == n / 2) {
            // The replay's rounds each play one real frame: the rest of the row comes 40 frames later.
            if (_extras.draws) printDraws(name + ", its middle frame");
            if (_extras.costs) printCosts(row, "its middle frame; the row's frames so far");
        }
    }
    // The sums become means per timed frame.
    row.drawCalls /= n;
    row.covered /= n;
    row.moveQuads /= n;
    // Cached textures plus live render targets. The layer pictures are loaded past the cache, so
    // they do not show up here.
    row.textureBytes = TextureCache::getInstance().totalBytes() + FrameBuffer::liveBytes();
    row.screen = screenName();
    if (_extras.draws && !_extras.midway) printDraws(name);
    if (_extras.costs && !_extras.midway) printCosts(row, "the row's frames");
    // Comes last because it plays further frames and reads the screen back, which would disturb
    // the figures above.
    if (_extras.changed) row.changed = changedShare();
    _rows.push_back(std::move(row));
    return _rows.back();
}

// Joins the steps into one script with an include line for each and runs it as a whole; any error
// is printed and gives false.
bool Bench::script(const std::vector<std::string>& steps) {
    std::string text;
    for (const std::string& step : steps) text += "include " + _stepsDir + step + ".txt\n";
    std::string error;
    if (!_host.runScript(text, &error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Lists what a step file includes, without the extension, in the form script() takes: "include
// shop.txt # note" gives "shop". A file that cannot be opened gives an empty list.
std::vector<std::string> Bench::includes(const std::string& step) const {
    std::ifstream in(_stepsDir + step + ".txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string command, file;
        // Lines with fewer than two words, or with another command, are skipped.
        if (!(words >> command >> file) || command != "include") continue;
        if (file.size() > 4 && file.ends_with(".txt")) file.resize(file.size() - 4);
        names.push_back(file);
    }
    return names;
}

void Bench::replace(Scene* scene) {
    Director::getInstance()->replaceScene(scene);
    wait(1.5f);  // in and settled
}

// Times one jump of a held touch from `from` to `to`. Each repeat is a full press, move and
// release with a frame after the press and after the release, so no repeat runs into the next. The
// time is the median, the counts are the largest seen.
MoveFigures Bench::oneMove(Vec2 from, Vec2 to, int repeats) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    MoveFigures figures;
    figures.points = from.distance(to);
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        _host.down(0, from);
        frame();
        // Read after the frame that follows the press, so what the press drew is not put down to
        // the move.
        const Renderer::Stats before = renderer->stats();
        const auto t = Clock::now();
        _host.move({{0, to}});
        renderer->render();
        glFinish();
        ms.push_back(msSince(t));
        figures.stamps = std::max(figures.stamps, renderer->stats().quads - before.quads);
        figures.drawCalls = std::max(figures.drawCalls, renderer->stats().drawCalls - before.drawCalls);
        figures.covered = std::max(figures.covered,
                                   (renderer->stats().coveredPixels - before.coveredPixels) / kScreenPixels);
        _host.up(0, to);
        frame();
    }
    figures.ms = percentile(ms, 0.5);
    return figures;
}

// Measures the layer as the game's frames are measured, through the host with update and swap,
// where layerNow() times the bare drawing. It leaves its scene running and adds a row of its own;
// without the picture it returns 0 before either happens.
double Bench::layerCost() {
    Scene* scene = Scene::create();
    for (int i = 0; i < kLayers; ++i) {
        Sprite* s = fullScreenLayer(layerPicture());
        if (!s) return 0;
        scene->addChild(s);
    }
    Director::getInstance()->replaceScene(scene);
    // Untimed frames for the scene change to go through.
    for (int i = 0; i < 10; ++i) frame();
    const Row& r = measure("reference: 4 blended full-screen layers");
    return percentile(r.ms, 0.5) / kLayers;
}

void printRows(const std::vector<Row>& rows) {
    size_t width = 6;
    for (const Row& r : rows) width = std::max(width, r.name.size());
    // The "changed" column appears when at least one row has a share above 0.
    const bool damage = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.changed > 0; });
    std::printf("%-*s %8s %8s %6s %9s %8s %6s %8s %6s %9s%s  %s\n", int(width), "moment", "median", "p99",
                "draws", "covered", "layer", "ratio", "cold", "ratio", "textures", damage ? "  changed" : "",
                "screen");
    for (const Row& r : rows) {
        const double overdraw = r.covered / kScreenPixels, median = percentile(r.ms, 0.5);
        // How many times its floor a frame costs: a 6 ms median over 2 screens at 2 ms a layer
        // gives 1.5. Without a layer time or coverage the ratio is printed as 0 rather than
        // divided by zero.
        const auto ratioTo = [&](double layer) {
            return layer > 0 && overdraw > 0 ? median / (overdraw * layer) : 0;
        };
        const double layer = percentile(r.layerMs, 0.5), cold = percentile(r.coldLayerMs, 0.5);
        char changed[16] = "";
        if (damage) std::snprintf(changed, sizeof changed, " %7.0f%%", r.changed * 100);
        std::printf("%-*s %6.2fms %6.2fms %6.1f %8.2fx %6.2fms %6.2f %6.2fms %6.2f %7.1fMB%s  %s\n",
                    int(width), r.name.c_str(), median, percentile(r.ms, 0.99), r.drawCalls, overdraw, layer,
                    ratioTo(layer), cold, ratioTo(cold), double(r.textureBytes) / 1048576.0, changed,
                    r.screen.c_str());
    }
}

void printParts(const std::vector<Row>& rows) {
    std::printf(
        "\nthe frames in parts (each timed frame made part by part as the host makes it, each part waited "
        "for on the driver but the draw calls, whose drawing the flush waits for; the median of each part "
        "over the row, over its first half and over its second, and the game's thread's processor time in "
        "it; \"drawn again\" is the same frame drawn and swapped once more straight after it)\n");
    for (const Row& r : rows) {
        if (r.partMs.empty()) continue;
        // With an odd count the second half gets the extra frame: 5 split into 2 and 3. A single
        // frame leaves the first half empty, which prints as 0.
        const size_t half = r.partMs.size() / 2;
        std::printf("  %s: %.2f ms a frame\n", r.name.c_str(), percentile(r.ms, 0.5));
        // Every stored frame must have at least kCount laps, as frameInParts() records them.
        for (size_t k = 0; k < FrameParts::kCount; ++k) {
            std::vector<double> ms, first, second, cpu;
            for (size_t i = 0; i < r.partMs.size(); ++i) {
                ms.push_back(r.partMs[i][k]);
                (i < half ? first : second).push_back(r.partMs[i][k]);
                cpu.push_back(r.partCpuMs[i][k]);
            }
            std::printf("    %-16s %5.2f ms (halves %5.2f, %5.2f ms; thread %4.2f ms)\n",
                        FrameParts::kNames[k], percentile(ms, 0.5), percentile(first, 0.5),
                        percentile(second, 0.5), percentile(cpu, 0.5));
        }
    }
}

void printSlowFrames(const std::vector<Row>& rows) {
    std::printf(
        "\nslow frames (over 1.6 x the row's median): the game's own work in them against all its frames, "
        "and the layer drawn right after them against its median\n");
    for (const Row& r : rows) {
        const double median = percentile(r.ms, 0.5), layer = percentile(r.layerMs, 0.5);
        std::vector<double> game, layers, slow;
        for (size_t i = 0; i < r.ms.size(); ++i) {
            // With a median of 5 ms, frames above 8 ms count as slow.
            if (r.ms[i] <= 1.6 * median) continue;
            slow.push_back(r.ms[i]);
            if (i < r.gameMs.size()) game.push_back(r.gameMs[i]);
            // Relative to the row's own median layer: near 1, the layer drawn next ran at its
            // usual speed; well above 1, the machine was slow for both.
            if (i < r.layerMs.size() && layer > 0) layers.push_back(r.layerMs[i] / layer);
        }
        std::printf(
            "  %-40.40s %3zu of %3zu, %5.2f x the median; game's work %5.2f ms (all frames %5.2f ms); "
            "layer after them %4.2f x\n",
            r.name.c_str(), slow.size(), r.ms.size(), slow.empty() ? 0 : percentile(slow, 0.5) / median,
            percentile(game, 0.5), percentile(r.gameMs, 0.5), percentile(layers, 0.5));
    }
}

void printTimeline(const std::vector<Row>& rows, int slices) {
    std::printf(
        "\neach moment in %d runs of its frames in playing order: median ms, the layer's median, covered "
        "screens and draw calls (means), ratio (the median over the layer times covered)\n",
        slices);
    for (const Row& r : rows) {
        std::printf("  %s\n", r.name.c_str());
        const size_t n = r.ms.size();
        for (int k = 0; k < slices; ++k) {
            // Multiplying before dividing spreads the remainder, so the runs join up without gap
            // or overlap: 100 frames in 3 runs are 0-32, 33-65 and 66-99.
            const size_t from = n * size_t(k) / size_t(slices), to = n * size_t(k + 1) / size_t(slices);
            // With fewer frames than slices some runs are empty and skipped, as is a run that
            // reaches past the end of the coverage or layer lists.
            if (from >= to || to > r.frameCovered.size() || to > r.layerMs.size()) continue;
            const std::vector<double> ms(r.ms.begin() + long(from), r.ms.begin() + long(to));
            const std::vector<double> layers(r.layerMs.begin() + long(from), r.layerMs.begin() + long(to));
            double covered = 0, draws = 0;
            for (size_t i = from; i < to; ++i) {
                covered += r.frameCovered[i];
                draws += r.frameDraws[i];
            }
            // Coverage and draws are averaged while the times take the median, so one slow frame
            // does not colour the run's ratio.
            covered /= double(to - from);
            draws /= double(to - from);
            const double median = percentile(ms, 0.5), layer = percentile(layers, 0.5);
            std::printf(
                "    frames %3zu-%3zu  %5.2f ms  layer %4.2f ms  %4.2f screens  %4.1f draws  ratio %4.2f\n",
                from, to - 1, median, layer, covered, draws,
                layer > 0 && covered > 0 ? median / (layer * covered) : 0);
        }
    }
}

}  // namespace bench

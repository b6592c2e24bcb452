// The monkey's moves. Between two events it lets the game run a few frames, as a child would pause.
#include "platform/desktop/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "platform/desktop/Host.h"
#include "platform/desktop/Interrupt.h"

namespace eng::desktop {

size_t residentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) / 1024;
}

namespace {

struct Target {
    Rect box;  // world
    int weight;
    MenuItem* item = nullptr;
};

// The last visible screen layer in drawing order, the one on top (a picker laid over its room wins).
const Node* topScreen(const Node* node) {
    if (!node->isVisible()) return nullptr;
    const auto* layer = dynamic_cast<const Layer*>(node);
    const Node* top = layer && layer->isScreen() ? node : nullptr;
    for (const Node* child : node->getChildren())
        if (const Node* found = topScreen(child)) top = found;
    return top;
}

// The class of the screen that is showing; while a transition runs (input is off), the transition's.
std::string screenName() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return "(none)";
    if (dynamic_cast<TransitionScene*>(scene)) return scene->className();
    const Node* screen = topScreen(scene);
    return screen ? screen->className() : scene->className();
}

class Monkey {
public:
    explicit Monkey(uint64_t seed) : _random(seed) {}

    MonkeyReport run(const HostOptions& options, const std::function<eng::Application*()>& makeApp,
                     unsigned long events, const std::function<bool(Host&)>& prelude) {
        MonkeyReport report;
        auto host = std::make_unique<Host>(options);
        if (!host->start(makeApp()) || (prelude && !prelude(*host))) {
            report.started = false;
            return report;
        }
        _host = host.get();
        report.residentStartKb = report.residentPeakKb = residentKb();
        const unsigned long warmUp = events / 10;
        for (unsigned long i = 0; i < events && !interruptSignal(); ++i) {
            if (_host->isFinished()) {
                report.frames += _host->frameCount();
                _host = nullptr;
                host.reset();
                host = std::make_unique<Host>(options);
                if (!host->start(makeApp())) {
                    report.started = false;
                    return report;
                }
                _host = host.get();
                ++report.restarts;
            }
            _screen = screenName();
            ++report.eventsPerScreen[_screen];
            oneEvent();
            ++report.events;
            if (i + 1 == warmUp) report.residentWarmKb = residentKb();
            if ((i & 63) == 0) report.residentPeakKb = std::max(report.residentPeakKb, residentKb());
        }
        // Whatever is still held goes up, and the last transitions finish.
        releaseAll();
        _host->step(120);
        report.residentEndKb = residentKb();
        report.residentPeakKb = std::max(report.residentPeakKb, report.residentEndKb);
        if (report.residentWarmKb == 0) report.residentWarmKb = report.residentStartKb;
        report.frames += _host->frameCount();
        return report;
    }

private:
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_random); }

    Size screen() const { return Director::getInstance()->getWinSize(); }

    Vec2 anywhere() {
        const Size s = screen();
        return {real(0, s.width), real(0, s.height)};
    }

    // What the screen offers: enabled menu items count most, then the sprites that are not backdrops.
    void collect(Node* node) {
        if (!node->isVisible()) return;
        const Size s = screen();
        const Rect world = node->getNodeToWorldTransform().apply(
            Rect(0, 0, node->getContentSize().width, node->getContentSize().height));
        const bool onScreen = world.intersectsRect(Rect(0, 0, s.width, s.height)) && world.size.width > 1 &&
                              world.size.height > 1;
        if (onScreen) {
            if (auto* item = dynamic_cast<MenuItem*>(node)) {
                if (item->isEnabled()) _targets.push_back({world, itemWeight(item), item});
            } else if (dynamic_cast<Sprite*>(node) &&
                       world.size.width * world.size.height < 0.4f * s.width * s.height) {
                _targets.push_back({world, 1});
            }
        }
        for (Node* child : node->getChildren()) collect(child);
    }

    // A button counts less the more often it has been pressed on this screen: the way back out of a
    // room loses its pull, and the monkey goes deeper into the game the longer it plays.
    std::string buttonKey(MenuItem* item) const {
        const Vec2 p = item->getParent() ? item->getParent()->convertToWorldSpace(item->getPosition())
                                         : item->getPosition();
        return _screen + "@" + std::to_string(int(p.x) / 32) + "," + std::to_string(int(p.y) / 32);
    }
    int itemWeight(MenuItem* item) const {
        const auto pressed = _pressed.find(buttonKey(item));
        const int times = pressed == _pressed.end() ? 0 : pressed->second;
        return std::max(1, 48 / (8 + times));
    }

    Vec2 aimed() {
        _targets.clear();
        if (Scene* scene = Director::getInstance()->getRunningScene()) collect(scene);
        if (_targets.empty() || between(0, 9) == 0) return anywhere();
        int total = 0;
        for (const Target& t : _targets) total += t.weight;
        int pick = between(0, total - 1);
        for (const Target& t : _targets) {
            if ((pick -= t.weight) < 0) {
                if (t.item) ++_pressed[buttonKey(t.item)];
                const Size s = screen();
                const Vec2 p{t.box.getMinX() + real(0.2f, 0.8f) * t.box.size.width,
                             t.box.origin.y + real(0.2f, 0.8f) * t.box.size.height};
                return {std::clamp(p.x, 0.f, s.width - 1), std::clamp(p.y, 0.f, s.height - 1)};
            }
        }
        return anywhere();
    }

    void pause() { _host->step(between(1, 4)); }

    void drag(Vec2 from, Vec2 to, int frames) {
        _host->down(0, from);
        _down = true;
        for (int f = 1; f <= frames; ++f) {
            _host->step(1);
            // A finger wobbles a little on its way.
            Vec2 p = from.lerp(to, float(f) / float(frames));
            p.x += real(-6, 6);
            p.y += real(-6, 6);
            _host->move({{0, p}});
            _last = p;
        }
        _host->step(1);
        _host->up(0, _last);
        _down = false;
    }

    // A finger held on something and rubbed back and forth over the whole screen, row by row, the way a
    // child scrubs a leg with a shower or a towel: tools that work by being moved over their spot get done.
    void scrub() {
        const Size s = screen();
        _host->down(0, aimed());
        _down = true;
        const int rows = between(6, 24), across = between(8, 30);
        for (int row = 0; row < rows; ++row) {
            const float y = s.height * (float(row) + real(0.2f, 0.8f)) / float(rows);
            for (int i = 0; i <= across; ++i) {
                const float t = float(row % 2 ? across - i : i) / float(across);
                _last = {std::clamp(t * s.width + real(-8, 8), 0.f, s.width - 1), y};
                _host->move({{0, _last}});
                if (i % 6 == 0) _host->step(1);
            }
        }
        _host->up(0, _last);
        _down = false;
    }

    void twoFingers() {
        const Vec2 a = aimed(), b = anywhere();
        _host->down(0, a);
        _host->down(1, b);
        _down = _secondDown = true;
        Vec2 pa = a, pb = b;
        const int frames = between(3, 12);
        const Vec2 da{real(-15, 15), real(-15, 15)}, db{real(-15, 15), real(-15, 15)};
        for (int f = 0; f < frames; ++f) {
            _host->step(1);
            pa = pa + da;
            pb = pb + db;
            _host->move({{0, pa}, {1, pb}});
        }
        _host->step(1);
        // Either finger may lift first.
        if (between(0, 1)) {
            _host->up(1, pb);
            _host->up(0, pa);
        } else {
            _host->up(0, pa);
            _host->up(1, pb);
        }
        _down = _secondDown = false;
    }

    void oneEvent() {
        const int kind = between(0, 99);
        if (kind < 45) {
            _host->tap(aimed());
        } else if (kind < 72) {
            const Vec2 from = aimed();
            const Vec2 to = between(0, 1) ? aimed() : anywhere();
            drag(from, to, between(2, 24));
        } else if (kind < 80) {
            twoFingers();
        } else if (kind < 84) {
            _host->keyBack();
        } else if (kind < 86) {
            _host->background();
            _host->step(between(1, 5));
            _host->foreground();
        } else if (kind < 93) {
            // A quick double tap: a second press before the first one's reaction has finished.
            const Vec2 p = aimed();
            _host->tap(p);
            _host->tap(p);
        } else if (kind < 97) {
            scrub();
        } else {
            _host->step(between(10, 90));  // watch a while
        }
        pause();
    }

    void releaseAll() {
        if (_secondDown) _host->up(1, _last);
        if (_down) _host->up(0, _last);
        _down = _secondDown = false;
    }

    Host* _host = nullptr;
    std::mt19937_64 _random;
    std::vector<Target> _targets;
    std::map<std::string, int> _pressed;  // aimed at, by screen and place
    std::string _screen;                  // showing at the start of the current event
    Vec2 _last;
    bool _down = false, _secondDown = false;
};

}  // namespace

MonkeyReport runMonkey(const HostOptions& options, const std::function<eng::Application*()>& makeApp,
                       unsigned long events, const std::function<bool(Host&)>& prelude) {
    return Monkey(options.seed).run(options, makeApp, events, prelude);
}

std::string describe(const MonkeyReport& r) {
    char line[256];
    std::string text;
    std::snprintf(line, sizeof line,
                  "MONKEY: %lu events over %lu frames (%.1f s of game time), %u restarts\n", r.events,
                  r.frames, double(r.frames) / 60.0, r.restarts);
    text += line;
    for (const auto& [screen, count] : r.eventsPerScreen) {
        std::snprintf(line, sizeof line, "MONKEY:   %-20s %lu events\n", screen.c_str(), count);
        text += line;
    }
    const long growth = long(r.residentEndKb) - long(r.residentWarmKb);
    std::snprintf(line, sizeof line,
                  "MONKEY: resident memory %zu KiB after start-up, %zu KiB after warm-up, %zu KiB at the end "
                  "(growth after warm-up %+ld KiB), peak %zu KiB\n",
                  r.residentStartKb, r.residentWarmKb, r.residentEndKb, growth, r.residentPeakKb);
    text += line;
    return text;
}

}  // namespace eng::desktop

// The monkey's moves. Between two events it lets the game run a few frames, as a child would pause.
#include "platform/desktop/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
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
    float weight;
    std::string key;  // its screen and place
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

struct Showing {
    std::string name;  // the class of the screen; while a transition runs (input is off), the transition's
    bool transition = false;
};

Showing showing() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return {"(none)"};
    if (dynamic_cast<TransitionScene*>(scene)) return {scene->className(), true};
    const Node* screen = topScreen(scene);
    return {screen ? screen->className() : scene->className()};
}

// What the monkey has learnt of one thing it can press (a place on a screen, or a screen's back key):
// how often it pressed it, and to which screens that led.
struct Way {
    unsigned long presses = 0;
    std::map<std::string, unsigned long> ledTo;
};

class Monkey {
public:
    Monkey(uint64_t seed, const std::vector<MonkeyMove>& moves) : _random(seed), _moves(moves) {}

    MonkeyReport run(const HostOptions& options, const std::function<eng::Application*()>& makeApp,
                     unsigned long events, const std::function<bool(Host&)>& prelude) {
        MonkeyReport report;
        _visits = &report.eventsPerScreen;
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
            look();
            ++report.eventsPerScreen[_showing];
            ++_events;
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
        _visits = nullptr;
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

    // Which screen shows now. When a new one has settled, what was pressed in the last few events
    // before the last one was left (transitions in between) learns where it leads: a screen often
    // changes a moment after the press, at the end of a little animation. The monkey finds the game's
    // ways by trying them; nothing tells it which screen a button opens.
    void look() {
        const Showing now = showing();
        _showing = now.name;
        if (now.transition) {
            if (!_leaving) _leftBy = _recent;
            _leaving = true;
        } else if (now.name != _screen) {
            std::vector<std::string> keys;
            for (const auto& event : _leaving ? _leftBy : _recent)
                keys.insert(keys.end(), event.begin(), event.end());
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            for (const std::string& key : keys) ++_ways[key].ledTo[now.name];
            if (!_depth.count(now.name)) _depth[now.name] = _screen.empty() ? 0 : depthOf(_screen) + 1;
            _screen = now.name;
            _stay = 0;
            _triedThisStay.clear();
            _leaving = false;
            _recent.clear();
        } else {
            _leaving = false;
        }
        ++_stay;
        _recent.emplace_back();
        if (_recent.size() > kBlamed) _recent.pop_front();
    }

    int depthOf(const std::string& screenName) const {
        const auto found = _depth.find(screenName);
        return found == _depth.end() ? 0 : found->second;
    }

    // The share of the events spent on a screen so far, against an even share of the screens found.
    float pull(const std::string& screenName) const {
        if (!_visits || _events == 0 || _depth.empty()) return 1;
        const auto found = _visits->find(screenName);
        const float share = found == _visits->end() ? 0 : float(found->second) / float(_events);
        const float even = 1.0f / float(_depth.size());
        return std::clamp(even / std::max(share, 0.001f), 0.25f, 8.0f);
    }

    // How much a thing the monkey can press draws it: what it has not tried on this visit draws it
    // most, and less each time it is tried and nothing happens (on the next visit it draws again: a
    // room may need a button pressed a few times before it moves on). A way to a screen seen little
    // draws it strongly, one to a screen seen much draws it less; a way back (to a screen found
    // earlier in the game) draws it hardly at all at first and more the longer it has stayed on
    // this screen, so that it goes deeper and still comes back out.
    float weight(const std::string& key, float curiosity) const {
        const auto found = _ways.find(key);
        if (found == _ways.end()) return curiosity;
        const Way& way = found->second;
        float w = 0;
        bool leads = false;
        for (const auto& [to, times] : way.ledTo) {
            const float often = std::min(1.0f, float(times) / float(std::max(1ul, way.presses)));
            // Less than once in four presses is chance: something else changed the screen then (a
            // change is put down to every press of the last few events).
            if (often < 0.25f) continue;
            leads = true;
            float draw = 6.0f * often * pull(to);
            if (depthOf(to) <= depthOf(_screen)) {
                const float bored = std::min(1.0f, float(_stay) / 400.0f);
                draw *= 0.02f + bored * bored;
            } else {
                draw /= pull(_screen);  // on from a screen seen little the monkey goes less readily
            }
            w += draw;
        }
        if (leads) return w;
        const auto tried = _triedThisStay.find(key);
        const float times = tried == _triedThisStay.end() ? 0.0f : float(tried->second);
        return std::max(1.0f, curiosity * 8.0f / (8.0f + times));
    }

    std::string placeKey(Vec2 p) const {
        return _showing + "@" + std::to_string(int(p.x) / 32) + "," + std::to_string(int(p.y) / 32);
    }
    std::string backKey() const { return _showing + "@back"; }

    void pressed(const std::string& key) {
        ++_ways[key].presses;
        ++_triedThisStay[key];
        _recent.back().push_back(key);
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
            const std::string key = placeKey({world.getMidX(), world.getMidY()});
            if (auto* item = dynamic_cast<MenuItem*>(node)) {
                if (item->isEnabled()) _targets.push_back({world, weight(key, 6), key});
            } else if (dynamic_cast<Sprite*>(node) &&
                       world.size.width * world.size.height < 0.4f * s.width * s.height) {
                _targets.push_back({world, weight(key, 1), key});
            }
        }
        for (Node* child : node->getChildren()) collect(child);
    }

    Vec2 aimed() {
        _targets.clear();
        if (Scene* scene = Director::getInstance()->getRunningScene()) collect(scene);
        if (_targets.empty() || between(0, 9) == 0) return anywhere();
        float total = 0;
        for (const Target& t : _targets) total += t.weight;
        float pick = real(0, total);
        for (const Target& t : _targets) {
            if ((pick -= t.weight) < 0) {
                pressed(t.key);
                const Size s = screen();
                const Vec2 p{t.box.getMinX() + real(0.2f, 0.8f) * t.box.size.width,
                             t.box.origin.y + real(0.2f, 0.8f) * t.box.size.height};
                return {std::clamp(p.x, 0.f, s.width - 1), std::clamp(p.y, 0.f, s.height - 1)};
            }
        }
        return anywhere();
    }

    void pause() { _host->step(between(1, 4)); }

    // A finger put down and moved through a few places, a few frames to each.
    void stroke(const std::vector<Vec2>& places) {
        _host->down(0, places.front());
        _down = true;
        _last = places.front();
        for (size_t leg = 1; leg < places.size(); ++leg) {
            const Vec2 from = _last, to = places[leg];
            const int frames = between(2, 12);
            for (int f = 1; f <= frames; ++f) {
                _host->step(1);
                // A finger wobbles a little on its way.
                Vec2 p = from.lerp(to, float(f) / float(frames));
                p.x += real(-6, 6);
                p.y += real(-6, 6);
                _host->move({{0, p}});
                _last = p;
            }
        }
        _host->step(1);
        _host->up(0, _last);
        _down = false;
    }

    // A finger held on something and rubbed back and forth over the whole screen, row by row, the way a
    // child scrubs a leg with a shower or a towel: tools that work by being moved over their spot get done.
    void scrub(Vec2 start) {
        const Size s = screen();
        _host->down(0, start);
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

    // The boxes of the visible sprites of a picture, on screen.
    void findPictures(Node* node, const std::string& picture, std::vector<Rect>& found) const {
        if (!node->isVisible()) return;
        if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
            const std::string name = sprite->getPictureName();
            if (name == picture || (name.size() > picture.size() && name.ends_with(picture) &&
                                    name[name.size() - picture.size() - 1] == '/')) {
                const Size s = screen();
                const Rect world = node->getNodeToWorldTransform().apply(
                    Rect(0, 0, node->getContentSize().width, node->getContentSize().height));
                if (world.intersectsRect(Rect(0, 0, s.width, s.height))) found.push_back(world);
            }
        }
        for (Node* child : node->getChildren()) findPictures(child, picture, found);
    }
    std::vector<Rect> pictures(const std::string& picture) const {
        std::vector<Rect> found;
        if (Scene* scene = Director::getInstance()->getRunningScene()) findPictures(scene, picture, found);
        return found;
    }

    // Close to the middle of a box (where a game puts the small spot a tool must meet), on screen.
    Vec2 middleOf(const Rect& box) {
        const Size s = screen();
        const Vec2 p{box.getMidX() + real(-0.05f, 0.05f) * box.size.width,
                     box.getMidY() + real(-0.05f, 0.05f) * box.size.height};
        return {std::clamp(p.x, 0.f, s.width - 1), std::clamp(p.y, 0.f, s.height - 1)};
    }

    // One of the game's gestures for this screen, picked at random among those whose pictures show;
    // false when none does.
    bool gameMove() {
        struct Ready {
            const MonkeyMove* move;
            std::vector<Rect> from;
        };
        std::vector<Ready> ready;
        for (const MonkeyMove& move : _moves) {
            if (move.screen != _showing) continue;
            std::vector<Rect> from = pictures(move.from);
            if (!from.empty() && (move.kind != MonkeyMove::Kind::Drag || !pictures(move.through).empty()))
                ready.push_back({&move, std::move(from)});
        }
        if (ready.empty()) return false;
        const Ready& pick = ready[size_t(between(0, int(ready.size()) - 1))];
        const Vec2 start = middleOf(pick.from[size_t(between(0, int(pick.from.size()) - 1))]);
        pressed(placeKey(start));
        switch (pick.move->kind) {
            case MonkeyMove::Kind::Tap:
                _host->tap(start);
                break;
            case MonkeyMove::Kind::Scrub:
                scrub(start);
                break;
            case MonkeyMove::Kind::Drag: {
                std::vector<Rect> through = pictures(pick.move->through);
                std::shuffle(through.begin(), through.end(), _random);
                std::vector<Vec2> places{start};
                for (const Rect& box : through) places.push_back(middleOf(box));
                stroke(places);
                break;
            }
        }
        return true;
    }

    // The back key as often as a way it has learnt it to be draws the monkey (and as often as ever where
    // it has led nowhere yet).
    bool backKeyNow() {
        const auto found = _ways.find(backKey());
        if (found == _ways.end() || found->second.ledTo.empty()) return true;
        return real(0, 6) < weight(backKey(), 6);
    }

    void oneEvent() {
        const int kind = between(0, 99);
        if (between(0, 2) == 0 && gameMove()) {
            // made one of the game's gestures
        } else if (kind < 45) {
            _host->tap(aimed());
        } else if (kind < 72) {
            std::vector<Vec2> places{aimed()};
            for (int n = between(1, 3); n > 0; --n) places.push_back(between(0, 3) ? aimed() : anywhere());
            stroke(places);
        } else if (kind < 80) {
            twoFingers();
        } else if (kind < 84) {
            if (backKeyNow()) {
                pressed(backKey());
                _host->keyBack();
            } else {
                _host->tap(aimed());
            }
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
            scrub(aimed());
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
    const std::vector<MonkeyMove>& _moves;
    std::vector<Target> _targets;
    std::map<std::string, Way> _ways;   // by screen and place, or screen and "back"
    std::map<std::string, int> _depth;  // screen -> ways from the first screen when first found
    const std::map<std::string, unsigned long>* _visits = nullptr;  // events per screen so far
    unsigned long _events = 0;
    std::string _showing;                          // showing at the start of the current event
    std::string _screen;                           // the last screen that settled (never a transition)
    unsigned long _stay = 0;                       // events since it settled
    std::map<std::string, int> _triedThisStay;     // presses since it settled, by screen and place
    static constexpr size_t kBlamed = 3;           // events whose presses a change of screen is put down to
    std::deque<std::vector<std::string>> _recent;  // pressed in the last events, the current one last
    std::deque<std::vector<std::string>> _leftBy;  // the same when the running transition started
    bool _leaving = false;
    Vec2 _last;
    bool _down = false, _secondDown = false;
};

}  // namespace

MonkeyReport runMonkey(const HostOptions& options, const std::function<eng::Application*()>& makeApp,
                       unsigned long events, const std::function<bool(Host&)>& prelude,
                       const std::vector<MonkeyMove>& moves) {
    return Monkey(options.seed, moves).run(options, makeApp, events, prelude);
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

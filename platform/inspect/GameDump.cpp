/*
 * Builds a JSON snapshot of the running game by asking the engine's singletons for their current
 * values at the moment of the call. dumpGame assembles the object section by section and turns it
 * into text, while nodeJson walks the scene tree recursively. Values held in variants pass through
 * inspectJson or storeJson. Those two, nodeJson and dumpGame send floating-point values through
 * rounded, so tiny differences do not show up between dumps.
 */
#include "platform/inspect/GameDump.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Inspector.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Label.h"

namespace eng::inspect {

namespace {

using nlohmann::json;

// Three decimals keep dumps readable and stable from run to run.
double rounded(double v) {
    // NaN and infinity skip the rounding; nlohmann writes both as null, since JSON has no number
    // for them.
    if (!std::isfinite(v)) return v;
    // 1.23456 becomes 1234.56, then 1235, then 1.235. A tiny negative such as -0.0004 rounds to
    // negative zero, which the next line turns into plain zero.
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

// Describes one node and, by calling itself, everything below it, so the recursion is as deep as
// the scene tree. The node must not be null. Invisible nodes are written too, with "visible"
// telling them apart.
json nodeJson(const Node* node) {
    json j;
    j["class"] = node->className();
    j["tag"] = node->getTag();
    // Stays null for a node that is neither a sprite nor a particle system, and for a sprite whose
    // picture name is empty. The key itself is present on every node.
    json picture = nullptr;
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        const std::string name = sprite->getPictureName();
        if (!name.empty()) picture = name;
    } else if (const auto* particles = dynamic_cast<const ParticleSystemQuad*>(node)) {
        picture = particles->getPlistFile();
    }
    j["picture"] = picture;
    // Unlike "picture", the keys "text", "enabled" and "selected" exist only on nodes of the
    // matching type, so a reader must test for them.
    if (const auto* label = dynamic_cast<const Label*>(node)) j["text"] = label->getString();
    if (const auto* item = dynamic_cast<const MenuItem*>(node)) {
        j["enabled"] = item->isEnabled();
        j["selected"] = item->isSelected();
    }
    // Position and box go through this transform and are in world coordinates, whereas scale,
    // rotation and z below are the node's own values, without its parents' share.
    const AffineTransform world = node->getNodeToWorldTransform();
    const Vec2 anchor = world.apply(node->getAnchorPointInPoints());
    j["x"] = rounded(anchor.x);
    j["y"] = rounded(anchor.y);
    const Size size = node->getContentSize();
    // The rectangle starts at the node's local origin, so "box" covers the content area while "x"
    // and "y" give the anchor point, which need not be a corner of it.
    const Rect box = world.apply(Rect(0, 0, size.width, size.height));
    j["box"] = {rounded(box.origin.x), rounded(box.origin.y), rounded(box.size.width),
                rounded(box.size.height)};
    j["scaleX"] = rounded(node->getScaleX());
    j["scaleY"] = rounded(node->getScaleY());
    j["rotation"] = rounded(node->getRotation());
    j["opacity"] = node->getOpacity();
    j["visible"] = node->isVisible();
    j["z"] = node->getLocalZOrder();
    j["actions"] = node->getNumberOfRunningActions();
    // Created as an array explicitly, so a leaf node writes [] and not null.
    json children = json::array();
    for (const Node* child : node->getChildren()) children.push_back(nodeJson(child));
    j["children"] = std::move(children);
    return j;
}

// Turns whichever alternative the variant holds into JSON. The branches are chosen at compile
// time, so a new alternative needs either a branch here or a conversion that nlohmann knows.
json inspectJson(const InspectValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                // Widened before rounding, so a float 0.1 is written as 0.1 and not with the extra
                // digits its double form carries.
                return rounded(double(v));
            } else {
                return v;
            }
        },
        value);
}

// The store's counterpart of inspectJson, for a different variant type; floating-point values are
// rounded in the same way and the rest convert directly.
json storeJson(const KeyValueStore::Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return rounded(double(v));
            } else {
                return v;
            }
        },
        value);
}

}  // namespace

std::string dumpGame(unsigned frame, double gameTime) {
    Director* director = Director::getInstance();
    json dump;
    const Scene* scene = director->getRunningScene();
    // Both arms are spelled as json because the conditional operator needs one common type; with
    // no running scene the key stays, holding null.
    dump["scene"] = scene ? nodeJson(scene) : json(nullptr);
    dump["scene_class"] = scene ? json(scene->className()) : json(nullptr);
    // The screen layer: the scene's first child.
    dump["screen_class"] = scene && !scene->getChildren().empty()
                               ? json(scene->getChildren().front()->className())
                               : json(nullptr);
    dump["next_scene"] = director->getNextScene() != nullptr;

    json state = json::object();
    // Each getter runs here, so the values are those of this moment and not of when the getter was
    // registered.
    for (const auto& [name, getter] : Inspector::getInstance().state()) state[name] = inspectJson(getter());
    dump["state"] = std::move(state);

    json store = json::object();
    for (const auto& [key, value] : KeyValueStore::getInstance().entries()) store[key] = storeJson(value);
    dump["store"] = std::move(store);

    // Held as a copy, so all the audio fields below come from one reading of the engine.
    const AudioEngine::State audio = AudioEngine::getInstance().state();
    json effects = json::array();
    for (const auto& e : audio.effects)
        effects.push_back({{"id", e.id}, {"file", e.file}, {"loop", e.loop}, {"paused", e.paused}});
    // nlohmann reads a braced list as an object only if each element is a pair starting with a
    // string; any other element would turn the whole list into an array.
    dump["audio"] = {
        {"music",
         {{"file", audio.musicFile},
          {"looping", audio.musicLooping},
          {"playing", audio.musicPlaying},
          {"paused", audio.musicPaused},
          {"volume", rounded(audio.musicVolume)}}},
        {"effectsVolume", rounded(audio.effectsVolume)},
        {"effects", std::move(effects)},
        {"started", audio.started},
    };

    json journal = json::array();
    for (const auto& entry : Inspector::getInstance().journalEntries())
        journal.push_back({{"operation", entry.operation}, {"args", entry.arguments}});
    dump["journal"] = std::move(journal);

    const Size win = director->getWinSize();
    dump["window"] = {rounded(win.width), rounded(win.height)};
    dump["frame"] = frame;
    dump["time"] = rounded(gameTime);
    // Indented by one space per level. nlohmann's default object sorts its keys, so the order of
    // the assignments above does not affect the text.
    return dump.dump(1);
}

}  // namespace eng::inspect

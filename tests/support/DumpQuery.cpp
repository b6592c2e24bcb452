/*
 * Searches a parsed dump by walking its scene tree depth first, each parent before its children.
 * The lookups for a single node share findNode and return pointers or references into the caller's
 * JSON, so that dump has to outlive the result; nodesWithPicture returns copies instead. Fields
 * are mostly read with the const operator[], which neither checks nor inserts a missing key, so
 * nodes have to carry "children" and the field asked for.
 */
#include "tests/support/DumpQuery.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace test_support {

namespace {

// A string field of a dump node equal to `text` (false when it is null or not a string).
bool fieldIs(const json& node, const char* field, std::string_view text) {
    const json& value = node[field];
    return value.is_string() && value.get_ref<const std::string&>() == text;
}

// The size check has to come first: with a tail longer than the text the subtraction would wrap
// around and compare would throw. An empty tail matches any text.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const json* findNode(const json& node, const std::function<bool(const json&)>& match) {
    if (match(node)) return &node;
    for (const json& child : node["children"])
        if (const json* found = findNode(child, match)) return found;
    return nullptr;
}

const json& nodeWithPicture(const json& dump, std::string_view picture) {
    const json* node = findNode(dump["scene"], [&](const json& n) { return fieldIs(n, "picture", picture); });
    if (!node) throw std::runtime_error("no node shows " + std::string(picture));
    return *node;
}

std::vector<json> nodesWithPicture(const json& dump, std::string_view picture) {
    std::vector<json> found;
    // A named std::function rather than auto, because the lambda calls itself.
    const std::function<void(const json&)> walk = [&](const json& node) {
        if (fieldIs(node, "picture", picture)) found.push_back(node);
        for (const json& child : node["children"]) walk(child);
    };
    walk(dump["scene"]);
    return found;
}

const json& nodeOfClass(const json& dump, std::string_view className) {
    const json* node = findNode(dump["scene"], [&](const json& n) { return fieldIs(n, "class", className); });
    if (!node) throw std::runtime_error("no node of class " + std::string(className));
    return *node;
}

const json* nodeWithTag(const json& dump, int tag) {
    return findNode(dump["scene"], [&](const json& n) { return n["tag"] == tag; });
}

int countPictures(const json& node, const std::string& suffix) {
    // The condition counts as 0 or 1 for this node, and contains lets nodes without a "picture"
    // key through as 0.
    int n = node.contains("picture") && node["picture"].is_string() &&
            endsWith(node["picture"].get<std::string>(), suffix);
    for (const json& child : node["children"]) n += countPictures(child, suffix);
    return n;
}

eng::Rect box(const json& node) {
    const json& b = node["box"];
    return eng::Rect(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
}

int countStarted(const json& dump, const std::string& effect) {
    int n = 0;
    for (const json& file : dump["audio"]["started"]) n += file == effect;
    return n;
}

int countJournal(const json& dump, const std::string& operation) {
    int n = 0;
    for (const json& entry : dump["journal"]) n += entry["operation"] == operation;
    return n;
}

}  // namespace test_support

// Finding things in the runner's dump: nodes of the running scene by picture, class or tag, their
// boxes, and counts of started sounds and bridge calls.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace test_support {

using nlohmann::json;

/// The first node under `node` (itself included, depth first) that satisfies `match`; null if none.
const json* findNode(const json& node, const std::function<bool(const json&)>& match);

/// The first node of the dump's scene showing this picture; throws if none does.
const json& nodeWithPicture(const json& dump, std::string_view picture);
/// Every node of the dump's scene showing this picture, in drawing order.
std::vector<json> nodesWithPicture(const json& dump, std::string_view picture);
/// The first node of the dump's scene of this class; throws if there is none.
const json& nodeOfClass(const json& dump, std::string_view className);
/// The first node of the dump's scene with this tag; null if none has it.
const json* nodeWithTag(const json& dump, int tag);

/// Nodes under `node` showing a picture or particle description whose name ends in `suffix`.
int countPictures(const json& node, const std::string& suffix);

/// A node's box on screen (x, y, width, height in design points).
eng::Rect box(const json& node);

/// How often the effect was started since the game began.
int countStarted(const json& dump, const std::string& effect);
/// How many bridge journal entries carry this operation.
int countJournal(const json& dump, const std::string& operation);

}  // namespace test_support

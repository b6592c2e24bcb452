// Records one bridge or analytics call in the runner's journal, by operation name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Inspector.h"

namespace game::bridge {

inline void journal(const char* operation, std::vector<std::string> arguments = {}) {
    eng::Inspector::getInstance().journal(operation, std::move(arguments));
}

inline const char* boolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace game::bridge

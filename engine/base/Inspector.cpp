/*
 * Keeps getters and journal entries in the order they were first added, in one instance shared by
 * the whole process.
 */
#include "engine/base/Inspector.h"

#include <utility>

namespace eng {

Inspector& Inspector::getInstance() {
    static Inspector inspector;
    return inspector;
}

void Inspector::registerState(const std::string& name, std::function<InspectValue()> getter) {
    // Registering a name again replaces its getter in place, so names stay unique.
    for (auto& entry : _state) {
        if (entry.first == name) {
            entry.second = std::move(getter);
            return;
        }
    }
    _state.emplace_back(name, std::move(getter));
}

void Inspector::journal(const std::string& operation, std::vector<std::string> arguments) {
    _journal.push_back({operation, std::move(arguments)});
}

}  // namespace eng

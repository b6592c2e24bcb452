// What the headless runner's dump shows beside the scene tree: the game's globals by name ("state")
// and the calls the game made to the platform bridge ("journal"). Registration is cheap and the
// game's code never depends on anyone reading it.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

using InspectValue =
    std::variant<std::nullptr_t, bool, int, float, double, std::string, std::vector<std::string>, std::vector<int>>;

class Inspector {
public:
    static Inspector& getInstance();

    /// Shows a global under `name` in the dump's "state"; the getter is called at dump time.
    void registerState(const std::string& name, std::function<InspectValue()> getter);
    template <class T>
    void watch(const std::string& name, const T* variable) {
        registerState(name, [variable] { return InspectValue(*variable); });
    }
    const std::vector<std::pair<std::string, std::function<InspectValue()>>>& state() const { return _state; }

    /// Records one bridge call, by operation name with its arguments as text.
    void journal(const std::string& operation, std::vector<std::string> arguments = {});
    struct JournalEntry {
        std::string operation;
        std::vector<std::string> arguments;
    };
    const std::vector<JournalEntry>& journalEntries() const { return _journal; }
    void clearJournal() { _journal.clear(); }

private:
    std::vector<std::pair<std::string, std::function<InspectValue()>>> _state;
    std::vector<JournalEntry> _journal;
};

}  // namespace eng

// Whole-game playthroughs: the real `korvalin` runs a script of steps (steps/*.txt) headless with a
// seed that picks the injured toe; the dumps it writes at the key moments are checked room by room.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace playthrough {

using nlohmann::json;

struct Case {
    int patient;
    int toe;
    unsigned seed;     // a seed whose random draws give this toe
    bool secondVisit;  // toes 3 to 5 come only after the first visit (which always gets 1 or 2)
};

// A finished run: its working directory, with the dumps under out/ and the game's data under data/.
struct PlayedRun {
    std::filesystem::path dir;

    json dump(const std::string& name) const {
        std::ifstream in(dir / "out" / (name + ".json"));
        if (!in)
            throw std::runtime_error("no dump " + name + ".json (see " + (dir / "log.txt").string() + ")");
        return json::parse(in);
    }
};

// Every node whose picture is `picture`, in drawing order.
inline void find(const json& node, const std::string& picture, std::vector<json>* out) {
    if (node.value("picture", json()) == picture) out->push_back(node);
    if (node.contains("children"))
        for (const json& child : node["children"]) find(child, picture, out);
}

inline std::vector<json> all(const json& dump, const std::string& picture) {
    std::vector<json> found;
    find(dump["scene"], picture, &found);
    return found;
}

inline json one(const json& dump, const std::string& picture) {
    std::vector<json> found = all(dump, picture);
    if (found.empty()) throw std::runtime_error("no " + picture + " on the screen");
    return found.front();
}

inline float centreX(const json& node) {
    return node["box"][0].get<float>() + node["box"][2].get<float>() / 2;
}
inline float centreY(const json& node) {
    return node["box"][1].get<float>() + node["box"][3].get<float>() / 2;
}

inline int journalCount(const json& dump, const std::string& operation) {
    int n = 0;
    for (const json& entry : dump["journal"]) n += entry["operation"] == operation;
    return n;
}

// The board's twelve rows, in order, by the flag each one ticks.
inline const char* const kFlags[] = {"var_CB_injection",  "var_CB_spray",      "var_CB_drayer",
                                     "var_CB_germspinch", "var_CB_pusremover", "var_CB_cutton",
                                     "var_CB_ice",        "var_CB_cream",      "var_CB_fingerspray",
                                     "var_CB_bandage",    "var_CB_plaster",    "var_CB_xray"};

// Each stage's checks; a failed check names the dump it read.
void checkFrontScreens(const Case& c, const PlayedRun& run);
void checkTreatmentRoom(const Case& c, const PlayedRun& run);
void checkSecondRoom(const Case& c, const PlayedRun& run);
void checkStudioAndHome(const Case& c, const PlayedRun& run);

}  // namespace playthrough

// Whole-game playthroughs: the real `korvalin` runs a script of steps (steps/*.txt) headless with a
// seed that picks the injured toe; the dumps it writes at the key moments are checked room by room.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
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

// The board's twelve rows in its own order: the flag each one ticks, the flag's value once the job is
// done, and where the row's tick sits.
struct BoardRow {
    const char* flag;
    int done;
    float x, y;
};
inline constexpr BoardRow kBoardRows[] = {
    {"var_CB_injection", 1, 151, 647},   {"var_CB_spray", 1, 151, 589},
    {"var_CB_drayer", 1, 151, 531},      {"var_CB_germspinch", 1, 151, 476},
    {"var_CB_pusremover", 1, 151, 422},  {"var_CB_cutton", 1, 151, 364},
    {"var_CB_ice", 1, 453, 647},         {"var_CB_cream", 2, 453, 589},
    {"var_CB_fingerspray", 2, 453, 531}, {"var_CB_bandage", 1, 453, 476},
    {"var_CB_plaster", 1, 453, 422},     {"var_CB_xray", 1, 453, 364}};

// The board open full size: exactly the jobs named in `done` are booked with their done value (the
// others not at all), each shows its tick and no other row does, and the bar has grown a twelfth for
// each.
void expectBoard(const json& board, const std::set<std::string>& done);

// Each stage's checks; a failed check names the dump it read.
void checkFrontScreens(const Case& c, const PlayedRun& run);
void checkTreatmentRoom(const Case& c, const PlayedRun& run);
void checkSecondRoom(const Case& c, const PlayedRun& run);
void checkStudioAndHome(const Case& c, const PlayedRun& run);

}  // namespace playthrough

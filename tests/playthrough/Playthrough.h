// Whole-game playthroughs: the real `korvalin` runs a script of steps (steps/*.txt) headless with a
// seed that picks the injured toe; the dumps it writes at the key moments are checked room by room.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/DumpQuery.h"

namespace playthrough {

using nlohmann::json;

struct Case {
    int patient;
    int toe;
    unsigned seed;     // a seed whose random draws give this toe
    bool secondVisit;  // toes 3 to 5 come only after the first visit (which always gets 1 or 2)
};

inline void PrintTo(const Case& c, std::ostream* out) {
    *out << "patient " << c.patient << ", toe " << c.toe << ", seed " << c.seed
         << (c.secondVisit ? ", second visit" : ", first visit");
}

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

// The dump's nodes by picture, their boxes and the bridge's journal, read as every game suite reads them.
using test_support::box;
using test_support::countJournal;
using test_support::nodesWithPicture;
using test_support::nodeWithPicture;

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

using Rgb = std::array<int, 3>;

// A screenshot of the run (out/NAME.png), read at design points of the 768 x 1024 frame.
class Shot {
public:
    Shot(const PlayedRun& run, const std::string& name) : Shot(run.dir / "out" / (name + ".png")) {}
    explicit Shot(const std::filesystem::path& file) : _name(file.filename().string()) {
        if (!_image.initWithImageFile(file.string())) throw std::runtime_error("no picture " + file.string());
    }

    Rgb at(float x, float y) const {
        const float s = float(_image.getWidth()) / 768.f;
        const eng::Color4B c = _image.pixelAt(int(x * s), _image.getHeight() - 1 - int(y * s));
        return {c.r, c.g, c.b};
    }
    // Pixels close to `colour`, inside and outside a box (x, y, width, height in design points).
    std::pair<int, int> countNear(const Rgb& colour, const json& box, int tolerance) const {
        const float s = float(_image.getWidth()) / 768.f;
        const float x0 = box[0], y0 = box[1], x1 = x0 + box[2].get<float>(), y1 = y0 + box[3].get<float>();
        std::pair<int, int> inOut{0, 0};
        for (int py = 0; py < _image.getHeight(); ++py) {
            for (int px = 0; px < _image.getWidth(); ++px) {
                const eng::Color4B c = _image.pixelAt(px, py);
                if (!near({c.r, c.g, c.b}, colour, tolerance)) continue;
                const float x = (float(px) + 0.5f) / s, y = (float(_image.getHeight() - 1 - py) + 0.5f) / s;
                (x >= x0 && x <= x1 && y >= y0 && y <= y1 ? inOut.first : inOut.second) += 1;
            }
        }
        return inOut;
    }
    static bool near(const Rgb& a, const Rgb& b, int tolerance) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }
    const std::string& name() const { return _name; }

private:
    eng::Image _image;
    std::string _name;
};

inline ::testing::AssertionResult looksLike(const Shot& shot, float x, float y, const Rgb& colour,
                                            int tolerance = 8) {
    const Rgb seen = shot.at(x, y);
    if (Shot::near(seen, colour, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << shot.name() << " at (" << x << ", " << y << ") shows (" << seen[0] << ", " << seen[1] << ", "
           << seen[2] << "), not (" << colour[0] << ", " << colour[1] << ", " << colour[2] << ")";
}

// Depth first over the scene; `shown` is false below any hidden node.
inline void walk(const json& node, bool shown,
                 const std::function<void(const json&, const json*, bool)>& visit,
                 const json* parent = nullptr) {
    shown = shown && node.value("visible", true);
    visit(node, parent, shown);
    for (const json& child : node["children"]) walk(child, shown, visit, &node);
}

// Each stage's checks; a failed check names the dump it read.
void checkFrontScreens(const Case& c, const PlayedRun& run);
void checkTreatmentRoom(const Case& c, const PlayedRun& run);
void checkSecondRoom(const Case& c, const PlayedRun& run);
void checkStudioAndHome(const Case& c, const PlayedRun& run);

}  // namespace playthrough

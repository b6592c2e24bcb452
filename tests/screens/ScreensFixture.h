// The whole game in the headless host, driven by runner scripts and read back through the dump.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/app/GameState.h"
#include "tests/support/DumpQuery.h"
#include "tests/support/GameHost.h"

namespace screens_test {

using namespace test_support;

class ScreensTest : public GameTest {
public:
    void SetUp() override {
        // Tests may share one process: nothing of an earlier game may show in this one.
        eng::Inspector::getInstance().clearJournal();
        eng::AudioEngine::destroyInstance();
        sound_On_Off = 1;
        isshowFullAdAtLevelScreenFromService = false;
        GameTest::SetUp();
    }
    void TearDown() override {
        if (!_path.empty()) setenv("PATH", _path.c_str(), 1);
    }

    /// Puts a stand-in xdg-open first on the PATH for this test: it writes each URL it is given, one
    /// a line, into the file whose text browserNotes() returns, and opens nothing.
    void fakeBrowser() {
        const std::filesystem::path bin = std::filesystem::path(host.options().dataDir) / "bin";
        _notes = bin / "opened.txt";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "xdg-open")
            << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << _notes.string() << "'\n";
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        _path = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":" + _path).c_str(), 1);
    }
    std::string browserNotes() const {
        std::ifstream note(_notes);
        return std::string((std::istreambuf_iterator<char>(note)), std::istreambuf_iterator<char>());
    }

    static std::string tapAt(eng::Vec2 p) {
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    static std::string tapAt(const eng::Rect& r) { return tapAt(eng::Vec2(r.getMidX(), r.getMidY())); }

    // The grown-ups' gate as a grown-up reads it from the screen: its question, the number that
    // answers it, and the number buttons with the number each shows.
    static const json* gate(const json& d) {
        return findNode(d["scene"], [](const json& n) { return n["class"] == "ParentalGate"; });
    }
    static int answerOf(const std::string& question) {
        static const std::vector<std::string> words = {"zero", "one", "two",   "three", "four",
                                                       "five", "six", "seven", "eight", "nine"};
        std::istringstream in(question);
        std::string tap, a, times, b;
        in >> tap >> a >> times >> b;
        const auto number = [&](const std::string& w) {
            for (size_t i = 0; i < words.size(); ++i)
                if (words[i] == w) return int(i);
            throw std::runtime_error("not a number word: " + w);
        };
        if (tap != "Tap" || times != "times") throw std::runtime_error("not a sum: " + question);
        return number(a) * number(b);
    }
    static std::string questionOf(const json& gate) {
        const json* q = findNode(gate, [](const json& n) {
            return n["class"] == "Label" && n["text"].get<std::string>().rfind("Tap ", 0) == 0;
        });
        if (!q) throw std::runtime_error("the gate shows no question");
        return q->at("text");
    }
    /// The gate's number buttons: the number each shows and its box.
    static std::vector<std::pair<int, eng::Rect>> numberButtons(const json& gate) {
        std::vector<std::pair<int, eng::Rect>> buttons;
        std::vector<const json*> stack = {&gate};
        while (!stack.empty()) {
            const json* n = stack.back();
            stack.pop_back();
            for (const json& c : (*n)["children"]) {
                // A number button is a menu item with the number written on it.
                if ((*n)["class"] == "MenuItemImage" && c["class"] == "Label")
                    buttons.emplace_back(std::stoi(c["text"].get<std::string>()), box(*n));
                stack.push_back(&c);
            }
        }
        return buttons;
    }
    /// A tap on the button that answers the gate's question (or, with `right` false, on another).
    static std::string tapAnswer(const json& gate, bool right = true) {
        const int answer = answerOf(questionOf(gate));
        for (const auto& [number, where] : numberButtons(gate))
            if ((number == answer) == right) return tapAt(where);
        throw std::runtime_error("no such number button");
    }

private:
    std::filesystem::path _notes;
    std::string _path;
};

}  // namespace screens_test

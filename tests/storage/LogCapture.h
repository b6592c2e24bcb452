// Collects the log lines written while it lives (and keeps them off standard error). Shared by the
// engine's storage, audio, text, particle and open-URL tests.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        eng::setLogQuiet(true);
        eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        eng::setLogSink(nullptr);
        eng::setLogQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

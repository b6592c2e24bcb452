// The debug log and the Android-style log. Lines start with their subsystem ("TEXTURE: ...").
#pragma once

#include <functional>
#include <string>

namespace eng {

/// printf-style line on standard error (a newline is added): something the player should read,
/// one line per real problem.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A line for whoever follows the game closely (the bridge's calls, font choices): on standard error
/// only while verbose output is on (`korvalin --verbose`); a sink receives it either way.
void logVerbose(const char* format, ...) __attribute__((format(printf, 1, 2)));

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };
/// Android-style log line with priority and tag; the desktop writes it to standard error (below Info
/// only while verbose output is on).
void androidLog(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/// Tests capture log lines: every line (without newline) also goes to the sink while one is set.
void setLogSink(std::function<void(const std::string&)> sink);
/// Silences standard error output of the log (the sink still receives lines).
void setLogQuiet(bool quiet);
/// Lets logVerbose lines through to standard error too.
void setLogVerbose(bool verbose);

}  // namespace eng

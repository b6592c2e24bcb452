/*
 * Turns printf-style calls into finished lines and passes them to emit. The quiet and verbose
 * flags decide there whether a line reaches standard error; the sink, when set, gets it
 * regardless.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace eng {

namespace {

// Built on first use, so a line logged while other globals are still being constructed finds a
// valid, empty sink.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
bool g_quiet = false;
bool g_verbose = false;

// Tries a stack buffer first and formats a second time into an exactly sized string only when the
// line is too long.
std::string formatLine(const char* format, va_list args) {
    char stackBuffer[512];
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    const int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    // On a formatting error the raw format string is logged instead of losing the line.
    if (needed < 0) return format;
    // The count leaves out the terminator: 511 characters still fit, 512 do not.
    if (size_t(needed) < sizeof stackBuffer) return std::string(stackBuffer, size_t(needed));
    // One extra byte holds the terminator vsnprintf writes; the resize below drops it again.
    std::string line(size_t(needed) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(size_t(needed));
    return line;
}

void emit(const std::string& line, bool verbose = false) {
    if (!g_quiet && (!verbose || g_verbose)) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (sink()) sink()(line);
}

char priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose:
            return 'V';
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
    }
    // Reached only by a value cast from outside the enumerators.
    return '?';
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    emit(line);
}

void logVerbose(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    emit(line, true);
}

void androidLog(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = formatLine(format, args);
    va_end(args);
    // The same shape as the Android log's brief format: "I/main: text".
    std::string line;
    line += priorityLetter(priority);
    line += '/';
    // A null tag becomes empty, giving "I/: text".
    line += tag ? tag : "";
    line += ": ";
    line += message;
    // Debug and verbose lines are for whoever follows the game closely.
    emit(line, priority < LogPriority::Info);
}

void setLogSink(std::function<void(const std::string&)> s) {
    sink() = std::move(s);
}

void setLogQuiet(bool quiet) {
    g_quiet = quiet;
}

void setLogVerbose(bool verbose) {
    g_verbose = verbose;
}

}  // namespace eng

// The analytics facade. In this build every operation only records itself in the runner's journal
// (by its name, arguments as text), so that a build that forwards them to an analytics service gets
// exactly these calls: the tracker once at start-up, a screen name from each screen's init.
#pragma once

#include <string>

class GoogleAnalytics {
public:
    GoogleAnalytics() = delete;

    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void sendScreen(const std::string& screenName);
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          long value);
    static void setCustomDimension(int index, const std::string& value);
    static void setDispatchInterval(int seconds);
    static void setTrackUncaughtExceptions(bool on);
};

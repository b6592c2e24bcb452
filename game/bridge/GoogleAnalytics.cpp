/*
 * Turns each analytics call into one journal entry: the method's own name, then its arguments as
 * text in parameter order. Numbers go through std::to_string and the flag becomes "true" or
 * "false". Nothing is kept here between calls, so none depends on an earlier one.
 */
#include "game/bridge/GoogleAnalytics.h"

#include "game/bridge/Journal.h"

using game::bridge::journal;

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    journal("setTrackerWithTrackingId", {trackingId});
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    journal("sendScreen", {screenName});
}

void GoogleAnalytics::sendEvent(const std::string& category, const std::string& action,
                                const std::string& label, long value) {
    journal("sendEvent", {category, action, label, std::to_string(value)});
}

void GoogleAnalytics::setCustomDimension(int index, const std::string& value) {
    journal("setCustomDimension", {std::to_string(index), value});
}

void GoogleAnalytics::setDispatchInterval(int seconds) {
    journal("setDispatchInterval", {std::to_string(seconds)});
}

void GoogleAnalytics::setTrackUncaughtExceptions(bool on) {
    journal("setTrackUncaughtExceptions", {game::bridge::boolText(on)});
}

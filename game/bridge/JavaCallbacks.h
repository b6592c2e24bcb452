// What the Java side's native call-backs do, in plain C++: the exported JNI functions (platform/jni)
// convert their arguments and call these; the desktop stand-in calls getReward() when a rewarded video
// is asked for. They may arrive on any thread and before the engine has started; none takes a lock.
#pragma once

#include <string>
#include <vector>

namespace game::bridge {

void getMorePath(const std::string& path);
void isMoreAppShowFromService(bool value);
void isshowFullAdAtLevelScreenFromService(bool value);
/// Pause and resume the director once the game has launched; before that they do nothing.
void PauseView();
void ResumeView();
void FullAdClosedCallback(bool value);
void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& links);
void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& links);
void getMoreAppExtras(const std::vector<int>& values);
/// Stores true under the item key that the last rewarded-video request left in "TempItem".
void getReward();
void videoFailCallback();
/// A number as C's atoi reads it; asks the Java side to drop the task bar while no scene runs yet.
void ScaleMyView(const std::string& number);

}  // namespace game::bridge

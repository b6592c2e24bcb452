// The stand-in for the Java side on the desktop and in the browser: the same calls, served in C++, so
// that the whole game can be played without Android. Promotion, banner and advertising calls are
// logged; a rewarded video pays out at once through the reward call-back; the main screen's back key
// does what the host says (the desktop ends the game).
#include <cstring>
#include <functional>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/bridge/JavaCallbacks.h"
#include "game/bridge/JavaSide.h"

namespace game::bridge {

namespace {

class DesktopJavaSide final : public JavaSide {
public:
    explicit DesktopJavaSide(std::function<void()> leaveGame) : _leaveGame(std::move(leaveGame)) {}

    void callStaticVoid(const char* className, const char* method) override {
        eng::logVerbose("BRIDGE: %s.%s", className, method);
        if (std::strcmp(method, "showVideoAd") == 0) {
            eng::logVerbose("BRIDGE: no advertisements on the desktop; the rewarded video pays out at once");
            getReward();
        } else if (std::strcmp(method, "getInstance") == 0) {
            _leaveGame();
        } else if (std::strcmp(method, "rateThisApp") == 0) {
            eng::logVerbose("BRIDGE: the rating page is only on the phone");
        }
    }

    float callStaticFloat(const char* className, const char* method, const std::string& argument,
                          float fallback) override {
        eng::logVerbose("BRIDGE: %s.%s(%s)", className, method, argument.c_str());
        return fallback;
    }

private:
    std::function<void()> _leaveGame;
};

void endTheGame() {
    eng::logVerbose("BRIDGE: back key on the main screen: the game closes");
    eng::Director::getInstance()->end();
}

std::unique_ptr<JavaSide>& installedSide() {
    static std::unique_ptr<JavaSide> side = std::make_unique<DesktopJavaSide>(endTheGame);
    return side;
}

}  // namespace

JavaSide& javaSide() {
    return *installedSide();
}

void setJavaSide(std::unique_ptr<JavaSide> side) {
    installedSide() = side ? std::move(side) : std::make_unique<DesktopJavaSide>(endTheGame);
}

std::unique_ptr<JavaSide> makeStandInJavaSide(std::function<void()> leaveGame) {
    return std::make_unique<DesktopJavaSide>(std::move(leaveGame));
}

}  // namespace game::bridge

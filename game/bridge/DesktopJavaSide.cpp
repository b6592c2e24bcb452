// The desktop stand-in for the Java side: the same calls, served in C++, so that the whole game can be
// played without Android. Promotion, banner and advertising calls are logged; a rewarded video pays
// out at once through the reward call-back; the main screen's back key ends the game.
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/bridge/JavaCallbacks.h"
#include "game/bridge/JavaSide.h"

namespace game::bridge {

namespace {

class DesktopJavaSide final : public JavaSide {
public:
    void callStaticVoid(const char* className, const char* method) override {
        eng::log("BRIDGE: %s.%s", className, method);
        if (std::strcmp(method, "showVideoAd") == 0) {
            eng::log("BRIDGE: no advertisements on the desktop; the rewarded video pays out at once");
            getReward();
        } else if (std::strcmp(method, "getInstance") == 0) {
            eng::log("BRIDGE: back key on the main screen: the game closes");
            eng::Director::getInstance()->end();
        } else if (std::strcmp(method, "rateThisApp") == 0) {
            eng::log("BRIDGE: the rating page is only on the phone");
        }
    }

    float callStaticFloat(const char* className, const char* method, const std::string& argument,
                          float fallback) override {
        eng::log("BRIDGE: %s.%s(%s)", className, method, argument.c_str());
        return fallback;
    }
};

std::unique_ptr<JavaSide>& installedSide() {
    static std::unique_ptr<JavaSide> side = std::make_unique<DesktopJavaSide>();
    return side;
}

}  // namespace

JavaSide& javaSide() {
    return *installedSide();
}

void setJavaSide(std::unique_ptr<JavaSide> side) {
    installedSide() = side ? std::move(side) : std::make_unique<DesktopJavaSide>();
}

}  // namespace game::bridge

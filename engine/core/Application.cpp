/*
 * Holds a pointer to the one application object and the services supplied by the host.
 * setHostServices replaces the whole set, and openURL looks its function up on each call, so a
 * replacement takes effect at once.
 */
#include "engine/core/Application.h"

#include <cassert>

#include "engine/base/Log.h"
#include "engine/core/HostServices.h"

namespace eng {

namespace {
Application* g_application = nullptr;

HostServices& services() {
    // Built on first use, so it does not depend on static initialisation order.
    static HostServices instance;
    return instance;
}
}  // namespace

void setHostServices(HostServices replacement) {
    services() = std::move(replacement);
}

const HostServices& hostServices() {
    return services();
}

Application::Application() {
    assert(!g_application && "only one application object");
    g_application = this;
}

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

bool Application::openURL(const std::string& url) {
    if (!services().openURL) {
        log("APP: cannot open %s: this host opens no links", url.c_str());
        return false;
    }
    return services().openURL(url);
}

}  // namespace eng

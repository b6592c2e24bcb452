#include "engine/core/Application.h"

#include <cassert>

namespace eng {

namespace {
Application* g_application = nullptr;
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

}  // namespace eng

// The call-ins of a host, and the services the application asks of it.
//
// The host creates the one application object, calls initGLContextAttrs before it creates the GL
// surface, applicationDidFinishLaunching once, and the background / foreground pair whenever the
// window is minimised and restored (the runner's `background` / `foreground`).
#pragma once

#include <string>

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    /// Opens the URL in the browser through the host's service (HostServices.h). False, with a log
    /// line, when it cannot or the host has none.
    bool openURL(const std::string& url);
};

}  // namespace eng

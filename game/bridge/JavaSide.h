// The Java side of the app as the bridge sees it: static methods of the app's Java classes, by class,
// name and JNI signature. Two implementations: JNI (platform/jni, installed when the Java side loads the
// library) and the desktop stand-in (the default), which serves the same calls in C++ so that the whole
// game can be played without Android.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace game::bridge {

class JavaSide {
public:
    virtual ~JavaSide() = default;
    /// A static void method without arguments ("()V") of one of the app's classes ("AppActivity",
    /// "ZelActivity", "AndroidJNI", "MediaManager", "GameSurfaceView"). Silent no-op when the class or
    /// the method cannot be found.
    virtual void callStaticVoid(const char* className, const char* method) = 0;
    /// A static method taking one string and returning a float ("(Ljava/lang/String;)F");
    /// `fallback` when it cannot be called.
    virtual float callStaticFloat(const char* className, const char* method, const std::string& argument,
                                  float fallback) = 0;
};

/// The Java side in use: the desktop stand-in until another is installed.
JavaSide& javaSide();
/// Installs a Java side (the JNI library does at load); null puts the desktop stand-in back.
void setJavaSide(std::unique_ptr<JavaSide> side);
/// The desktop stand-in with another answer to the main screen's back key (a browser page, which
/// cannot close itself).
std::unique_ptr<JavaSide> makeStandInJavaSide(std::function<void()> leaveGame);

}  // namespace game::bridge

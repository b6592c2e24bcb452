// The library's face to the Java shell: the start hook, the Java side over JNI, and the natives of the
// bridge class org.korvalin.game.AndroidJNI. The natives only convert their arguments; what they do is
// in game/bridge/JavaCallbacks.cpp, shared with the desktop stand-in.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "game/AppDelegate.h"
#include "game/bridge/JavaCallbacks.h"
#include "game/bridge/JavaSide.h"
#include "platform/jni/JniUtil.h"

// The Java package of the app's classes, in JNI's class-name form and in the exported names.
#define KORVALIN_JAVA_PACKAGE "org/korvalin/game/"
// Pastes the method name onto the exported prefix by which the JVM finds a native. The prefix has
// to agree with the package above, and the names with the Java declarations. An underscore inside
// a Java method name would have to be written as _1.
#define KORVALIN_NATIVE(name) Java_org_korvalin_game_AndroidJNI_##name

namespace {

// The one application delegate of the process; a new one replaces (and destroys) the old.
std::unique_ptr<AppDelegate> g_appDelegate;

// Carries calls from the game to Java. Callers pass a bare class name and the package is added
// here, so game code needs no JNI types.
class JniJavaSide final : public game::bridge::JavaSide {
public:
    void callStaticVoid(const char* className, const char* method) override {
        eng::jni::callStaticVoidMethod(qualified(className).c_str(), method);
    }

    float callStaticFloat(const char* className, const char* method, const std::string& argument,
                          float fallback) override {
        // Seeded with the fallback because the call leaves it untouched on failure: a missing
        // class, a missing method or a Java exception all return the fallback.
        float result = fallback;
        eng::jni::callStaticFloatMethod(qualified(className).c_str(), method, argument, result);
        return result;
    }

private:
    static std::string qualified(const char* className) {
        return std::string(KORVALIN_JAVA_PACKAGE) + className;
    }
};

}  // namespace

extern "C" {

// Run by the JVM when the library is loaded, before any native below can be called. The Java side
// is installed before the AppDelegate is built, so it is already in place for the constructor.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    // Returning an error here makes the Java call that loads the library fail.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // The adjacent literals join into "org/korvalin/game/AndroidJNI", the class whose loader
    // serves later lookups.
    eng::jni::initialize(vm, env, KORVALIN_JAVA_PACKAGE "AndroidJNI");
    game::bridge::setJavaSide(std::make_unique<JniJavaSide>());

    eng::androidLog(eng::LogPriority::Debug, "main", "JNI_OnLoad: the game library is loaded");
    // Emptied first so the old delegate is destroyed before the new one is constructed; assignment
    // alone would let the two overlap.
    g_appDelegate.reset();
    g_appDelegate = std::make_unique<AppDelegate>();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(getMorePath)(JNIEnv* env, jobject, jstring path) {
    game::bridge::getMorePath(eng::jni::toStdString(env, path));
}

// A jboolean is an unsigned byte, so the natives taking one compare it with zero to get a C++
// bool.
JNIEXPORT void JNICALL KORVALIN_NATIVE(isMoreAppShowFromService)(JNIEnv*, jobject, jboolean value) {
    game::bridge::isMoreAppShowFromService(value != 0);
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(isshowFullAdAtLevelScreenFromService)(JNIEnv*, jobject,
                                                                             jboolean value) {
    game::bridge::isshowFullAdAtLevelScreenFromService(value != 0);
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(PauseView)(JNIEnv*, jobject) {
    game::bridge::PauseView();
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(ResumeView)(JNIEnv*, jobject) {
    game::bridge::ResumeView();
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(FullAdClosedCallback)(JNIEnv*, jobject, jboolean value) {
    game::bridge::FullAdClosedCallback(value != 0);
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(getMoreAppImgPath)(JNIEnv* env, jobject, jobjectArray paths,
                                                          jobjectArray links) {
    // The two arrays are converted separately and may differ in length. A null element becomes an
    // empty string and keeps its place, so the indices of paths and links still correspond.
    game::bridge::getMoreAppImgPath(eng::jni::toStringList(env, paths), eng::jni::toStringList(env, links));
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(getMoreAppBtnImgPath)(JNIEnv* env, jobject, jobjectArray paths,
                                                             jobjectArray links) {
    game::bridge::getMoreAppBtnImgPath(eng::jni::toStringList(env, paths),
                                       eng::jni::toStringList(env, links));
}

// The Java array is copied into a vector, so the callee holds no JNI reference.
JNIEXPORT void JNICALL KORVALIN_NATIVE(getMoreAppExtras)(JNIEnv* env, jobject, jintArray values) {
    game::bridge::getMoreAppExtras(eng::jni::toIntList(env, values));
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(getReward)(JNIEnv*, jobject) {
    game::bridge::getReward();
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(videoFailCallback)(JNIEnv*, jobject) {
    game::bridge::videoFailCallback();
}

JNIEXPORT void JNICALL KORVALIN_NATIVE(ScaleMyView)(JNIEnv* env, jobject, jstring number) {
    game::bridge::ScaleMyView(eng::jni::toStdString(env, number));
}

}  // extern "C"

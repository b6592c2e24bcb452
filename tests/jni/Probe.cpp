// The probe natives for the JVM test: they reach the game's own C++ side (demoClass, the globals, the
// store, the log) from Java, in the same library as the bridge.
#include <jni.h>

#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/base/Inspector.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameState.h"
#include "game/bridge/demoClass.h"
#include "platform/jni/JniUtil.h"

namespace {

// Guards g_log, since lines may be logged on one thread while Java takes them on another. Both
// must stay above g_logCaptured: globals in a file are initialised in order, and the sink
// installed there uses them.
std::mutex g_logMutex;
std::vector<std::string> g_log;

// Installed when the library is opened, before JNI_OnLoad writes its line.
[[maybe_unused]] const bool g_logCaptured = [] {
    eng::setLogSink([](const std::string& line) {
        std::lock_guard lock(g_logMutex);
        g_log.push_back(line);
    });
    // Registers the globals with the Inspector, where the state probe looks them up by name.
    game::registerGameStateWithInspector();
    return true;
}();

std::string text(bool value) {
    return value ? "true" : "false";
}

// One decimal, so 3.14 becomes "3.1". A value too long for the buffer is cut short by snprintf,
// not written past its end.
std::string text(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// Runs one demoClass operation by name and returns its result as text. Operations without a result
// use the comma operator to make the call and then yield an empty string. Flags count as true only
// for the exact text "true", and My_LanguageCodeIs needs a number that std::stoi can parse. An
// unknown name is reported in the returned text, so a misspelt operation cannot pass for one that
// returned nothing.
std::string callOperation(const std::string& op, const std::string& arg) {
    // Built on the first call and shared afterwards. Initialisation of a static local is
    // thread-safe, which matters because calls also come from the native worker thread.
    static const std::map<std::string, std::function<std::string(const std::string&)>> operations = {
        {"getInstance", [](auto&) { return demoClass::getInstance(), std::string(); }},
        {"ZelPromotion_ShowMoreButton",
         [](auto&) { return demoClass::ZelPromotion_ShowMoreButton(), std::string(); }},
        {"ZelPromotion_HideMoreButton",
         [](auto&) { return demoClass::ZelPromotion_HideMoreButton(), std::string(); }},
        {"ZelPromotion_ShowHomeScreenPopup",
         [](auto& a) { return demoClass::ZelPromotion_ShowHomeScreenPopup(a == "true"), std::string(); }},
        {"ShowFullScreenAd", [](auto&) { return demoClass::ShowFullScreenAd(), std::string(); }},
        {"showVideoAd", [](auto& a) { return demoClass::showVideoAd(a), std::string(); }},
        {"isItemUnlock", [](auto& a) { return text(demoClass::isItemUnlock(a)); }},
        {"LoadZelPromotion", [](auto&) { return demoClass::LoadZelPromotion(), std::string(); }},
        {"Initialize_AdmobBanner", [](auto&) { return demoClass::Initialize_AdmobBanner(), std::string(); }},
        {"Show_Banner", [](auto&) { return demoClass::Show_Banner(), std::string(); }},
        {"Hide_Banner", [](auto&) { return demoClass::Hide_Banner(), std::string(); }},
        {"rateThisApp", [](auto&) { return demoClass::rateThisApp(), std::string(); }},
        {"MoreAppBTNOnClickListener",
         [](auto& a) { return demoClass::MoreAppBTNOnClickListener(a == "true"), std::string(); }},
        {"setMultiTouchOn", [](auto& a) { return demoClass::setMultiTouchOn(a == "true"), std::string(); }},
        {"GetSoundDuration", [](auto& a) { return text(demoClass::GetSoundDuration(a.c_str())); }},
        {"addPath", [](auto&) { return demoClass::addPath(); }},
        {"Open_Share_Sheet", [](auto&) { return demoClass::Open_Share_Sheet(), std::string(); }},
        {"saveToGallry", [](auto& a) { return demoClass::saveToGallry(a), std::string(); }},
        {"isAdVisible", [](auto&) { return text(demoClass::isAdVisible()); }},
        {"My_LanguageCodeIs",
         [](auto& a) { return demoClass::My_LanguageCodeIs(std::stoi(a)), std::string(); }},
        {"StartAnimation", [](auto&) { return demoClass::StartAnimation(), std::string(); }},
        {"StopAnimation", [](auto&) { return demoClass::StopAnimation(), std::string(); }},
        {"CheckInternetConnection", [](auto&) { return text(demoClass::CheckInternetConnection()); }},
        {"isGameAvailable", [](auto& a) { return text(demoClass::isGameAvailable(a.c_str())); }},
        {"OpenCamera", [](auto&) { return demoClass::OpenCamera(), std::string(); }},
        {"CloseCamera", [](auto&) { return demoClass::CloseCamera(), std::string(); }},
        {"ScaleMyView_Global", [](auto&) { return demoClass::ScaleMyView_Global(), std::string(); }},
    };
    auto found = operations.find(op);
    return found == operations.end() ? "unknown operation " + op : found->second(arg);
}

// Turns any value the Inspector can hold into text that Java can compare. The branches are chosen
// at compile time for each alternative of the variant.
std::string formatValue(const eng::InspectValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                return text(v);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                // The cast is needed for double: without it the call would be ambiguous between
                // the bool and float overloads of text.
                return text(float(v));
            } else if constexpr (std::is_same_v<T, int>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else {
                // Whatever is left must be indexable and have a size, so a new kind of alternative
                // needs its own branch above. Elements 1, 2, 3 give "[1,2,3]" and an empty list
                // gives "[]".
                std::string joined = "[";
                for (size_t i = 0; i < v.size(); ++i) {
                    if (i) joined += ",";
                    // Numbers have to be converted first, because += with an int would append a
                    // single character with that code.
                    if constexpr (std::is_same_v<T, std::vector<int>>) {
                        joined += std::to_string(v[i]);
                    } else {
                        joined += v[i];
                    }
                }
                return joined + "]";
            }
        },
        value);
}

}  // namespace

// Builds the name by which the JVM finds a native method: PROBE(state) becomes
// Java_org_korvalin_game_test_Probe_state. Renaming the Java package, class or method means
// changing it here as well, or the call fails with UnsatisfiedLinkError.
#define PROBE(name) Java_org_korvalin_game_test_Probe_##name

extern "C" {

JNIEXPORT void JNICALL PROBE(setDataDir)(JNIEnv* env, jclass, jstring dir) {
    // The store goes before the path changes, so no instance opened under the earlier directory is
    // carried over; the next getInstance() makes a new one.
    eng::KeyValueStore::destroyInstance();
    eng::FileUtils::getInstance().setWritablePath(eng::jni::toStdString(env, dir));
}

JNIEXPORT jstring JNICALL PROBE(callOperation)(JNIEnv* env, jclass, jstring op, jstring arg) {
    return eng::jni::toJString(
        env, callOperation(eng::jni::toStdString(env, op), eng::jni::toStdString(env, arg)));
}

JNIEXPORT jstring JNICALL PROBE(callOperationOnNativeThread)(JNIEnv* env, jclass, jstring op, jstring arg) {
    std::string result;
    // A JNIEnv belongs to its own thread, so the Java strings are converted here, in the captures,
    // before the worker starts. The worker is not attached to the JVM at this point, so the
    // operation runs as it would on any plain native thread.
    std::thread worker([&, o = eng::jni::toStdString(env, op), a = eng::jni::toStdString(env, arg)] {
        result = callOperation(o, a);
    });
    // The join must come before result is read, since the worker writes it through a reference.
    worker.join();
    return eng::jni::toJString(env, result);
}

// Gives the newest journal entry as the operation followed by its arguments, each after a bar, as
// in "op|a|b". An empty journal gives an empty string.
JNIEXPORT jstring JNICALL PROBE(lastJournalEntry)(JNIEnv* env, jclass) {
    const auto& entries = eng::Inspector::getInstance().journalEntries();
    std::string entry;
    if (!entries.empty()) {
        entry = entries.back().operation;
        for (const std::string& a : entries.back().arguments) entry += "|" + a;
    }
    return eng::jni::toJString(env, entry);
}

JNIEXPORT jstring JNICALL PROBE(state)(JNIEnv* env, jclass, jstring name) {
    const std::string wanted = eng::jni::toStdString(env, name);
    // Only the matching getter is called, so the text shows the value at the time of this call. An
    // unknown name comes back as a message, not as an empty value.
    for (const auto& [key, getter] : eng::Inspector::getInstance().state()) {
        if (key == wanted) return eng::jni::toJString(env, formatValue(getter()));
    }
    return eng::jni::toJString(env, "no such global " + wanted);
}

JNIEXPORT jboolean JNICALL PROBE(storeBool)(JNIEnv* env, jclass, jstring key, jboolean fallback) {
    return eng::KeyValueStore::getInstance().getBoolForKey(eng::jni::toStdString(env, key), fallback != 0);
}

JNIEXPORT jstring JNICALL PROBE(storeString)(JNIEnv* env, jclass, jstring key) {
    return eng::jni::toJString(
        env, eng::KeyValueStore::getInstance().getStringForKey(eng::jni::toStdString(env, key)));
}

// Hands over the lines logged since the last call and empties the list, so each line is returned
// once.
JNIEXPORT jobjectArray JNICALL PROBE(takeLog)(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(g_logMutex);
        // Swapping keeps the lock short and leaves the JNI work below outside it. If that work
        // logged anything, the sink would lock the same mutex again on this thread, which
        // std::mutex does not allow.
        lines.swap(g_log);
    }
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(jsize(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring line = eng::jni::toJString(env, lines[i]);
        env->SetObjectArrayElement(array, jsize(i), line);
        // Local references otherwise last until the native method returns, and a long log could
        // fill the JVM's table of them. The array keeps the string itself alive.
        env->DeleteLocalRef(line);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

// Passes the helper's own result back, so Java can see how a call to a class that cannot be found
// ends.
JNIEXPORT jboolean JNICALL PROBE(callMissingClass)(JNIEnv*, jclass) {
    return eng::jni::callStaticVoidMethod("org/korvalin/game/NoSuchClass", "getInstance");
}

JNIEXPORT jstring JNICALL PROBE(utf8Hex)(JNIEnv* env, jclass, jstring value) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The bytes must be unsigned: a plain char may be negative from 0x80 up, and the shift would
    // then give a negative index. Byte 0xc3 gives digits[12] and digits[3], so "c3".
    for (unsigned char c : eng::jni::toStdString(env, value)) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return eng::jni::toJString(env, hex);
}

// Sends the text through both conversions, so a loss in either direction shows up as a different
// string in Java.
JNIEXPORT jstring JNICALL PROBE(roundTrip)(JNIEnv* env, jclass, jstring value) {
    return eng::jni::toJString(env, eng::jni::toStdString(env, value));
}

}  // extern "C"

// The engine's JNI utility: the Java VM, the app's class loader, static-method calls and string and
// array conversion. Only this folder includes jni.h.
//
// Lookups go through the class loader of the app's class found when the library loaded, so they work on
// any thread the Java side calls on (a thread the JVM did not start sees only the system classes through
// FindClass). A class or method that cannot be found is a silent no-op: the pending Java exception is
// cleared and the call returns false. Every local reference made here is released here.
//
// Strings: Java's own UTF-8 functions (NewStringUTF, GetStringUTFChars) speak modified UTF-8, in which a
// character outside the basic plane is two three-byte surrogates and NUL is two bytes. These convert
// through UTF-16 to standard UTF-8 and back; malformed input becomes U+FFFD. A null string or array is
// taken as empty.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace eng::jni {

/// Keeps the VM and the class loader of `anchorClass` ("org/example/Main"); call from JNI_OnLoad.
/// Without the anchor class, lookups fall back to FindClass on the calling thread.
void initialize(JavaVM* vm, JNIEnv* env, const char* anchorClass);
JavaVM* getJavaVM();
/// The calling thread's environment, attaching the thread (until it ends) if it is new to the VM;
/// null before initialize().
JNIEnv* getEnv();

/// A static method found by class, name and JNI signature. Releases its class reference when it goes.
class StaticMethod {
public:
    /// Empty (false) when the VM, the class or the method is missing; any exception is cleared.
    StaticMethod(const char* className, const char* method, const char* signature);
    ~StaticMethod();
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    explicit operator bool() const { return _id != nullptr; }
    JNIEnv* env() const { return _env; }
    jclass javaClass() const { return _class; }
    jmethodID id() const { return _id; }

private:
    JNIEnv* _env = nullptr;
    jclass _class = nullptr;
    jmethodID _id = nullptr;
};

/// A static void method without arguments; false when it could not be called.
bool callStaticVoidMethod(const char* className, const char* method);
/// A static method (String) -> float; false (and `result` untouched) when it could not be called.
bool callStaticFloatMethod(const char* className, const char* method, const std::string& argument,
                           float& result);

/// Clears a pending exception (logging the call that raised it); true if there was one.
bool clearException(JNIEnv* env, const char* what);

std::string toStdString(JNIEnv* env, jstring text);
/// A new local reference; null only when the JVM is out of memory.
jstring toJString(JNIEnv* env, std::string_view utf8);
/// Null elements become empty strings.
std::vector<std::string> toStringList(JNIEnv* env, jobjectArray array);
std::vector<int> toIntList(JNIEnv* env, jintArray array);

/// Standard UTF-8 and UTF-16 in both directions, U+FFFD for what is malformed.
std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace eng::jni

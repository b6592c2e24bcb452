/*
 * Lets native code on any thread call static Java methods and converts strings and arrays both
 * ways. initialize stores the VM and a class loader in globals, and has to run first. A call then
 * builds a StaticMethod, which takes the thread's environment from getEnv, looks the class up
 * through findClass and keeps the method ID. After steps that may throw, clearException removes
 * the pending exception, since most JNI functions must not be called while one is pending. Text
 * passes through UTF-16 in both directions.
 */
#include "platform/jni/JniUtil.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng::jni {

namespace {

JavaVM* g_vm = nullptr;
jobject g_classLoader = nullptr;  // global reference
// A method ID is not a reference, so it needs no release. It is set before g_classLoader, so a
// non-null loader implies a usable ID.
jmethodID g_loadClass = nullptr;

// Threads attached here are detached when they end.
struct ThreadAttachment {
    // Set only by getEnv after it has attached the thread itself, so threads started by the JVM or
    // attached elsewhere are left alone.
    bool attached = false;
    ~ThreadAttachment() {
        if (attached && g_vm) g_vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

constexpr char16_t kReplacement = 0xFFFD;

// Writes one code point as one to four bytes, the lead byte carrying the top bits and each further
// byte six more. U+1F600 becomes F0 9F 98 80. The caller has to rule out surrogates first.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        // Leaves 20 bits, ten for each half: U+1F600 gives 0xF600, which splits into 0x3D and
        // 0x200 and so into D83D DE00.
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
}

bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Returns a local reference that the caller must delete, or null with the exception cleared.
jclass findClass(JNIEnv* env, const char* className) {
    if (g_classLoader) {
        std::string binaryName = className;
        // loadClass expects dots where FindClass expects slashes: "org/example/Main" becomes
        // "org.example.Main".
        std::replace(binaryName.begin(), binaryName.end(), '/', '.');
        jstring name = toJString(env, binaryName);
        auto found = static_cast<jclass>(env->CallObjectMethod(g_classLoader, g_loadClass, name));
        env->DeleteLocalRef(name);
        if (clearException(env, nullptr)) return nullptr;
        return found;
    }
    jclass found = env->FindClass(className);
    if (clearException(env, nullptr)) return nullptr;
    return found;
}

}  // namespace

void initialize(JavaVM* vm, JNIEnv* env, const char* anchorClass) {
    g_vm = vm;
    // A repeated call only refreshes the VM pointer; the loader is captured once, so its global
    // reference is not created twice.
    if (!env || g_classLoader) return;
    jclass anchor = env->FindClass(anchorClass);
    if (clearException(env, nullptr) || !anchor) return;
    jclass classClass = env->FindClass("java/lang/Class");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallObjectMethod(anchor, getClassLoader);
    if (!clearException(env, nullptr) && loader) {
        g_loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        // The local reference ends with this native call, so a global one is needed for later
        // calls and other threads.
        if (!clearException(env, nullptr) && g_loadClass) g_classLoader = env->NewGlobalRef(loader);
    }
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(anchor);
}

JavaVM* getJavaVM() {
    return g_vm;
}

JNIEnv* getEnv() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; any other status, such as an unsupported
    // version, gives null.
    if (status != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares the first parameter as JNIEnv**, the desktop JDK's as void**, hence
    // the two forms.
    if (g_vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    // Touching the thread-local object also arranges for its destructor to run at thread end,
    // which detaches the thread.
    t_attachment.attached = true;
    return env;
}

// Each step depends on the one before, and an early return leaves the ID null, which makes the
// object test false. The environment belongs to the current thread, so the object must be used and
// destroyed on that thread.
StaticMethod::StaticMethod(const char* className, const char* method, const char* signature) {
    _env = getEnv();
    if (!_env) return;
    _class = findClass(_env, className);
    if (!_class) return;
    _id = _env->GetStaticMethodID(_class, method, signature);
    if (clearException(_env, nullptr)) _id = nullptr;
}

StaticMethod::~StaticMethod() {
    // Tests the class and not the ID, because the class may have been found when the method was
    // not.
    if (_class) _env->DeleteLocalRef(_class);
}

bool callStaticVoidMethod(const char* className, const char* method) {
    StaticMethod m(className, method, "()V");
    if (!m) return false;
    m.env()->CallStaticVoidMethod(m.javaClass(), m.id());
    return !clearException(m.env(), method);
}

bool callStaticFloatMethod(const char* className, const char* method, const std::string& argument,
                           float& result) {
    StaticMethod m(className, method, "(Ljava/lang/String;)F");
    if (!m) return false;
    jstring text = toJString(m.env(), argument);
    const jfloat value = m.env()->CallStaticFloatMethod(m.javaClass(), m.id(), text);
    m.env()->DeleteLocalRef(text);
    // The returned value means nothing if Java threw, so the exception is checked before the
    // result is written. Deleting a local reference is allowed while an exception is pending.
    if (clearException(m.env(), method)) return false;
    result = value;
    return true;
}

bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    if (what) eng::log("JNI: the Java method %s threw; the call is dropped", what);
    return true;
}

std::string toStdString(JNIEnv* env, jstring text) {
    if (!text) return {};
    // Counted in UTF-16 units and passed along explicitly, since the characters from
    // GetStringChars need not end in NUL.
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env, nullptr);
        return {};
    }
    std::string utf8 =
        utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), size_t(length)));
    env->ReleaseStringChars(text, chars);
    return utf8;
}

jstring toJString(JNIEnv* env, std::string_view utf8) {
    const std::u16string utf16 = utf8ToUtf16(utf8);
    jstring text = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
    clearException(env, nullptr);
    return text;
}

std::vector<std::string> toStringList(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> list;
    if (!array) return list;
    const jsize count = env->GetArrayLength(array);
    list.reserve(size_t(count));
    for (jsize i = 0; i < count; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        list.push_back(toStdString(env, element));
        // Released on each pass, so a long array does not fill the JVM's limited table of local
        // references.
        if (element) env->DeleteLocalRef(element);
    }
    return list;
}

std::vector<int> toIntList(JNIEnv* env, jintArray array) {
    if (!array) return {};
    std::vector<jint> values(size_t(env->GetArrayLength(array)));
    if (!values.empty()) env->GetIntArrayRegion(array, 0, jsize(values.size()), values.data());
    return {values.begin(), values.end()};
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // A valid pair merges into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra increment then skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no UTF-8 sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Stays 0 for a byte that cannot start a sequence, a stray continuation byte or F8 and
        // above, which makes it invalid below.
        size_t length = 0;
        char32_t c = 0, minimum = 0;
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        }
        // Checks that the whole sequence fits before any continuation byte is read, so a sequence
        // cut off at the end is malformed and not read past.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. Encoded surrogates
        // and values above U+10FFFF are refused as well.
        valid = valid && c >= minimum && c <= 0x10FFFF && !isHighSurrogate(c) && !isLowSurrogate(c);
        if (valid) {
            appendUtf16(out, c);
            i += length;
        } else {
            out += kReplacement;
            // Moves on by one byte only, so a valid character right after a bad byte is still
            // decoded. C0 80 therefore yields two replacement characters.
            ++i;
        }
    }
    return out;
}

}  // namespace eng::jni

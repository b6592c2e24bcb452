/*
 * Turns a font family or font file name into the path of a file that FreeType can open, and keeps
 * the opened faces for the run. Both lookups accept a path only once faceFor has opened it, so a
 * choice with a non-empty path has a usable face. A family is tried in the game's resources, then
 * in fontconfig, then as the default font; a file name goes from the search path straight to the
 * default. Faces, family choices and the record of logged messages live in one Library object,
 * built on first use.
 */
#include "engine/text/FontLibrary.h"

#ifndef ENG_TEXT_WITHOUT_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng::text {

namespace {

// Where fontconfig gives nothing at all (no configuration on the machine).
const char* const kLastResortFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

struct Library {
    FT_Library freetype = nullptr;
    std::unordered_map<std::string, FT_Face> faces;
    std::unordered_map<std::string, FontChoice> systemFonts;  // by family
    // Keys of messages already logged; the "family:" and "file:" prefixes keep a family and a file
    // of the same name apart.
    std::unordered_set<std::string> reported;
    bool fontconfigStarted = false;

    Library() {
        if (FT_Init_FreeType(&freetype) != 0) {
            log("TEXT: FreeType does not start; labels stay empty");
            freetype = nullptr;
        }
    }
    ~Library() {
        // Faces go before the library: FT_Done_FreeType destroys those still open, so a later
        // FT_Done_Face would touch freed memory. Files that failed to open are stored as null and
        // skipped.
        for (auto& [path, face] : faces)
            if (face) FT_Done_Face(face);
        if (freetype) FT_Done_FreeType(freetype);
#ifndef ENG_TEXT_WITHOUT_FONTCONFIG
        if (fontconfigStarted) FcFini();
#endif
    }
    // The insert fails for a key seen before, which ends the call. The format must take exactly
    // two strings, a and then b.
    void reportOnce(const std::string& what, bool verbose, const char* format, const std::string& a,
                    const std::string& b) {
        if (!reported.insert(what).second) return;
        if (verbose) {
            logVerbose(format, a.c_str(), b.c_str());
        } else {
            log(format, a.c_str(), b.c_str());
        }
    }
};

Library& library() {
    static Library lib;
    return lib;
}

bool endsWithFontExtension(const std::string& name) {
    // The last four characters are compared, so a shorter name must stop here or the pointer would
    // start before the string.
    if (name.size() < 4) return false;
    const char* ext = name.c_str() + name.size() - 4;
    return strcasecmp(ext, ".ttf") == 0 || strcasecmp(ext, ".otf") == 0 || strcasecmp(ext, ".ttc") == 0;
}

#ifndef ENG_TEXT_WITHOUT_FONTCONFIG
// Finds a substring in either case, so "Semibold" counts as well as "Bold".
bool containsWord(const std::string& text, const char* word) {
    return strcasestr(text.c_str(), word) != nullptr;
}
#endif

// Asks fontconfig for the family; `exact` tells whether the match really is that family. Without
// fontconfig (a browser page) nothing matches and the last-resort fonts serve.
std::string matchFamily(const std::string& family, bool& exact) {
    exact = false;
#ifdef ENG_TEXT_WITHOUT_FONTCONFIG
    (void)family;
    return {};
#else
    Library& lib = library();
    // A failed FcInit leaves the flag false, so the next lookup tries again and the destructor
    // skips FcFini.
    if (!lib.fontconfigStarted && !(lib.fontconfigStarted = FcInit())) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (containsWord(family, "bold")) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    // FcFontMatch expects both substitutions to have run, and they must follow the family and
    // weight they work on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    std::string path;
    FcChar8* file = nullptr;
    // The string belongs to the match pattern, so it is copied into path before that pattern is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<char*>(file);
    FcChar8* name = nullptr;
    // Fontconfig answers with its nearest font even when the family is missing. A font can carry
    // several family names, so each is compared and one hit makes the match exact.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (name && strcasecmp(reinterpret_cast<char*>(name), family.c_str()) == 0) exact = true;
    FcPatternDestroy(match);
    return path;
#endif
}

// Any readable match will do, so exact is ignored. An empty result means that no candidate could
// be opened.
std::string defaultFontPath() {
    bool exact = false;
    std::string path = matchFamily("sans-serif", exact);
    if (!path.empty() && faceFor(path)) return path;
    for (const char* candidate : kLastResortFonts)
        if (faceFor(candidate)) return candidate;
    return {};
}

}  // namespace

// Null results are cached too, so a file that failed is not opened again. The map owns the face:
// callers must not free it, and users of one path share its active size.
FT_FaceRec_* faceFor(const std::string& path) {
    Library& lib = library();
    auto it = lib.faces.find(path);
    if (it != lib.faces.end()) return it->second;
    FT_Face face = nullptr;
    if (!lib.freetype || path.empty() || FT_New_Face(lib.freetype, path.c_str(), 0, &face) != 0)
        face = nullptr;
    // A face without a Unicode map cannot show our text; treat it as unreadable.
    if (face && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps == 0) {
        FT_Done_Face(face);
        face = nullptr;
    }
    lib.faces.emplace(path, face);
    return face;
}

// The outcome, fallback or not, is cached under the family as spelled. If "Foo" is not shipped and
// fontconfig offers another family's readable file, that path is returned with fallback true.
FontChoice findSystemFont(const std::string& family) {
    Library& lib = library();
    if (auto it = lib.systemFonts.find(family); it != lib.systemFonts.end()) return it->second;

    FontChoice choice;
    // A family the game ships itself, as "<family>.ttf" among its resources, comes before any
    // installed font, so the game looks the same on every machine.
    const std::string shipped = endsWithFontExtension(family) ? family : family + ".ttf";
    if (std::string file = FileUtils::getInstance().fullPathForFilename(shipped);
        !file.empty() && faceFor(file))
        choice.path = file;
    if (choice.path.empty()) {
        bool exact = false;
        std::string path = matchFamily(family, exact);
        if (!path.empty() && faceFor(path)) {
            choice.path = path;
            choice.fallback = !exact;
        } else {
            choice.path = defaultFontPath();
            choice.fallback = true;
        }
        if (choice.fallback)
            // A family the system lacks is expected (the desktop seldom has the phone's fonts); no font
            // at all is a real problem.
            lib.reportOnce("family:" + family, !choice.path.empty(),
                           "TEXT: font family \"%s\" is not installed; using %s", family,
                           choice.path.empty() ? std::string("no font (labels stay empty)") : choice.path);
    }
    lib.systemFonts.emplace(family, choice);
    return choice;
}

FontChoice findFontFile(const std::string& fontFile) {
    std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
    if (!path.empty() && faceFor(path)) return {path, false};
    FontChoice choice{defaultFontPath(), true};
    library().reportOnce("file:" + fontFile, false, "TEXT: font file \"%s\" cannot be read; using %s",
                         fontFile,
                         choice.path.empty() ? std::string("no font (labels stay empty)") : choice.path);
    return choice;
}

}  // namespace eng::text

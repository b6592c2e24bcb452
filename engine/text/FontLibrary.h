// Font files and their FreeType faces, shared by every label; fontconfig finds system fonts by family.
#pragma once

#include <string>

struct FT_FaceRec_;

namespace eng::text {

struct FontChoice {
    std::string path;       // empty when no font at all could be found
    bool fallback = false;  // true when the asked-for font is not the one used
};

/// A system font by family name ("Arial Rounded MT Bold"; a family naming itself "Bold" asks for the
/// bold weight). A family shipped among the resources as "<family>.ttf" is found there before any
/// installed font. When the family is not installed, the closest installed font is used and one line
/// per family is logged. A name ending in .ttf / .otf that is among the resources is used as a file.
FontChoice findSystemFont(const std::string& family);

/// A TrueType file along the search path; when it is missing or unreadable, the default system font
/// (with one log line per file).
FontChoice findFontFile(const std::string& fontFile);

/// The face of a font file, opened once and kept for the run. Null when FreeType cannot read it.
FT_FaceRec_* faceFor(const std::string& path);

}  // namespace eng::text

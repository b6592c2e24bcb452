// Every file named in resources/ASSETS.txt must be present and be a real file of its kind:
// a picture with a sane size, an MP3 or MPEG-4 audio container, a TrueType font, or a particle
// property list whose texture can be found.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the asset folder against its own list, reading file headers by hand instead of using the
// game's loaders. The names in ASSETS.txt drive the main test, which picks a checker by file
// extension and gives it the file's bytes, or the path for a property list. The checkers return an
// AssertionResult, so a failure carries its reason. Two further tests read width and height
// straight from PNG headers to compare picture sizes; they call isPng first, because the raw reads
// rely on the length it has checked.
const fs::path kResources{KORVALIN_RESOURCES_DIR};

// A file that cannot be opened gives an empty vector, which the byte checkers reject through their
// length tests. The stream buffer iterators copy raw bytes, so whitespace is kept.
std::vector<unsigned char> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    std::ifstream in(kResources / "ASSETS.txt");
    std::string line;
    while (std::getline(in, line)) {
        // A list saved with CRLF line ends would otherwise leave '\r' on each name and no file
        // would match. It goes before the empty test, so that a bare "\r" line counts as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        names.push_back(line);
    }
    return names;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The length test must come first: with a shorter s the subtraction would wrap round and
    // compare would throw.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Reads four bytes, most significant first. There is no bounds check, so the caller must know that
// at + 3 lies inside b. Bytes 00 00 03 00 give 768.
uint32_t be32(const std::vector<unsigned char>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

bool saneSize(uint32_t w, uint32_t h) {
    return w >= 1 && h >= 1 && w <= 4096 && h <= 4096;
}

// PNG: signature, then the IHDR chunk with width and height.
::testing::AssertionResult isPng(const std::vector<unsigned char>& b) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the 8 of the signature plus a whole IHDR chunk: 4 length, 4 type, 13 data and 4
    // checksum. This makes the reads up to offset 23 valid here and in the tests that call be32
    // after isPng.
    if (b.size() < 33 || !std::equal(sig, sig + 8, b.begin()))
        return ::testing::AssertionFailure() << "no PNG signature";
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return ::testing::AssertionFailure() << "no IHDR chunk";
    const uint32_t w = be32(b, 16), h = be32(b, 20);
    if (!saneSize(w, h)) return ::testing::AssertionFailure() << "size " << w << "x" << h;
    return ::testing::AssertionSuccess();
}

// JPEG: SOI marker, then walk the segments to a start-of-frame holding the size.
::testing::AssertionResult isJpeg(const std::vector<unsigned char>& b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return ::testing::AssertionFailure() << "no JPEG SOI";
    size_t at = 2;
    // The furthest byte read in a pass is at + 8, the low byte of the width.
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF) return ::testing::AssertionFailure() << "broken segment at " << at;
        const unsigned char marker = b[at + 1];
        const size_t len = (size_t{b[at + 2]} << 8) | b[at + 3];
        // The start-of-frame markers lie in C0 to CF, but C4, C8 and CC in that range are other
        // segments and hold no picture size.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // The segment holds marker, length and one precision byte, then height before width,
            // two bytes each.
            const uint32_t h = (uint32_t{b[at + 5]} << 8) | b[at + 6];
            const uint32_t w = (uint32_t{b[at + 7]} << 8) | b[at + 8];
            if (!saneSize(w, h)) return ::testing::AssertionFailure() << "size " << w << "x" << h;
            return ::testing::AssertionSuccess();
        }
        // The length counts its own two bytes but not the two of the marker. A segment at 2 with
        // length 16 therefore puts the next one at 20.
        at += 2 + len;
    }
    return ::testing::AssertionFailure() << "no start-of-frame segment";
}

::testing::AssertionResult isMp3(const std::vector<unsigned char>& b) {
    if (b.size() > 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return ::testing::AssertionSuccess();
    // A frame sync is eleven set bits: all of the first byte and the top three of the second. 0xFB
    // passes, as 0xFB & 0xE0 is 0xE0.
    if (b.size() > 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "neither an ID3 tag nor an MPEG frame sync";
}

::testing::AssertionResult isM4a(const std::vector<unsigned char>& b) {
    if (b.size() > 12 && std::string(b.begin() + 4, b.begin() + 8) == "ftyp")
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no 'ftyp' box at offset 4";
}

::testing::AssertionResult isTrueType(const std::vector<unsigned char>& b) {
    if (b.size() > 12 && (be32(b, 0) == 0x00010000u || be32(b, 0) == 0x74727565u))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no TrueType header";
}

// A particle description: an XML plist with a <dict>, and a texture that can be found either in
// the embedded data or as a file beside it.
::testing::AssertionResult isParticlePlist(const fs::path& path) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) return ::testing::AssertionFailure() << "XML error: " << parsed.description();
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return ::testing::AssertionFailure() << "no <plist><dict>";
    std::string textureFile;
    bool embedded = false;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const std::string name = key.text().as_string();
        // A plist dict is a flat run of key and value elements, so the value is whatever node
        // follows its key.
        const pugi::xml_node value = key.next_sibling();
        if (name == "textureFileName") textureFile = value.text().as_string();
        if (name == "textureImageData") embedded = !std::string(value.text().as_string()).empty();
    }
    // The empty name needs its own test: joined to the folder it would name the folder itself,
    // which exists. Embedded data only has to be non-empty; it is not decoded.
    if (!embedded && (textureFile.empty() || !fs::exists(path.parent_path() / textureFile)))
        return ::testing::AssertionFailure()
               << "texture '" << textureFile << "' neither embedded nor present";
    return ::testing::AssertionSuccess();
}

TEST(Assets, ListIsTheGamesFullList) {
    const std::vector<std::string> names = listedNames();
    // The game loads 245 pictures, 7 particle descriptions, 19 sounds and a font, plus our extras.
    EXPECT_GE(names.size(), 272u);
    // The count alone would not notice a wrong name, so a few are looked up exactly, including
    // ones with spaces.
    for (const char* name :
         {"Suitcase_Next btn.png", "other button.mp3", "Cheesburger.ttf", "round_fade_mask.png"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(Assets, EveryListedFileExistsAndDecodes) {
    const std::vector<std::string> names = listedNames();
    // Without this an unreadable list would pass, since the loop would have nothing to check.
    ASSERT_FALSE(names.empty()) << "cannot read " << (kResources / "ASSETS.txt");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path path = kResources / name;
        // A missing file ends the whole test here, while a file with bad contents is only recorded
        // and the loop goes on.
        ASSERT_TRUE(fs::is_regular_file(path)) << "missing";
        const std::vector<unsigned char> bytes = readFile(path);
        // The comparison is case-sensitive, so a name ending in ".PNG" would land in the last
        // branch and fail.
        if (endsWith(name, ".png")) {
            EXPECT_TRUE(isPng(bytes));
        } else if (endsWith(name, ".jpg")) {
            EXPECT_TRUE(isJpeg(bytes));
        } else if (endsWith(name, ".mp3")) {
            EXPECT_TRUE(isMp3(bytes));
        } else if (endsWith(name, ".m4a")) {
            EXPECT_TRUE(isM4a(bytes));
        } else if (endsWith(name, ".ttf")) {
            EXPECT_TRUE(isTrueType(bytes));
        } else if (endsWith(name, ".plist")) {
            EXPECT_TRUE(isParticlePlist(path));
        } else {
            ADD_FAILURE() << "unknown kind of asset";
        }
    }
}

TEST(Assets, FullScreenPicturesCoverTheDesignFrame) {
    for (const char* name : {"playarea_bg.png", "BG_Plaster_Board.png", "splash_tarvix_portarit.png",
                             "playarea_injury_complete_bg.png"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> b = readFile(kResources / name);
        ASSERT_TRUE(isPng(b));
        EXPECT_EQ(be32(b, 16), 768u);
        EXPECT_EQ(be32(b, 20), 1024u);
    }
}

// A studio strip spaces its buttons by one item's width, so every picture of a strip must have
// the same size: otherwise the strip's first button starts off-screen and its rows end ragged.
TEST(Assets, EachStudioStripHasOnePictureSize) {
    // Numbers run from 1 to count inclusive without zero padding: "Main_Brush_%d.png" with 12
    // gives Main_Brush_1.png to Main_Brush_12.png. The pattern must hold exactly one %d.
    auto numbered = [](const char* pattern, int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, i);
            names.emplace_back(name);
        }
        return names;
    };
    std::vector<std::vector<std::string>> strips = {
        {"eraser.png", "multicolor.png", "pencil-icon01.png", "pencil-icon02.png"},
        numbered("Main_Brush_%d.png", 12),
        numbered("Category1_Clip_Art_%d.png", 10),
        numbered("Category2_Clip_Art_%d.png", 10),
        numbered("Mainpanel_%d_paint.png", 5),
    };
    // The first picture of a strip sets the size for the others, so no expected size is written
    // down here and a strip can be redrawn at a new size if all its pictures change together.
    for (const auto& strip : strips) {
        const std::vector<unsigned char> first = readFile(kResources / strip.front());
        ASSERT_TRUE(isPng(first)) << strip.front();
        for (const std::string& name : strip) {
            SCOPED_TRACE(name);
            const std::vector<unsigned char> b = readFile(kResources / name);
            ASSERT_TRUE(isPng(b));
            EXPECT_EQ(be32(b, 16), be32(first, 16));
            EXPECT_EQ(be32(b, 20), be32(first, 20));
        }
    }
}

}  // namespace

// The desktop's place for kept pictures: the pictures folder found as desktops find it, new names
// that never write over an older picture, and clear failures that leave no half file behind. Every
// folder here is a temporary one; HOME and the XDG variables point into it.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/desktop/PicturesFolder.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using eng::desktop::picturesDirFromUserDirs;
using eng::desktop::PicturesFolder;
using eng::desktop::playerPicturesFolder;

// 2026-12-30 11:29:45 in the machine's time zone.
std::time_t aMoment() {
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 30, t.tm_hour = 11, t.tm_min = 29, t.tm_sec = 45;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sets an environment variable for one test, restoring it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(PicturesFolder, UserDirsLinesAsDesktopsReadThem) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/kid/Pictures"},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/kid/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/family photos\"\n", "/srv/family photos"},
        {"  XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/kid/B"},  // the last wins
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},      // relative: unusable
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", ""},  // unterminated
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(picturesDirFromUserDirs(c.text, "/home/kid"), c.expected) << c.text;
}

TEST(PicturesFolder, ThePlayersFolderComesFromUserDirsThenTheVariableThenHome) {
    test_support::ScratchDir scratch;
    const fs::path home = fs::path(scratch.path()) / "home", config = fs::path(scratch.path()) / "config";
    fs::create_directories(config);
    ScopedEnv homeVar("HOME", home.string());
    ScopedEnv configVar("XDG_CONFIG_HOME", config.string());
    ScopedEnv picturesVar("XDG_PICTURES_DIR", std::nullopt);

    EXPECT_EQ(playerPicturesFolder(), (home / "Pictures").string());
    setenv("XDG_PICTURES_DIR", "/elsewhere/pics", 1);
    EXPECT_EQ(playerPicturesFolder(), "/elsewhere/pics");
    std::ofstream(config / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(playerPicturesFolder(), (home / "Fotos").string());

    // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_PICTURES_DIR");
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Images\"\n";
    EXPECT_EQ(playerPicturesFolder(), (home / "Images").string());
}

TEST(PicturesFolder, KeepsEachPictureUnderANewNameWithTheDateAndTime) {
    test_support::ScratchDir scratch;
    PicturesFolder folder(scratch.path() + "Pictures", aMoment);
    const std::vector<uint8_t> first = {1, 2, 3}, second = {4, 5}, third = {6};
    const eng::KeptPicture a = folder.keep(first, "Korvalin");
    const eng::KeptPicture b = folder.keep(second, "Korvalin");
    const eng::KeptPicture c = folder.keep(third, "Korvalin");
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_TRUE(b.ok) << b.error;
    ASSERT_TRUE(c.ok) << c.error;
    const fs::path game = fs::path(scratch.path()) / "Pictures" / "Korvalin";
    EXPECT_EQ(a.where, (game / "Korvalin 2026-12-30 11-29-45.png").string());
    EXPECT_EQ(b.where, (game / "Korvalin 2026-12-30 11-29-45 (2).png").string());
    EXPECT_EQ(c.where, (game / "Korvalin 2026-12-30 11-29-45 (3).png").string());
    EXPECT_EQ(read(a.where), "\x01\x02\x03");  // not written over
    EXPECT_EQ(read(b.where), "\x04\x05");
}

TEST(PicturesFolder, AFolderThatCannotBeMadeOrAFullDiskIsAnErrorAndLeavesNoFile) {
    test_support::ScratchDir scratch;
    // A file where the folder should go: the folder cannot be made (root may write anywhere else).
    std::ofstream(scratch.path() + "in-the-way") << "x";
    PicturesFolder blocked(scratch.path() + "in-the-way/Pictures", aMoment);
    const eng::KeptPicture refused = blocked.keep({1, 2, 3}, "Korvalin");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("in-the-way"), std::string::npos) << refused.error;

    // The disk fills up mid-write: a file size limit makes the write fail as a full disk does.
    PicturesFolder full(scratch.path() + "Pictures", aMoment);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const eng::KeptPicture cut = full.keep(std::vector<uint8_t>(100000, 7), "Korvalin");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(cut.ok);
    EXPECT_NE(cut.error.find("cannot write"), std::string::npos) << cut.error;
    EXPECT_TRUE(fs::is_empty(fs::path(scratch.path()) / "Pictures" / "Korvalin"));  // no half picture

    // Once there is room again, the same folder keeps pictures.
    EXPECT_TRUE(full.keep(std::vector<uint8_t>(100000, 7), "Korvalin").ok);
}

}  // namespace

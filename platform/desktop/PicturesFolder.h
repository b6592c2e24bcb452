// The desktop's place for the pictures a player keeps: a folder named for the game in the player's
// pictures folder, each picture a new PNG named with the date and time ("Korvalin 2026-12-30
// 11-29-45.png"), never written over ("... (2).png" when two fall in the same second).
//
// The pictures folder is found as desktops find it: XDG_PICTURES_DIR in user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config), else the XDG_PICTURES_DIR environment variable, else ~/Pictures.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "engine/core/HostServices.h"

namespace eng::desktop {

/// XDG_PICTURES_DIR as a user-dirs.dirs text sets it ("$HOME/..." or an absolute path); empty if
/// the text sets none that can be used.
std::string picturesDirFromUserDirs(const std::string& text, const std::string& home);
/// The player's pictures folder, read from the environment and user-dirs.dirs at every call.
std::string playerPicturesFolder();

class PicturesFolder {
public:
    /// `root`: the pictures folder (empty: the player's, looked up at each picture); `clock`: the
    /// time the names carry.
    explicit PicturesFolder(std::string root = {}, std::function<std::time_t()> clock = nullptr);

    /// Writes `png` as a new picture in the folder named `title`; the host's keepPicture service.
    eng::KeptPicture keep(const std::vector<uint8_t>& png, const std::string& title);

private:
    std::string _root;
    std::function<std::time_t()> _clock;
};

}  // namespace eng::desktop

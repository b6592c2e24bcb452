// The studio's kept pictures in a browser: offered as a download ("Korvalin 2026-12-30 14-05-09.png",
// the local time), which the browser saves where it saves downloads (and numbers, should the name be
// taken).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/HostServices.h"

namespace eng::web {

KeptPicture offerAsDownload(const std::vector<uint8_t>& png, const std::string& title);

}  // namespace eng::web

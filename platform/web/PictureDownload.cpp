/*
 * Turns PNG bytes into a file the browser saves. The C++ side refuses an empty picture and builds
 * the name from the title and the local time. The script side then wraps the bytes in a blob and
 * clicks a temporary link to it, and its 1 or 0 decides between a filled-in name and an error
 * text.
 */
#include "platform/web/PictureDownload.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <ctime>

namespace eng::web {

namespace {
// clang-format off
EM_JS(int, pageDownload, (const uint8_t* bytes, int length, const char* name), {
    try {
        // slice copies the bytes out of the wasm heap, so the blob stays whole after the caller's
        // vector is freed.
        var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], {type: 'image/png'});
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString(name);
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The browser may still be reading the blob after click() returns, so its URL lives
        // another minute before the memory is released.
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
}  // namespace

KeptPicture offerAsDownload(const std::vector<uint8_t>& png, const std::string& title) {
    KeptPicture kept;
    if (png.empty()) {
        kept.error = "the picture is empty";
        return kept;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    const std::string name = title + " " + stamp + ".png";
    if (!pageDownload(png.data(), int(png.size()), name.c_str())) {
        kept.error = "the browser offers no download";
        return kept;
    }
    kept.ok = true;
    kept.where = name + " (a download)";
    return kept;
}

}  // namespace eng::web

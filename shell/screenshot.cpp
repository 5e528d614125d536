#include "shell/screenshot.h"

#include <filesystem>
#include <system_error>

#include "platform/png_file.h"

std::string FreeScreenshotPath(const std::string& folder, const std::tm& local,
                               const std::string& extension) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "tumble-%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = std::filesystem::path(folder) / stamp;
    std::string path = base.string() + extension;
    std::error_code error;
    for (int32_t n = 2; std::filesystem::exists(path, error) && n < 100000; ++n) {
        path = base.string() + "-" + std::to_string(n) + extension;
    }
    return path;
}

namespace {

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

std::string FreeScenePath(const std::string& folder) {
    return FreeScreenshotPath(folder, LocalTimeNow(), ".tumble");
}

bool SaveScreenshot(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                    const std::string& folder, std::string& path, std::string& error) {
    path = FreeScreenshotPath(folder, LocalTimeNow());
    return WritePng(pixels, width, height, path, error);
}

#include "platform/shot_names.h"

#include <charconv>

namespace sr {

namespace {

// "stromrichter-YYYYMMDD-HHMMSS": the part of the name that says when.
constexpr std::size_t kStampLength = 28;

}  // namespace

std::string FreeShotName(const std::tm& local, const std::function<bool(const std::string&)>& taken,
                         const std::string& extension) {
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "stromrichter-%Y%m%d-%H%M%S", &local);
    std::string name = std::string(stamp) + extension;
    while (taken(name)) name = NextShotName(name);
    return name;
}

std::string NextShotName(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t stampEnd = at + kStampLength;
    // The extension: ".png" or ".svg", whatever follows the last dot of the file's name.
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < at) dot = name.size();
    const std::string extension = name.substr(dot);
    if (dot < stampEnd) return name.substr(0, dot) + "-1" + extension;
    // After the stamp: nothing, or "-N" (anything else counts as nothing).
    long n = 0;
    if (dot > stampEnd + 1 && name[stampEnd] == '-') {
        const char* first = name.data() + stampEnd + 1;
        const char* last = name.data() + dot;
        const auto [end, ec] = std::from_chars(first, last, n);
        if (ec != std::errc() || end != last || n < 0) n = 0;
    }
    return name.substr(0, stampEnd) + "-" + std::to_string(n + 1) + extension;
}

std::string ShotNames::Next(const std::string& extension) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::string name = FreeShotName(
        local,
        [this](const std::string& n) { return given_.count(n) > 0 || (inUse_ && inUse_(n)); },
        extension);
    given_.insert(name);
    return name;
}

}  // namespace sr

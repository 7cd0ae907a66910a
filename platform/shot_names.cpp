#include "platform/shot_names.h"

namespace sr {

std::string FreeShotName(const std::tm& local,
                         const std::function<bool(const std::string&)>& taken,
                         const std::string& extension) {
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "stromrichter-%Y%m%d-%H%M%S", &local);
    std::string name = std::string(stamp) + extension;
    for (int n = 1; taken(name); ++n)
        name = std::string(stamp) + "-" + std::to_string(n) + extension;
    return name;
}

std::string ShotNames::Next(const std::string& extension) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::string name = FreeShotName(local, [this](const std::string& n) {
        return given_.count(n) > 0 || (inUse_ && inUse_(n));
    }, extension);
    given_.insert(name);
    return name;
}

}  // namespace sr

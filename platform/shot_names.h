// The names of the screenshots the person at the keyboard asks for (PrintScreen, Alt+G), in
// the window and the browser alike.
#pragma once

#include <ctime>
#include <functional>
#include <set>
#include <string>

namespace sr {

// "stromrichter-YYYYMMDD-HHMMSS.png" for the local time given; when `taken` says that name
// is in use, the first free of "...-1.png", "...-2.png", ...: a shot never replaces a file.
std::string FreeShotName(const std::tm& local, const std::function<bool(const std::string&)>& taken,
                         const std::string& extension = ".png");

// The name after `name` in that sequence: "...-HHMMSS.png" gives "...-HHMMSS-1.png", and
// "...-HHMMSS-1.png" gives "...-HHMMSS-2.png" (for a name taken meanwhile by another program).
std::string NextShotName(const std::string& name);

// The names of one run's shots: each for the local time it is asked at, never one the run
// has given before (a shot may be written later than it is named), nor one that `inUse`
// says is there (a file on the desktop; the browser keeps its downloads apart itself).
class ShotNames {
public:
    explicit ShotNames(std::function<bool(const std::string&)> inUse = {})
        : inUse_(std::move(inUse)) {}
    // The next name, ending in `extension`.
    std::string Next(const std::string& extension = ".png");

private:
    std::function<bool(const std::string&)> inUse_;
    std::set<std::string> given_;
};

}  // namespace sr

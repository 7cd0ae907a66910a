// The names of the screenshots the person at the keyboard asks for (PrintScreen, Alt+G).
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace sr {

// "stromrichter-YYYYMMDD-HHMMSS.png" for the local time given; when `taken` says that name
// is in use, the first free of "...-1.png", "...-2.png", ...: a shot never replaces a file.
std::string FreeShotName(const std::tm& local,
                         const std::function<bool(const std::string&)>& taken);

}  // namespace sr

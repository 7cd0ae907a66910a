#include "platform/trace.h"

#include <cerrno>
#include <cstring>

namespace sr {

bool Trace::Open(const std::string& path, std::string* error) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_ && error) *error = "cannot write trace " + path + ": " + std::strerror(errno);
    return file_ != nullptr;
}

void Trace::Line(double time, std::string_view rest) {
    if (!file_) return;
    std::fprintf(file_, "%.3f %.*s\n", time, static_cast<int>(rest.size()), rest.data());
}

void Trace::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace sr

#include "platform/trace.h"

#include <cerrno>
#include <cstring>

#include "platform/output_file.h"

namespace sr {

bool Trace::Open(const std::string& path, std::string* error) {
    Close();
    error_.clear();
    path_.clear();
    std::string why;
    if (!CanWriteFile(path, &why)) {
        if (error) *error = "cannot write trace " + path + ": " + why;
        return false;
    }
    path_ = path;
    return true;
}

void Trace::Fail(int err) {
    if (error_.empty())
        error_ = "cannot write trace " + path_ + ": " + std::strerror(err ? err : EIO);
}

void Trace::Line(double time, std::string_view rest) {
    if (path_.empty() || Failed()) return;
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "w");
        if (!file_) {
            Fail(errno);
            return;
        }
    }
    if (std::fprintf(file_, "%.3f %.*s\n", time, static_cast<int>(rest.size()), rest.data()) < 0)
        Fail(errno);
}

bool Trace::Close() {
    if (file_) {
        if (std::fclose(file_) != 0) Fail(errno);
        file_ = nullptr;
    }
    path_.clear();
    return !Failed();
}

}  // namespace sr

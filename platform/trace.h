// The trace: one line per drawing, sound and key event, for tools outside the program.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace sr {

class Trace {
public:
    // Takes FILE as the trace; false (reason in *error) when it cannot be written there.
    // The file itself is created with the first line, so a run that never starts (no
    // window) leaves none behind.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return !path_.empty(); }
    // "T REST": T is the program time with three decimals.
    void Line(double time, std::string_view rest);
    // True once a line could not be written; Error() says why.
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Writes out what is buffered and closes; false when anything could not be written.
    bool Close();
    ~Trace() { Close(); }

private:
    void Fail(int err);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::string error_;
};

}  // namespace sr

// The trace: one line per drawing, sound and key event, for tools outside the program.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace sr {

class Trace {
public:
    // Opens FILE for writing; false (reason in *error) when it cannot be created.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return file_ != nullptr; }
    // "T REST": T is the program time with three decimals.
    void Line(double time, std::string_view rest);
    void Close();
    ~Trace() { Close(); }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace sr

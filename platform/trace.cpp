#include "platform/trace.h"

#include <cerrno>
#include <cstring>

#include "base/cp437.h"
#include "platform/output_file.h"
#include "platform/quote.h"

namespace sr {

bool Trace::Open(const std::string& path, std::string* error) {
    Close();
    error_.clear();
    path_.clear();
    std::string why;
    if (!CanWriteFile(path, Writing::InPlace, &why)) {
        if (error) *error = "cannot write trace " + QuotePath(path) + ": " + why;
        return false;
    }
    path_ = path;
    bytes_ = 0;
    return true;
}

void Trace::Fail(int err) {
    if (error_.empty())
        error_ = "cannot write trace " + QuotePath(path_) + ": " + std::strerror(err ? err : EIO);
}

void Trace::Line(double time, std::string_view rest) {
    if (path_.empty() || Failed()) return;
    if (holding_) {
        heldTimes_.push_back(time);
        heldText_.append(rest);
        heldText_.push_back('\n');
        return;
    }
    Write(time, rest);
}

void Trace::Release(bool write) {
    holding_ = false;
    std::string_view text = heldText_;
    for (double time : heldTimes_) {
        const std::size_t end = text.find('\n');
        if (write) Write(time, text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    heldText_.clear();
    heldTimes_.clear();
}

void Trace::Write(double time, std::string_view rest) {
    if (Failed()) return;
    char stamp[32];
    const int stampLength = std::snprintf(stamp, sizeof stamp, "%.3f ", time);
    const std::uint64_t size = static_cast<std::uint64_t>(stampLength) + rest.size() + 1;
    if (bytes_ + size > limit_) {
        error_ = "cannot write trace " + QuotePath(path_) + ": it would grow past " +
                 std::to_string(limit_) + " bytes, the most a run writes";
        return;
    }
    bytes_ += size;
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "w");
        if (!file_) {
            Fail(errno);
            return;
        }
    }
    if (std::fprintf(file_, "%s%.*s\n", stamp, static_cast<int>(rest.size()), rest.data()) < 0)
        Fail(errno);
}

void Trace::Key(double t, const KeyPress& key) {
    // The key as a key script names it; otherwise its character, or its scan code.
    std::string name = key.token;
    if (name.empty() && key.code == 13) name = "Enter";
    else if (name.empty() && key.code != 0)
        name = cp437::ToUtf8(std::string(1, static_cast<char>(key.code)));
    else if (name.empty()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "scan:%02X", key.scan);
        name = buf;
    }
    Line(t, "key " + name);
}

void Trace::Fill(double t, int x1, int y1, int x2, int y2, int colour) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "fill %d %d %d %d %d", x1, y1, x2, y2, colour);
    Line(t, buf);
}

void Trace::Print(double t, int row, int col, int colour, std::string_view text) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "print %d %d %d ", row, col, colour);
    Line(t, buf + cp437::ToUtf8(text));
}

void Trace::Gtext(double t, int y, int x, int colour, int font, int spacing, int xLast,
                  int yLast, std::string_view text) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "gtext %d %d %d %d %d %d %d ", y, x, colour, font, spacing,
                  xLast, yLast);
    Line(t, buf + cp437::ToUtf8(text));
}

void Trace::Tone(double t, int hz, int ticks) {
    Line(t, "tone " + std::to_string(hz) + " " + std::to_string(ticks));
}

bool Trace::Close() {
    if (holding_) Release(true);
    if (file_) {
        if (std::fclose(file_) != 0) Fail(errno);
        file_ = nullptr;
    }
    path_.clear();
    return !Failed();
}

}  // namespace sr

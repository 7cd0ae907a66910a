#include "platform/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "platform/interrupt.h"
#include "platform/output_file.h"
#include "platform/quote.h"

namespace sr {

bool Trace::Open(const std::string& path, std::string* error) {
    Close();
    error_.clear();
    path_.clear();
    std::string why;
    if (!CanWriteFile(path, Writing::InPlace, &why)) {
        if (error) *error = "cannot write trace '" + QuotePath(path) + "': " + why;
        return false;
    }
    path_ = path;
    bytes_ = 0;
    whole_ = 0;
    pastLimit_ = false;
    return true;
}

void Trace::Fail(int err) {
    if (error_.empty())
        error_ = "cannot write trace '" + QuotePath(path_) + "': " + std::strerror(err ? err : EIO);
}

namespace {

// Lines gather up to this size before they go out in one write.
constexpr std::size_t kBufferBytes = 8192;

}  // namespace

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
        error_ = "cannot write trace '" + QuotePath(path_) + "': it would grow past " +
                 std::to_string(limit_) + " bytes, the most a run writes";
        pastLimit_ = true;
        return;
    }
    bytes_ += size;
    if (fd_ < 0) {
        // Opening a pipe waits for its reader; a signal that ends the run ends the wait.
        do fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        while (fd_ < 0 && errno == EINTR && !CaughtSignal());
        if (fd_ < 0) {
            Fail(errno);
            return;
        }
        struct stat st {};
        plain_ = fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    }
    buffer_.append(stamp, static_cast<std::size_t>(stampLength > 0 ? stampLength : 0));
    buffer_.append(rest);
    buffer_.push_back('\n');
    if (buffer_.size() >= kBufferBytes) Flush();
}

bool Trace::Flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        // A write that waits (a pipe nobody reads) goes on after a signal, unless the signal
        // ends the run: cut short (EINTR, or only a part written), it is not taken up again.
        if (n > 0) done += static_cast<std::size_t>(n);
        if (n > 0 && (done == buffer_.size() || !CaughtSignal())) continue;
        if (n < 0 && errno == EINTR && !CaughtSignal()) continue;
        const int err = n < 0 ? errno : (n > 0 ? EINTR : EIO);
        // The file ends with its last whole line.
        if (plain_) {
            const std::size_t last = done > 0 ? buffer_.rfind('\n', done - 1) : std::string::npos;
            const std::size_t keep = last == std::string::npos ? 0 : last + 1;
            if (ftruncate(fd_, static_cast<off_t>(whole_ + keep)) != 0) {
                // Nothing more can be done about it; the write's cause is the one said.
            }
        }
        Fail(err);
        buffer_.clear();
        return false;
    }
    whole_ += done;
    buffer_.clear();
    return true;
}

void Trace::Key(double t, const KeyPress& key) {
    // The key as a key script names it; otherwise its character, or its scan code.
    std::string name = key.token;
    if (name.empty() && key.code == 13)
        name = "Enter";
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

void Trace::Gtext(double t, int y, int x, int colour, int font, int spacing, int xLast, int yLast,
                  std::string_view text) {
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
    if (fd_ >= 0) {
        // What is buffered is whole lines, also of a trace that reached its limit (a write
        // that failed left none).
        if (!buffer_.empty()) Flush();
        if (close(fd_) != 0) Fail(errno);
        fd_ = -1;
    }
    buffer_.clear();
    path_.clear();
    return !Failed();
}

}  // namespace sr

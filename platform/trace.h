// The trace: one line per drawing, sound and key event, for tools outside the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace sr {

// The largest trace a run writes: far above what any recipe writes (a few megabytes), far
// below what would fill a disk. A line that would take the trace past it ends the run (a
// trace that cannot be written for another cause, such as a full disk, does not).
inline constexpr std::uint64_t kMaxTraceBytes = std::uint64_t{256} << 20;

class Trace {
public:
    // Takes FILE as the trace; false (reason in *error) when it cannot be written there
    // (an append-only or immutable file among them). The file itself is created with the
    // first line, so a run that never starts (no window) leaves none behind.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return !path_.empty(); }
    // The most bytes the trace may take (kMaxTraceBytes unless set; a test sets less).
    void Limit(std::uint64_t bytes) { limit_ = bytes; }
    // "T REST": T is the program time with three decimals.
    void Line(double time, std::string_view rest);
    // The events, each as its line at program time t. Texts come as code page 437 bytes and
    // are written as UTF-8, codes 1-31 and 127 as their picture characters.
    void Key(double t, const KeyPress& key);
    void Fill(double t, int x1, int y1, int x2, int y2, int colour);
    void Clear(double t) { Line(t, "clear"); }
    void Print(double t, int row, int col, int colour, std::string_view text);
    void Gtext(double t, int y, int x, int colour, int font, int spacing, int xLast, int yLast,
               std::string_view text);
    void Tone(double t, int hz, int ticks);
    void Beep(double t) { Line(t, "beep"); }
    void Shot(double t, std::string_view path) { Line(t, "shot " + std::string(path)); }
    // From Hold on, lines are held back instead of written, until Release writes them in
    // order (write) or drops them: the caller first learns whether they repeat lines before.
    void Hold() { holding_ = IsOpen(); }
    bool Holding() const { return holding_; }
    // The lines held, without their times, each ended by a newline.
    const std::string& Held() const { return heldText_; }
    void Release(bool write);
    // True once a line could not be written; Error() says why. The trace then takes no more
    // lines, and a file keeps only its whole lines: a piece of a line that went out before a
    // write failed (a full disk) is taken back.
    bool Failed() const { return !error_.empty(); }
    // True when the failure was a line past the limit (see kMaxTraceBytes).
    bool PastLimit() const { return pastLimit_; }
    const std::string& Error() const { return error_; }
    // Writes out what is buffered and closes; false when anything could not be written.
    bool Close();
    ~Trace() { Close(); }

private:
    void Fail(int err);
    void Write(double time, std::string_view rest);
    // Writes out the buffered lines; false when they could not all go.
    bool Flush();

    std::string path_;
    int fd_ = -1;
    bool plain_ = false;       // a plain file, which a cut piece can be taken back from
    std::string buffer_;       // whole lines not yet written
    std::uint64_t whole_ = 0;  // bytes of whole lines in the file
    std::string error_;
    bool pastLimit_ = false;
    std::uint64_t bytes_ = 0;  // written so far
    std::uint64_t limit_ = kMaxTraceBytes;
    bool holding_ = false;
    std::string heldText_;
    std::vector<double> heldTimes_;  // one a held line
};

}  // namespace sr

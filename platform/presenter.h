// When a picture goes out to the display, and in what form: pure logic, shared by every
// backend that shows frames.
//
// Wait points offer the picture they have. It is shown at once if its slot of the 60 Hz grid
// has not had a picture yet and it differs from the one on screen; if the slot has had its
// picture, it is held back and goes out when the next slot begins (the wait that follows asks
// for it). A picture equal to the one on screen is never shown again and uses up no slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/frame.h"

namespace sr {

class Presenter {
public:
    static constexpr double kFrameHz = 60.0;
    static long Slot(double t);          // slot of the grid that time t lies in
    static double SlotStart(long slot);  // Slot(SlotStart(k)) == k

    // `colours`: the frames shown carry the picture in colours too (rgba).
    explicit Presenter(bool colours = true);

    // A wait point at time `now` offers `picture` (its pixels are read now). True when it is
    // to be shown now: Shown() then holds it, expanded.
    bool Offer(const Frame& picture, double now);
    // True when a held picture is due at `now`: Shown() then holds it. The held picture's
    // pixels are read again now (the program is waiting, so they are still the offered ones).
    bool TakeHeld(double now);
    bool Holding() const { return held_; }
    // When the held picture may go out; infinity when none is held.
    double HeldUntil() const {
        return held_ ? SlotStart(shownSlot_ + 1) : std::numeric_limits<double>::infinity();
    }
    // The finished frame last shown: its own copy of the pixels, the palette and (unless
    // made without) the expanded colours.
    const Frame& Shown() const { return shown_; }

private:
    bool Show(const Frame& picture, long slot);
    void NoteWritten(const Frame& picture);

    // The rows that may differ from the picture shown: those the pictures offered since
    // have named (all before the first).
    int pendingFirst_ = 0, pendingLast_ = Frame::kHeight - 1;

    long shownSlot_ = -1;
    bool anyShown_ = false;
    bool held_ = false;
    Frame heldPicture_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> rgba_;
    Frame shown_;
};

// True when the n bytes at a and b are equal (the same-picture check, a word at a time).
bool SamePixels(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

// The picture in colours: 4 bytes R, G, B, A per pixel (rgba must hold Frame::kPixels x 4),
// for the rows first..last (all by default).
void ExpandFrame(const std::uint8_t* pixels, const std::array<Rgb, 16>& palette, std::uint8_t* rgba,
                 int first = 0, int last = Frame::kHeight - 1);

}  // namespace sr

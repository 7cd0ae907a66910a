#include "platform/presenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sr {

long Presenter::Slot(double t) {
    // floor(t * 60) can land one below at a slot's own start; SlotStart decides.
    long k = static_cast<long>(std::floor(t * kFrameHz));
    while (SlotStart(k + 1) <= t) ++k;
    while (k > 0 && SlotStart(k) > t) --k;
    return k;
}

double Presenter::SlotStart(long slot) {
    return slot / kFrameHz;
}

Presenter::Presenter(bool colours)
    : pixels_(Frame::kPixels), rgba_(colours ? Frame::kPixels * 4 : 0) {
    shown_.pixels = pixels_.data();
    shown_.rgba = colours ? rgba_.data() : nullptr;
}

void Presenter::NoteWritten(const Frame& picture) {
    pendingFirst_ = std::min(pendingFirst_, std::max(picture.writtenFirst, 0));
    pendingLast_ = std::max(pendingLast_, std::min(picture.writtenLast, Frame::kHeight - 1));
}

bool Presenter::Offer(const Frame& picture, double now) {
    NoteWritten(picture);
    const long slot = Slot(now);
    if (slot <= shownSlot_) {
        held_ = true;  // this slot has had its picture
        heldPicture_ = picture;
        return false;
    }
    return Show(picture, slot);
}

bool Presenter::TakeHeld(double now) {
    if (!held_) return false;
    const long slot = Slot(now);
    if (slot <= shownSlot_) return false;
    return Show(heldPicture_, slot);
}

bool Presenter::Show(const Frame& picture, long slot) {
    held_ = false;
    constexpr int kW = Frame::kWidth;
    int first = 0, last = Frame::kHeight - 1;
    // With the colours unchanged, only the rows that changed go out again (a blinking prompt
    // is one text row): the first and last changed row bound what the backend copies, and of
    // the rows between them only the changed ones are copied and expanded here. Rows no
    // picture since the last one shown has written are not even compared.
    const bool samePalette = anyShown_ && picture.palette == shown_.palette;
    auto same = [&](int y) {
        return SamePixels(picture.pixels + y * kW, pixels_.data() + y * kW, kW);
    };
    if (samePalette) {
        first = pendingFirst_;
        last = pendingLast_;
    }
    pendingFirst_ = Frame::kHeight;  // this picture is compared now
    pendingLast_ = -1;
    if (samePalette) {
        while (first <= last && same(first)) ++first;
        if (first > last) return false;  // the picture on screen is this one
        while (same(last)) --last;
    }
    shown_.palette = picture.palette;
    // Each run of changed rows is copied, then expanded in one call.
    int runFirst = -1;
    for (int y = first; y <= last + 1; ++y) {
        const bool changed = y <= last && (!samePalette || y == first || y == last || !same(y));
        if (changed) {
            const std::size_t from = static_cast<std::size_t>(y) * kW;
            std::memcpy(pixels_.data() + from, picture.pixels + from, kW);
            if (runFirst < 0) runFirst = y;
        } else if (runFirst >= 0) {
            if (shown_.rgba)
                ExpandFrame(pixels_.data(), shown_.palette, rgba_.data(), runFirst, y - 1);
            runFirst = -1;
        }
    }
    shown_.firstRow = first;
    shown_.lastRow = last;
    anyShown_ = true;
    shownSlot_ = slot;
    return true;
}

bool SamePixels(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    // Eight words of eight bytes a step, differences gathered before one branch: the same
    // speed wherever the library's memcmp would go byte by byte (the browser build's does).
    constexpr std::size_t kStep = 64;
    std::size_t i = 0;
    for (; i + kStep <= n; i += kStep) {
        std::uint64_t diff = 0;
        for (std::size_t w = 0; w < kStep; w += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a + i + w, 8);
            std::memcpy(&y, b + i + w, 8);
            diff |= x ^ y;
        }
        if (diff != 0) return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

void ExpandFrame(const std::uint8_t* pixels, const std::array<Rgb, 16>& palette, std::uint8_t* rgba,
                 int first, int last) {
    // The palette is applied here, when the picture goes out: a new background recolours
    // attribute 0 of everything on screen. Each attribute's four bytes are put together once
    // and stored as one word a pixel.
    std::array<std::uint32_t, 16> word{};
    for (std::size_t a = 0; a < word.size(); ++a) {
        const std::uint8_t bytes[4] = {palette[a].r, palette[a].g, palette[a].b, 255};
        std::memcpy(&word[a], bytes, 4);
    }
    const std::size_t end = static_cast<std::size_t>(last + 1) * Frame::kWidth;
    for (std::size_t i = static_cast<std::size_t>(first) * Frame::kWidth; i < end; ++i)
        std::memcpy(rgba + 4 * i, &word[pixels[i] & 15], 4);
}

}  // namespace sr

/*
 * Reduces RGBA pictures with linear weights worked out beforehand in whole numbers. Prepare fills
 * one table of Taps for columns and one for rows, and must come before ReducedRows and Reduce,
 * which read them. ReducedRows turns a range of program rows into the reduced rows that depend on
 * it; Reduce computes such a range, first across each program row, then between two of them.
 */
#include "platform/smooth_reduction.h"

#include <algorithm>
#include <cstddef>

#include "platform/frame.h"

namespace sr {

std::vector<SmoothReduction::Tap> SmoothReduction::Taps(int programSize, int whole,
                                                        int reducedSize) {
    // Reduced pixel x has its centre at u = (x + 1/2) N / n - 1/2 in the enlarged picture of
    // N pixels; in whole numbers u = num / den with num = (2x + 1) N - n and den = 2n.
    const long n = reducedSize, big = static_cast<long>(programSize) * whole;
    std::vector<Tap> taps(static_cast<std::size_t>(reducedSize));
    for (long x = 0; x < n; ++x) {
        const long num = (2 * x + 1) * big - n, den = 2 * n;
        long i = 0, weight = 0;
        if (num > 0) {
            i = num / den;
            weight = (num % den * 512 + den) / (2 * den);  // the fraction in 256ths, rounded
        }
        if (i >= big - 1) {
            i = big - 1;
            weight = 0;
        }
        Tap& t = taps[static_cast<std::size_t>(x)];
        // Back from enlarged to program pixels. For 640 columns, whole = 2 and n = 1000, x = 1 has
        // num 2840 and den 2000, so i = 1 with weight 108: enlarged pixels 1 and 2 are program
        // pixels 0 and 1. At x = 0 both are program pixel 0, and the weight becomes 0.
        t.a = static_cast<int>(i / whole);
        t.b = static_cast<int>(std::min(i + 1, big - 1) / whole);
        t.weight = t.a == t.b ? 0 : static_cast<int>(weight);
    }
    return taps;
}

void SmoothReduction::Prepare(int whole, int w, int h) {
    whole_ = whole;
    w_ = w;
    h_ = h;
    columns_ = Taps(Frame::kWidth, whole, w);
    rows_ = Taps(Frame::kHeight, whole, h);
}

void SmoothReduction::ReducedRows(int first, int last, int* from, int* to) const {
    *from = h_;
    *to = -1;
    for (int y = 0; y < h_; ++y) {
        const Tap& t = rows_[static_cast<std::size_t>(y)];
        // With weight 0 the second row adds nothing, so a change there does not count.
        const bool reads =
            (t.a >= first && t.a <= last) || (t.weight > 0 && t.b >= first && t.b <= last);
        if (!reads) continue;
        *from = std::min(*from, y);
        *to = y;
    }
}

void SmoothReduction::Reduce(const std::uint8_t* rgba, int from, int to, std::uint8_t* out,
                             int pitch) const {
    // A program row reduced across, in 256ths of a colour step (4 channels a pixel), kept
    // for the next reduced row, which mostly reads the same two.
    const std::size_t across = static_cast<std::size_t>(w_) * 4;
    std::vector<std::uint16_t> upper(across), lower(across);
    int upperRow = -1, lowerRow = -1;
    auto reduceAcross = [&](int row, std::vector<std::uint16_t>& into) {
        const std::uint8_t* p = rgba + static_cast<std::size_t>(row) * Frame::kWidth * 4;
        for (int x = 0; x < w_; ++x) {
            const Tap& t = columns_[static_cast<std::size_t>(x)];
            const std::uint8_t* a = p + 4 * t.a;
            const std::uint8_t* b = p + 4 * t.b;
            for (int c = 0; c < 4; ++c)
                into[4 * static_cast<std::size_t>(x) + c] =
                    static_cast<std::uint16_t>(a[c] * (256 - t.weight) + b[c] * t.weight);
        }
    };
    for (int y = from; y <= to; ++y, out += pitch) {
        const Tap& t = rows_[static_cast<std::size_t>(y)];
        // Going down, the first row needed is often the second of the reduced row before; swapping
        // the buffers together with their row numbers saves reducing it again.
        if (t.a != upperRow) {
            if (t.a == lowerRow) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                reduceAcross(t.a, upper);
                upperRow = t.a;
            }
        }
        if (t.weight > 0 && t.b != lowerRow) {
            reduceAcross(t.b, lower);
            lowerRow = t.b;
        }
        const unsigned wb = static_cast<unsigned>(t.weight), wa = 256 - wb;
        for (std::size_t i = 0; i < across; i += 4) {
            // Both passes weigh in 256ths, so the sum is in 65536ths and 32768 rounds it: colours
            // 100 and 200 with weight 64 give 8192000, which becomes 125. The largest buffered
            // value, 255 * 256 = 65280, still fits 16 bits.
            for (std::size_t c = 0; c < 3; ++c)
                out[i + c] = static_cast<std::uint8_t>(
                    (upper[i + c] * wa + lower[i + c] * wb + 32768) >> 16);
            out[i + 3] = 255;
        }
    }
}

}  // namespace sr

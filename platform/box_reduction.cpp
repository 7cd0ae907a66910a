/*
 * Scales a picture of colour indices to the device's size, each device pixel being the
 * area-weighted mean of the program pixels it covers. Prepare works out those weights for both
 * axes and must come before Update. Update compares the new picture with the copy it kept, maps
 * each changed block to the device pixels it reaches, has Reduce compute just these, and returns
 * the rectangles touched. Reduce takes a shorter path when no device pixel covers more than two
 * program pixels on either axis.
 */
#include "platform/box_reduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/frame.h"
#include "platform/presenter.h"

namespace sr {

// Lays both sizes on a line of program * out units: a program pixel is out units long, a device
// pixel program units. Each share is the overlap of the two, so the shares of one device pixel add
// up to program. From 4 to 3, device pixel 0 spans 0 to 4 and takes 3 units of pixel 0 and 1 of
// pixel 1; device pixel 1 takes 2 and 2. outSize must be at least 1.
void BoxReduction::Taps::Prepare(int programSize, int outSize) {
    program = programSize;
    out = outSize;
    first.assign(static_cast<std::size_t>(out), 0);
    count.assign(static_cast<std::size_t>(out), 0);
    start.assign(static_cast<std::size_t>(out), 0);
    share.clear();
    const long n = program, m = out;
    for (long d = 0; d < m; ++d) {
        const long a = d * n, b = a + n;
        const auto at = static_cast<std::size_t>(d);
        first[at] = static_cast<int>(a / m);
        start[at] = static_cast<int>(share.size());
        for (long i = a / m; i * m < b; ++i)
            share.push_back(static_cast<int>(std::min(b, (i + 1) * m) - std::max(a, i * m)));
        count[at] = static_cast<int>(share.size()) - start[at];
    }
    // An empty list tells Reduce to take the general path. It gets filled when no count exceeds 2,
    // as is sure when out is not smaller than program. A lone pixel is paired with itself at share
    // 0, so nothing past the last pixel is read.
    two.clear();
    if (*std::max_element(count.begin(), count.end()) > 2) return;
    for (std::size_t d = 0; d < first.size(); ++d) {
        const int* s = share.data() + start[d];
        two.push_back(count[d] == 2 ? Pair{first[d], first[d] + 1, s[0], s[1]}
                                    : Pair{first[d], first[d], s[0], 0});
    }
}

// Finds the device pixels with a share of program pixels a to b: the start rounds down, the end
// rounds up less one. From 4 to 3, pixel 1 alone gives 3 / 4 = 0 and 9 / 4 - 1 = 1, so device
// pixels 0 and 1.
BoxReduction::Span BoxReduction::Taps::Reached(int a, int b) const {
    a = std::max(a, 0);
    b = std::min(b, program - 1);
    if (a > b) return {};
    const long n = program, m = out;
    const long to = ((b + 1L) * m + n - 1) / n - 1;
    return {static_cast<int>(a * m / n), static_cast<int>(std::min(to, m - 1))};
}

void BoxReduction::Prepare(int w, int h) {
    across_.Prepare(Frame::kWidth, w);
    down_.Prepare(Frame::kHeight, h);
    // The kept picture was reduced to the former size, so the next Update must redo everything.
    Forget();
}

void BoxReduction::Forget() {
    kept_.clear();
    keptColours_.clear();
}

// The caller's out must still hold the last result, since unchanged pixels are not written again.
// A change outside the given rows and columns stays different from the kept copy, so a later call
// that covers it still finds it. The returned list lasts until the next call.
const std::vector<BoxReduction::Area>& BoxReduction::Update(const std::uint8_t* pixels,
                                                            const std::uint8_t* rgb, int first,
                                                            int last, int x0, int x1,
                                                            std::uint8_t* out) {
    constexpr int kW = Frame::kWidth, kH = Frame::kHeight, kBlock = 8;
    areas_.clear();
    Area band;
    auto grow = [&](Span rows, Span columns) {
        if (rows.from > rows.to || columns.from > columns.to) return;
        if (band.rows.from > band.rows.to) {
            band = {rows, columns};
            return;
        }
        band.rows = {std::min(band.rows.from, rows.from), std::max(band.rows.to, rows.to)};
        band.columns = {std::min(band.columns.from, columns.from),
                        std::max(band.columns.to, columns.to)};
    };
    // With other colours the same indices look different, so a comparison of indices alone would
    // miss the change.
    if (kept_.empty() || !std::equal(keptColours_.begin(), keptColours_.end(), rgb)) {
        kept_.assign(pixels, pixels + Frame::kPixels);
        keptColours_.assign(rgb, rgb + 48);
        const Area all{{0, Height() - 1}, {0, Width() - 1}};
        Reduce(pixels, rgb, all.rows, all.columns, out);
        areas_.push_back(all);
        return areas_;
    }
    first = std::max(first, 0);
    last = std::min(last, kH - 1);
    // Rounded down to a block edge, 13 to 8, so the eight bytes read at each bx stay within the
    // row even when x1 lies inside the block.
    x0 = std::max(x0, 0) / kBlock * kBlock;
    static_assert(kW % kBlock == 0 && kBlock == 8, "a block's row is one word");
    x1 = std::min(x1, kW - 1);
    const std::size_t across = static_cast<std::size_t>(x1 + 1 - x0);
    for (int by = first; by <= last; by += kBlock) {
        int rows = std::min(kBlock, last + 1 - by);
        // Rows that have not changed between x0 and x1 at the band's ends are left out.
        auto same = [&](int y) {
            const std::size_t at = static_cast<std::size_t>(y) * kW + x0;
            return SamePixels(pixels + at, kept_.data() + at, across);
        };
        int top = by;
        while (rows > 0 && same(top)) {
            ++top;
            --rows;
        }
        while (rows > 0 && same(top + rows - 1)) --rows;
        if (rows == 0) continue;
        band = Area{};
        for (int bx = x0; bx <= x1; bx += kBlock) {
            // A block is one word of eight bytes a row: the rows that differ, and the
            // columns, from the bytes of all their differences together. Only the device
            // pixels around those are redone (a curve that moved by a step differs in a
            // few pixels of the blocks it crosses).
            std::uint64_t diff = 0;
            int rowFrom = -1, rowTo = -1;
            for (int y = top; y < top + rows; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * kW + bx;
                std::uint64_t now, before;
                std::memcpy(&now, pixels + at, 8);
                std::memcpy(&before, kept_.data() + at, 8);
                if (now == before) continue;
                diff |= now ^ before;
                if (rowFrom < 0) rowFrom = y;
                rowTo = y;
                std::memcpy(kept_.data() + at, &now, 8);
            }
            if (rowFrom < 0) continue;
            // The bytes in memory order are the columns in order.
            static_assert(std::endian::native == std::endian::little, "byte 0 is bits 0..7");
            // Differences in columns 2 and 5 put the lowest set bit in 16..23 and the highest in
            // 40..47; divided by 8 these give 2 and 5.
            const int from = bx + std::countr_zero(diff) / 8;
            const int to = bx + (63 - std::countl_zero(diff)) / 8;
            const Span r = RowsReached(rowFrom, rowTo), c = ColumnsReached(from, to);
            // Computes from the whole current picture, not from the difference, so a device pixel
            // shared by two changed blocks is merely computed twice with the same result.
            Reduce(pixels, rgb, r, c, out);
            grow(r, c);
        }
        if (band.rows.from <= band.rows.to) areas_.push_back(band);
    }
    return areas_;
}

namespace {

// The shares add up to kWidth across and kHeight down, so the weights of one device pixel add up
// to kWhole. Adding kHalf before dividing rounds to nearest: half 255 and half 0 gives 128. A sum
// can reach 255 * kWhole + kHalf, which must fit in an int.
constexpr int kWhole = Frame::kWidth * Frame::kHeight, kHalf = kWhole / 2;

// Each colour as the four bytes of a device pixel, for a device pixel that covers one
// colour alone (most of them: the shares then add up to the colour itself).
std::array<std::uint32_t, 16> Words(const std::uint8_t* rgb) {
    std::array<std::uint32_t, 16> word{};
    for (std::size_t c = 0; c < word.size(); ++c) {
        const std::uint8_t bytes[4] = {rgb[3 * c], rgb[3 * c + 1], rgb[3 * c + 2], 255};
        std::memcpy(&word[c], bytes, 4);
    }
    return word;
}

}  // namespace

// Needs both pair lists filled and spans already clamped, as Reduce provides. Shares of 3 and 1 on
// both axes weigh the four pixels 9, 3, 3 and 1.
void BoxReduction::ReduceByPairs(const std::uint8_t* pixels, const std::uint8_t* rgb, Span rows,
                                 Span columns, std::uint8_t* out) const {
    constexpr int kW = Frame::kWidth;
    const std::array<std::uint32_t, 16> word = Words(rgb);
    const std::size_t w = static_cast<std::size_t>(across_.out);
    for (int e = rows.from; e <= rows.to; ++e) {
        const Pair& down = down_.two[static_cast<std::size_t>(e)];
        const std::uint8_t* upper = pixels + static_cast<std::size_t>(down.a) * kW;
        const std::uint8_t* lower = pixels + static_cast<std::size_t>(down.b) * kW;
        std::uint8_t* o = out + static_cast<std::size_t>(e) * w * 4;
        for (int d = columns.from; d <= columns.to; ++d) {
            const Pair& x = across_.two[static_cast<std::size_t>(d)];
            // The mask keeps the index within the 16 colours of word and rgb.
            const int p = upper[x.a] & 15, q = upper[x.b] & 15;
            const int r = lower[x.a] & 15, s = lower[x.b] & 15;
            if (p == q && p == r && p == s) {
                std::memcpy(o + 4 * static_cast<std::size_t>(d), &word[static_cast<std::size_t>(p)],
                            4);
                continue;
            }
            const std::uint8_t *cp = rgb + 3 * p, *cq = rgb + 3 * q;
            const std::uint8_t *cr = rgb + 3 * r, *cs = rgb + 3 * s;
            std::uint8_t bytes[4] = {0, 0, 0, 255};
            const auto xa = static_cast<unsigned>(x.shareA), xb = static_cast<unsigned>(x.shareB);
            const auto ya = static_cast<unsigned>(down.shareA);
            const auto yb = static_cast<unsigned>(down.shareB);
            for (int ch = 0; ch < 3; ++ch) {
                const unsigned sum =
                    ya * (xa * cp[ch] + xb * cq[ch]) + yb * (xa * cr[ch] + xb * cs[ch]);
                bytes[ch] = static_cast<std::uint8_t>((sum + unsigned{kHalf}) / unsigned{kWhole});
            }
            std::memcpy(o + 4 * static_cast<std::size_t>(d), bytes, 4);
        }
    }
}

void BoxReduction::Reduce(const std::uint8_t* pixels, const std::uint8_t* rgb, Span rows,
                          Span columns, std::uint8_t* out) const {
    constexpr int kW = Frame::kWidth;
    const int w = across_.out;
    rows.from = std::max(rows.from, 0);
    rows.to = std::min(rows.to, down_.out - 1);
    columns.from = std::max(columns.from, 0);
    columns.to = std::min(columns.to, w - 1);
    if (!across_.two.empty() && !down_.two.empty()) {
        ReduceByPairs(pixels, rgb, rows, columns, out);
        return;
    }
    const std::array<std::uint32_t, 16> word = Words(rgb);
    for (int e = rows.from; e <= rows.to; ++e) {
        const auto ey = static_cast<std::size_t>(e);
        const int nj = down_.count[ey];
        const int* sy = down_.share.data() + down_.start[ey];
        const std::uint8_t* top = pixels + static_cast<std::size_t>(down_.first[ey]) * kW;
        std::uint8_t* o = out + (ey * static_cast<std::size_t>(w)) * 4;
        for (int d = columns.from; d <= columns.to; ++d) {
            const auto dx = static_cast<std::size_t>(d);
            const int ni = across_.count[dx];
            const std::uint8_t* p = top + across_.first[dx];
            const int a = p[0] & 15;
            // Stays true while every covered pixel has the colour of the first; the weighted sums
            // can then be skipped.
            bool one = true;
            for (int l = 0; l < nj && one; ++l)
                for (int k = 0; k < ni; ++k)
                    if ((p[l * kW + k] & 15) != a) {
                        one = false;
                        break;
                    }
            if (one) {
                std::memcpy(o + 4 * dx, &word[static_cast<std::size_t>(a)], 4);
                continue;
            }
            const int* sx = across_.share.data() + across_.start[dx];
            // Starting at kHalf builds the rounding in. Each row is summed with its across shares
            // first, and that sum is then weighted once by the row's own share.
            int r = kHalf, g = kHalf, b = kHalf;
            for (int l = 0; l < nj; ++l) {
                int rr = 0, gg = 0, bb = 0;
                for (int k = 0; k < ni; ++k) {
                    const std::uint8_t* c = rgb + 3 * (p[l * kW + k] & 15);
                    rr += sx[k] * c[0];
                    gg += sx[k] * c[1];
                    bb += sx[k] * c[2];
                }
                r += sy[l] * rr;
                g += sy[l] * gg;
                b += sy[l] * bb;
            }
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(r / kWhole),
                                           static_cast<std::uint8_t>(g / kWhole),
                                           static_cast<std::uint8_t>(b / kWhole), 255};
            std::memcpy(o + 4 * dx, bytes, 4);
        }
    }
}

}  // namespace sr

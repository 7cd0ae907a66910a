// The reduction by area against the overlap of each device pixel with each program pixel,
// worked out pixel by pixel, at the room sizes the page meets; and a change of a few pixels
// reduced alone against the whole new picture reduced.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/box_reduction.h"
#include "platform/frame.h"

namespace sr {
namespace {

constexpr int kW = Frame::kWidth, kH = Frame::kHeight;

// Sixteen colours that differ in every channel, so that a wrong weight shows in each.
std::array<std::uint8_t, 48> Colours() {
    std::array<std::uint8_t, 48> rgb{};
    for (int c = 0; c < 16; ++c) {
        rgb[3 * c] = static_cast<std::uint8_t>(c * 17);
        rgb[3 * c + 1] = static_cast<std::uint8_t>(255 - c * 13);
        rgb[3 * c + 2] = static_cast<std::uint8_t>((c * 71) % 256);
    }
    return rgb;
}

// Runs of one colour and single pixels, the high bits of the attributes set now and then
// (only the low four name the colour).
std::vector<std::uint8_t> Pattern(std::uint32_t seed) {
    std::vector<std::uint8_t> p(Frame::kPixels);
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::uint8_t colour = 0;
    for (std::uint8_t& a : p) {
        if (next() % 3 == 0) colour = static_cast<std::uint8_t>(next() % 16);
        a = static_cast<std::uint8_t>(colour | (next() % 5 == 0 ? 0x30 : 0));
    }
    return p;
}

long Overlap(long a0, long a1, long b0, long b1) {
    return std::max(0L, std::min(a1, b1) - std::max(a0, b0));
}

// Device pixel (dx, dy) of w x h, from every program pixel by the area both cover.
std::array<int, 3> Expected(const std::vector<std::uint8_t>& pixels,
                            const std::array<std::uint8_t, 48>& rgb, int w, int h, int dx, int dy) {
    std::array<long, 3> sum{};
    for (int y = dy * kH / h; y < kH && y * static_cast<long>(h) < (dy + 1L) * kH; ++y) {
        const long down = Overlap(dy * long{kH}, (dy + 1L) * kH, y * long{h}, (y + 1L) * h);
        for (int x = dx * kW / w; x < kW && x * static_cast<long>(w) < (dx + 1L) * kW; ++x) {
            const long across = Overlap(dx * long{kW}, (dx + 1L) * kW, x * long{w}, (x + 1L) * w);
            const int c = pixels[static_cast<std::size_t>(y) * kW + x] & 15;
            for (int ch = 0; ch < 3; ++ch) sum[ch] += across * down * rgb[3 * c + ch];
        }
    }
    std::array<int, 3> out{};
    for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<int>((sum[ch] + kW * kH / 2) / (kW * kH));
    return out;
}

// The device pixels of `out` that differ from the overlaps worked out here.
int PixelsOff(const std::vector<std::uint8_t>& pixels, const std::array<std::uint8_t, 48>& rgb,
              int w, int h, const std::vector<std::uint8_t>& out) {
    int off = 0;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) {
            const std::array<int, 3> e = Expected(pixels, rgb, w, h, dx, dy);
            const std::uint8_t* got = out.data() + 4 * (static_cast<std::size_t>(dy) * w + dx);
            if (got[0] != e[0] || got[1] != e[1] || got[2] != e[2] || got[3] != 255) ++off;
        }
    return off;
}

// True when the first and the last device pixel of `s` each overlap program pixels a..b,
// along a direction of `program` program pixels and `device` device pixels.
bool EndsOverlap(BoxReduction::Span s, int a, int b, long program, long device) {
    auto overlaps = [&](long d) {
        return Overlap(d * program, (d + 1) * program, a * device, (b + 1L) * device) > 0;
    };
    return overlaps(s.from) && overlaps(s.to);
}

struct Room {
    int w, h;
};
// Reduced rooms: laptops and projectors (enlarged 2, reduced), below one (1280 x 800 at
// 1.55, 600 x 450 at 0.83, 1024 x 768 at 1.5), a pixel short of whole factors, odd sizes.
constexpr Room kRooms[] = {{992, 744}, {556, 417}, {960, 720}, {1279, 959},
                           {641, 481}, {1, 1},     {37, 700},  {2000, 3}};

TEST(BoxReduction, EveryDevicePixelIsTheOverlapOfTheProgramPixels) {
    const auto rgb = Colours();
    const auto pixels = Pattern(12345);
    for (const Room& r : kRooms) {
        BoxReduction b;
        b.Prepare(r.w, r.h);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(r.w) * r.h * 4);
        b.Reduce(pixels.data(), rgb.data(), {0, r.h - 1}, {0, r.w - 1}, out.data());
        EXPECT_EQ(PixelsOff(pixels, rgb, r.w, r.h, out), 0) << r.w << " x " << r.h;
    }
}

TEST(BoxReduction, AChangeReducedAloneGivesTheWholeNewPicture) {
    const auto rgb = Colours();
    // Changed rectangles: a text cell, a row, a column, a corner, one pixel at each edge.
    struct Change {
        int x0, y0, x1, y1;
    };
    constexpr Change kChanges[] = {{300, 200, 307, 213}, {0, 100, 639, 100}, {77, 0, 77, 479},
                                   {600, 440, 639, 479}, {0, 0, 0, 0},       {639, 479, 639, 479}};
    for (const Room& r : {kRooms[0], kRooms[1], kRooms[4]}) {
        BoxReduction b;
        b.Prepare(r.w, r.h);
        ASSERT_EQ(b.Width(), r.w);
        ASSERT_EQ(b.Height(), r.h);
        for (const Change& c : kChanges) {
            auto pixels = Pattern(777);
            std::vector<std::uint8_t> out(static_cast<std::size_t>(r.w) * r.h * 4);
            b.Reduce(pixels.data(), rgb.data(), {0, r.h - 1}, {0, r.w - 1}, out.data());
            for (int y = c.y0; y <= c.y1; ++y)
                for (int x = c.x0; x <= c.x1; ++x) {
                    std::uint8_t& a = pixels[static_cast<std::size_t>(y) * kW + x];
                    a = static_cast<std::uint8_t>((a + 5) & 15);
                }
            const BoxReduction::Span rows = b.RowsReached(c.y0, c.y1);
            const BoxReduction::Span columns = b.ColumnsReached(c.x0, c.x1);
            b.Reduce(pixels.data(), rgb.data(), rows, columns, out.data());
            EXPECT_EQ(PixelsOff(pixels, rgb, r.w, r.h, out), 0)
                << r.w << " x " << r.h << ", changed " << c.x0 << "," << c.y0 << ".." << c.x1 << ","
                << c.y1;
            // No more than the device pixels that cover a changed one: the first and last
            // of each span overlap the change.
            EXPECT_TRUE(EndsOverlap(rows, c.y0, c.y1, kH, r.h));
            EXPECT_TRUE(EndsOverlap(columns, c.x0, c.x1, kW, r.w));
        }
    }
}

// Updates as the page makes them: the whole picture first, then pictures that differ in a
// few places, each given with the rows and columns that may differ; a change of colours
// and a forgotten reduction do it all again.
// The areas an update redid, as one around them all.
BoxReduction::Area Around(const std::vector<BoxReduction::Area>& areas) {
    BoxReduction::Area all{{1 << 20, -1}, {1 << 20, -1}};
    for (const BoxReduction::Area& a : areas) {
        all.rows = {std::min(all.rows.from, a.rows.from), std::max(all.rows.to, a.rows.to)};
        all.columns = {std::min(all.columns.from, a.columns.from),
                       std::max(all.columns.to, a.columns.to)};
    }
    return all;
}

TEST(BoxReduction, UpdatesRedoTheChangedBlocksAndStayExact) {
    const auto rgb = Colours();
    const Room r = kRooms[0];
    BoxReduction b;
    b.Prepare(r.w, r.h);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(r.w) * r.h * 4);
    auto pixels = Pattern(4242);
    BoxReduction::Area a =
        Around(b.Update(pixels.data(), rgb.data(), 0, kH - 1, 0, kW - 1, out.data()));
    EXPECT_EQ(a.rows.from, 0);
    EXPECT_EQ(a.rows.to, r.h - 1);
    EXPECT_EQ(a.columns.to, r.w - 1);
    EXPECT_EQ(PixelsOff(pixels, rgb, r.w, r.h, out), 0);

    // Two changes far apart within the rows and columns given: a pixel at 10,20 and one at
    // 500,300; rows 0..479 and all columns given, as for a picture whose rows all may differ.
    for (auto [x, y] : {std::pair{10, 20}, std::pair{500, 300}}) {
        std::uint8_t& p = pixels[static_cast<std::size_t>(y) * kW + x];
        p = static_cast<std::uint8_t>((p + 1) & 15);
    }
    const std::vector<BoxReduction::Area> areas =
        b.Update(pixels.data(), rgb.data(), 0, kH - 1, 0, kW - 1, out.data());
    EXPECT_EQ(PixelsOff(pixels, rgb, r.w, r.h, out), 0);
    // One area for each: the device pixels around the pixel changed.
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].rows.from, b.RowsReached(20, 20).from);
    EXPECT_EQ(areas[0].columns.to, b.ColumnsReached(10, 10).to);
    EXPECT_EQ(areas[1].rows.to, b.RowsReached(300, 300).to);
    EXPECT_EQ(areas[1].columns.from, b.ColumnsReached(500, 500).from);
    a = Around(areas);
    // Together they span both, and no more than the blocks of 8 x 8 around them.
    EXPECT_LE(a.rows.from, b.RowsReached(20, 20).from);
    EXPECT_GE(a.rows.from, b.RowsReached(16, 16).from);
    EXPECT_GE(a.rows.to, b.RowsReached(300, 300).to);
    EXPECT_LE(a.rows.to, b.RowsReached(303, 303).to);
    EXPECT_LE(a.columns.from, b.ColumnsReached(10, 10).from);
    EXPECT_GE(a.columns.to, b.ColumnsReached(500, 500).to);
    EXPECT_LE(a.columns.to, b.ColumnsReached(503, 503).to);

    // The same picture again: nothing to redo.
    EXPECT_TRUE(b.Update(pixels.data(), rgb.data(), 0, kH - 1, 0, kW - 1, out.data()).empty());

    // A change at the right and lower edges, given as exactly its rows and columns.
    for (int y = 470; y < kH; ++y)
        for (int x = 630; x < kW; ++x) pixels[static_cast<std::size_t>(y) * kW + x] ^= 7;
    b.Update(pixels.data(), rgb.data(), 470, kH - 1, 630, kW - 1, out.data());
    EXPECT_EQ(PixelsOff(pixels, rgb, r.w, r.h, out), 0);

    // New colours: every device pixel again, whatever rows are named.
    auto other = rgb;
    other[0] = 99;
    a = Around(b.Update(pixels.data(), other.data(), 5, 5, 0, 0, out.data()));
    EXPECT_EQ(a.rows.to - a.rows.from + 1, r.h);
    EXPECT_EQ(PixelsOff(pixels, other, r.w, r.h, out), 0);

    // Forgotten (the device pixels lost): all again, though the picture is the same.
    std::fill(out.begin(), out.end(), 0);
    b.Forget();
    b.Update(pixels.data(), other.data(), 0, 0, 0, 0, out.data());
    EXPECT_EQ(PixelsOff(pixels, other, r.w, r.h, out), 0);
}

}  // namespace
}  // namespace sr

// The picture reduced to a room of w x h device pixels by area, as the browser page shows it
// where no whole factor fills the room: each device pixel takes the colours of the program
// pixels it covers, each weighted by the share of the device pixel it covers. That is the same
// as enlarging by whole pixels and reducing smoothly (a box filter), and every program pixel
// weighs the same. All in whole numbers, so the result is exact and the same wherever it is
// computed: the page's graphics processor draws the same pixels from the same shares.
//
// Across, program pixel i covers [i w, (i+1) w) and device pixel d covers [d 640, (d+1) 640);
// the share of i in d is their overlap (1..640; the shares of a device pixel add up to 640).
// Down the same with h and 480. A device pixel's colour is the sum of share across x share
// down x colour over its program pixels, divided by 640 x 480 and rounded.
#pragma once

#include <cstdint>
#include <vector>

namespace sr {

class BoxReduction {
public:
    // The device pixels that program pixels first..last of a row or column reach.
    struct Span {
        int from = 0, to = -1;
    };

    // The shares for this size (w, h >= 1), computed once for it.
    void Prepare(int w, int h);
    int Width() const { return across_.out; }
    int Height() const { return down_.out; }
    Span ColumnsReached(int first, int last) const { return across_.Reached(first, last); }
    Span RowsReached(int first, int last) const { return down_.Reached(first, last); }

    // Device rows `rows` and columns `columns` of the picture (640 x 480 attributes, 0..15 in
    // the low four bits) in the colours `rgb` (16 x R, G, B) into out, the w x h picture in
    // 4 bytes R, G, B, A a pixel (A 255); the other device pixels stay as they are.
    void Reduce(const std::uint8_t* pixels, const std::uint8_t* rgb, Span rows, Span columns,
                std::uint8_t* out) const;

    // Device pixels redone by Update: the rows and columns of an area around them.
    struct Area {
        Span rows, columns;
    };
    // Brings out (as Reduce fills it) up to the picture, where the picture may differ from
    // the one last given only in program rows first..last and columns x0..x1: in each block
    // of 8 x 8 program pixels that changed, the device pixels around its changed pixels are
    // reduced again (all of the picture the first time after Prepare and when the colours
    // changed). Returns the areas redone, one for each band of 8 program rows that changed
    // (or one for all), in order down, valid until the next Update.
    const std::vector<Area>& Update(const std::uint8_t* pixels, const std::uint8_t* rgb, int first,
                                    int last, int x0, int x1, std::uint8_t* out);
    // The next Update reduces all of the picture (out may have lost it).
    void Forget();

private:
    // For each device pixel along one direction: its first program pixel, how many it
    // covers, and where their shares start in `share`.
    // Where no device pixel covers more than two (the picture enlarged), the same as two
    // pixels and two shares each (`two`: a device pixel inside one program pixel has its
    // second pixel the same, of share 0).
    struct Pair {
        int a, b, shareA, shareB;
    };
    struct Taps {
        int program = 0, out = 0;
        std::vector<int> first, count, start, share;
        std::vector<Pair> two;  // empty where some device pixel covers more
        void Prepare(int programSize, int outSize);
        Span Reached(int a, int b) const;
    };
    Taps across_, down_;
    // The picture and colours out was last brought up to (none after Prepare).
    std::vector<std::uint8_t> kept_;
    std::vector<std::uint8_t> keptColours_;
    std::vector<Area> areas_;

    void ReduceByPairs(const std::uint8_t* pixels, const std::uint8_t* rgb, Span rows, Span columns,
                       std::uint8_t* out) const;
};

}  // namespace sr

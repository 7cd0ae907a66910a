// The picture reduced smoothly to a room, as the scale rule asks when no whole factor fills
// it: enlarged with whole pixels to `whole` times its size, then reduced linearly (pixel
// centres on pixel centres) to w x h. Both steps are taken at once from the picture's own
// pixels, and each reduced row depends only on its two program rows, so that a change of a
// few rows is reduced alone and comes out exactly as reducing the whole picture would.
#pragma once

#include <cstdint>
#include <vector>

namespace sr {

class SmoothReduction {
public:
    // Tables for this enlargement and size (w, h >= 1).
    void Prepare(int whole, int w, int h);
    bool PreparedFor(int whole, int w, int h) const {
        return whole == whole_ && w == w_ && h == h_;
    }
    // The reduced rows that program rows first..last reach; from > to when none.
    void ReducedRows(int first, int last, int* from, int* to) const;
    // Reduced rows from..to of the 640 x 480 picture (4 bytes R, G, B, A a pixel) into out:
    // row `from` at out, the next `pitch` bytes on; A is 255.
    void Reduce(const std::uint8_t* rgba, int from, int to, std::uint8_t* out, int pitch) const;

private:
    // One reduced column or row: the two program columns or rows it lies between and the
    // weight of the second, 0..256.
    struct Tap {
        int a = 0, b = 0, weight = 0;
    };
    static std::vector<Tap> Taps(int programSize, int whole, int reducedSize);

    int whole_ = 0, w_ = 0, h_ = 0;
    std::vector<Tap> columns_, rows_;
};

}  // namespace sr

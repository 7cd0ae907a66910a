// The font record format: where each field lies. Written by the font compiler (tools/fontc),
// read by the loader (textkit.cpp) and taken apart by the tests, all from this one table.
//
// All words are 16 bits, little-endian. Glyph records follow the header in code order; each
// is a width byte, a height byte and `height` rows of RowBytes(width) bytes, the leftmost
// pixel in the most significant bit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sr::font_record {

inline constexpr std::size_t kCellWidth = 0;      // word: nominal cell width
inline constexpr std::size_t kCellHeight = 2;     // word: nominal cell height
inline constexpr std::size_t kType = 4;           // word: kBitmapType
inline constexpr std::size_t kTableSize = 8;      // word: kCodes
inline constexpr std::size_t kDrawable = 10;      // word: codes 0 .. drawable-1 have glyphs
inline constexpr std::size_t kName = 34;          // 16-bit characters up to kOffsetTable
inline constexpr std::size_t kOffsetTable = 100;  // kCodes words: where each glyph record lies
inline constexpr std::size_t kEndOffset = 612;    // word: the end of the last glyph record
inline constexpr std::size_t kRecordsAt = 620;    // the first glyph record

inline constexpr int kBitmapType = 3;
inline constexpr int kCodes = 256;

// Where the offset of the glyph record of `code` is kept.
constexpr std::size_t GlyphOffsetAt(int code) {
    return kOffsetTable + 2 * static_cast<std::size_t>(code);
}

// Bytes per glyph row.
constexpr int RowBytes(int width) {
    return (width + 7) / 8;
}

// The bit of column x within its byte.
constexpr std::uint8_t InkBit(int x) {
    return static_cast<std::uint8_t>(0x80 >> (x & 7));
}

// True when column x of row y of a glyph `width` pixels wide is ink.
constexpr bool Ink(const std::uint8_t* rows, int width, int x, int y) {
    return (rows[static_cast<std::size_t>(y) * RowBytes(width) + (x >> 3)] & InkBit(x)) != 0;
}

}  // namespace sr::font_record

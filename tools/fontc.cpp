// Font compiler: turns the glyph art of fonts/*.txt into the font record format the text kit
// loads, and writes a C++ source with the records and the 8 x 16 cell images.
//
//   fontc OUT.cpp font31.txt font32.txt font35.txt cell8x16.txt
//
// Art format: "//" starts a comment line; "font N" (or "font cell"), "cell W H",
// "drawable N", "words A B" (the two informational header words at 12 and 16) head the file;
// "code C width W ..." starts a glyph, followed by its rows of exactly W characters,
// '#' ink and '.' blank, top row first. Blank rows after the last one given are blank.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/text/font_record.h"

namespace {

struct Glyph {
    int width = -1;
    std::vector<std::string> rows;
};

struct Art {
    std::string name;
    int cellWidth = 0, cellHeight = 0, drawable = 256, wordA = 0, wordB = 0;
    std::map<int, Glyph> glyphs;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    std::cerr << file << ":" << line << ": " << what << "\n";
    std::exit(1);
}

Art ReadArt(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail(path, 0, "cannot open");
    Art art;
    std::string line;
    int lineNo = 0;
    Glyph* current = nullptr;
    int currentCode = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        if (line.find_first_not_of(".#") == std::string::npos) {
            if (!current) Fail(path, lineNo, "glyph row outside a glyph");
            if (static_cast<int>(line.size()) != current->width)
                Fail(path, lineNo,
                     "row of code " + std::to_string(currentCode) + " is " +
                         std::to_string(line.size()) + " wide, the glyph " +
                         std::to_string(current->width));
            current->rows.push_back(line);
            continue;
        }
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "font") {
            words >> art.name;
        } else if (key == "cell") {
            words >> art.cellWidth >> art.cellHeight;
        } else if (key == "drawable") {
            words >> art.drawable;
        } else if (key == "words") {
            words >> art.wordA >> art.wordB;
        } else if (key == "code") {
            std::string w;
            int code = -1, width = -1;
            words >> code >> w >> width;
            if (!words || w != "width" || code < 0 || code > 255 || width < 0 || width > 255)
                Fail(path, lineNo, "expected: code C width W");
            if (art.glyphs.count(code)) Fail(path, lineNo, "code given twice");
            current = &art.glyphs[code];
            current->width = width;
            currentCode = code;
        } else {
            Fail(path, lineNo, "unknown line");
        }
    }
    if (art.cellWidth <= 0 || art.cellHeight <= 0) Fail(path, lineNo, "no cell size");
    return art;
}

void Word(std::vector<std::uint8_t>& d, std::size_t at, int v) {
    d[at] = static_cast<std::uint8_t>(v & 0xFF);
    d[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

std::vector<std::uint8_t> Compile(const Art& art, const std::string& path) {
    using namespace sr::font_record;
    const int bytesPerRow = RowBytes(art.cellWidth);
    const int widthLimit = std::max(art.cellWidth, art.cellHeight);
    std::vector<std::uint8_t> d(kRecordsAt, 0);
    // The header words in order from kCellWidth; the loader reads the named ones.
    const int header[] = {art.cellWidth,
                          art.cellHeight,
                          kBitmapType,
                          0,
                          kCodes,
                          art.drawable,
                          art.wordA,
                          0,
                          art.wordB,
                          0,
                          bytesPerRow,
                          bytesPerRow * art.cellHeight,
                          32,
                          32,
                          16,
                          1,
                          16};
    static_assert(kType == 2 * 2 && kTableSize == 2 * 4 && kDrawable == 2 * 5 &&
                  2 * std::size(header) <= kName);
    for (std::size_t i = 0; i < std::size(header); ++i) Word(d, kCellWidth + 2 * i, header[i]);
    // Name area: the font number as 16-bit characters.
    std::string label = "font " + art.name;
    for (std::size_t i = 0; i < label.size() && kName + 2 * i < kOffsetTable; ++i)
        Word(d, kName + 2 * i, label[i]);
    for (int c = 0; c < kCodes; ++c) {
        auto it = art.glyphs.find(c);
        if (it == art.glyphs.end()) {
            if (c < art.drawable) Fail(path, 0, "no glyph for drawable code " + std::to_string(c));
            continue;  // offset 0: never read
        }
        if (c >= art.drawable) Fail(path, 0, "glyph for undrawable code " + std::to_string(c));
        const Glyph& g = it->second;
        std::size_t h = g.rows.size();
        while (h > 0 && g.rows[h - 1].find('#') == std::string::npos) --h;  // top-aligned
        if (g.width > widthLimit || static_cast<int>(h) > art.cellHeight)
            Fail(path, 0, "code " + std::to_string(c) + " does not fit the cell");
        if (d.size() > 0xFFFF) Fail(path, 0, "font data too large");
        Word(d, GlyphOffsetAt(c), static_cast<int>(d.size()));
        d.push_back(static_cast<std::uint8_t>(g.width));
        d.push_back(static_cast<std::uint8_t>(h));
        const int rowBytes = RowBytes(g.width);
        for (std::size_t r = 0; r < h; ++r)
            for (int b = 0; b < rowBytes; ++b) {
                std::uint8_t v = 0;
                for (int i = 0; i < 8; ++i) {
                    int x = 8 * b + i;
                    if (x < g.width && g.rows[r][x] == '#') v |= InkBit(x);
                }
                d.push_back(v);
            }
    }
    Word(d, kEndOffset, static_cast<int>(d.size()));
    return d;
}

void EmitArray(std::ostream& out, const std::string& name, const std::vector<std::uint8_t>& d) {
    out << "constexpr std::uint8_t " << name << "[" << d.size() << "] = {";
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (i % 20 == 0) out << "\n   ";
        out << " " << static_cast<int>(d[i]) << ",";
    }
    out << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: fontc OUT.cpp font31.txt font32.txt font35.txt cell8x16.txt\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Generated by tools/fontc from the glyph art in fonts/. Do not edit.\n"
           "#include \"graphics/text/textkit.h\"\n\nnamespace sr {\nnamespace {\n\n";
    std::vector<std::string> numbers;
    for (int i = 2; i <= 4; ++i) {
        Art art = ReadArt(argv[i]);
        EmitArray(out, "kFont" + art.name, Compile(art, argv[i]));
        numbers.push_back(art.name);
    }
    Art cells = ReadArt(argv[5]);
    if (cells.cellWidth != 8 || cells.cellHeight != 16) Fail(argv[5], 0, "cells must be 8 x 16");
    out << "constexpr std::array<std::array<std::uint8_t, 16>, 256> kCells = {{\n";
    for (int c = 0; c < 256; ++c) {
        auto it = cells.glyphs.find(c);
        if (it == cells.glyphs.end() || it->second.width != 8 || it->second.rows.size() > 16)
            Fail(argv[5], 0, "code " + std::to_string(c) + " needs 8 columns and at most 16 rows");
        out << "    {{";
        for (int r = 0; r < 16; ++r) {
            int v = 0;
            if (r < static_cast<int>(it->second.rows.size()))
                for (int x = 0; x < 8; ++x)
                    if (it->second.rows[r][x] == '#') v |= sr::font_record::InkBit(x);
            out << v << (r < 15 ? "," : "");
        }
        out << "}},\n";
    }
    out << "}};\n\n}  // namespace\n\n"
           "std::span<const std::uint8_t> EmbeddedFontRecord(int number) {\n"
           "    switch (number) {\n";
    for (const auto& n : numbers) out << "    case " << n << ": return kFont" << n << ";\n";
    out << "    default: return {};\n    }\n}\n\n"
           "const std::array<std::array<std::uint8_t, 16>, 256>& CellFontImages() { return kCells; "
           "}\n\n"
           "}  // namespace sr\n";
    // Write only when the text changed, so an unchanged font does not rebuild its users.
    std::string text = out.str();
    {
        std::ifstream old(argv[1], std::ios::binary);
        std::ostringstream prev;
        prev << old.rdbuf();
        if (old && prev.str() == text) return 0;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << text;
    if (!file) {
        std::cerr << "fontc: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}

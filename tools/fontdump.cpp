// Renders the code page 437 repertoire of an outline or bitmap font in monochrome and prints
// every glyph as text art with its metrics. Used once to derive the glyph art in fonts/;
// the committed art, not this output, is what the build compiles.
//
//   fontdump FONTFILE PIXELSIZE
//
// Output per code: "code C U+XXXX adv A left L top T w W h H", then H rows of '#'/'.'.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

#include "base/cp437.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontdump FONTFILE PIXELSIZE\n");
        return 2;
    }
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face)) {
        std::fprintf(stderr, "fontdump: cannot open %s\n", argv[1]);
        return 1;
    }
    int px = std::atoi(argv[2]);
    if (face->num_fixed_sizes > 0)
        FT_Select_Size(face, 0);
    else
        FT_Set_Pixel_Sizes(face, 0, px);
    std::printf("font ascender %ld descender %ld\n", face->size->metrics.ascender >> 6,
                face->size->metrics.descender >> 6);
    for (int c = 0; c < 256; ++c) {
        char32_t u = sr::cp437::kToUnicode[c];
        if (c == 0) u = 0;
        FT_UInt gi = FT_Get_Char_Index(face, u);
        if (gi == 0 || FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
            std::printf("code %d U+%04X missing\n", c, static_cast<unsigned>(u));
            continue;
        }
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& b = g->bitmap;
        std::printf("code %d U+%04X adv %ld left %d top %d w %u h %u\n", c,
                    static_cast<unsigned>(u), g->advance.x >> 6, g->bitmap_left, g->bitmap_top,
                    b.width, b.rows);
        for (unsigned r = 0; r < b.rows; ++r) {
            for (unsigned i = 0; i < b.width; ++i) {
                const unsigned char* row = b.buffer + r * b.pitch;
                std::putchar((row[i >> 3] >> (7 - (i & 7))) & 1 ? '#' : '.');
            }
            std::putchar('\n');
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

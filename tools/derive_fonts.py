#!/usr/bin/env python3
"""Derives the glyph art in fonts/ from bitmap fonts of the X.Org misc collection (Debian
package xfonts-base; licences in fonts/LICENSES.md) and replaces the symbols the program needs,
and the narrow letters, by hand-drawn ones.

Run once; the committed art files are the source the build compiles, and later edits are made
in the art itself. Needs the dumps of tools/fontdump.cpp:

    fontdump /usr/share/fonts/X11/misc/6x13B.pcf.gz 0 > 6x13B.txt   (and 6x13, clR6x8, 6x9, 6x12, 8x13)
    derive_fonts.py DUMPDIR OUTDIR
"""
import re
import sys


def load(fn):
    lines = open(fn).read().split('\n')
    g = {}
    i = 1
    while i < len(lines):
        m = re.match(r'code (\d+) U\+\w+ adv (-?\d+) left (-?\d+) top (-?\d+) w (\d+) h (\d+)', lines[i])
        if m:
            c, adv, l, t, w, h = map(int, m.groups())
            g[c] = (adv, l, t, w, h, lines[i + 1:i + 1 + h])
            i += 1 + h
        else:
            i += 1
    asc = int(re.match(r'font ascender (-?\d+)', lines[0]).group(1))
    return g, asc


def cell(src, c, drop, height):
    """Glyph c of a dumped font as a full cell: rows from the top of the ascent, minus `drop`."""
    g, asc = src
    adv, l, t, w, h, bm = g[c]
    width = max(adv, l + w)
    rows = [['.'] * width for _ in range(height)]
    for rr in range(h):
        y = asc - t + rr - drop
        for x in range(w):
            if bm[rr][x] == '#':
                if 0 <= y < height and 0 <= l + x < width:
                    rows[y][l + x] = '#'   # what lies outside the cell is cut off
    return [''.join(r) for r in rows]


def trim(rows):
    """Proportional glyph: ink from its leftmost column, one blank column after it."""
    cols = [x for x in range(len(rows[0])) if any(r[x] == '#' for r in rows)]
    if not cols:
        return [r[:0] for r in rows]
    a, b = cols[0], cols[-1]
    return [r[a:b + 1] + '.' for r in rows]


def art(s):
    rows = [r.strip() for r in s.strip('\n').split('\n')]
    return rows


# hand-drawn letters written without their blank column
ADD_BLANK = {31: set(map(ord, '<>-.,:;mwMW')), 32: set(map(ord, 'eszc'))}


def pad(rows, height, blank=False):
    if blank:
        rows = [r + '.' for r in rows]
    w = max((len(r) for r in rows), default=0)
    rows = [r.ljust(w, '.') for r in rows]
    return rows + ['.' * w] * (height - len(rows))


# ---- hand-drawn glyphs -------------------------------------------------------------------

F31 = {
    7: '''....#.
          ...##.
          .####.
          #####.
          .####.
          ...##.
          ....#.''',
    13: '''..###...
           .#...#..
           #.##..#.
           #.#.#.#.
           #.##..#.
           #.#.#.#.
           .#...#..
           ..###...''',
    14: '''..###...
           .#...#..
           #.###.#.
           #.#...#.
           #.#...#.
           #.###.#.
           .#...#..
           ..###...''',
    18: '''###########
           #.........#
           #.........#
           #.........#
           #.........#
           #.........#
           #.........#
           #.........#
           #.........#
           #.........#
           ###########''',
    21: '''...#...
           ..###..
           .#####.
           #######
           ..###..
           ..###..
           ..###..''',
    22: '''..###..
           ..###..
           ..###..
           #######
           .#####.
           ..###..
           ...#...''',
    23: '''...#...
           ...##..
           ######.
           #######
           ######.
           ...##..
           ...#...''',
    24: '''...#...
           ..##...
           .######
           #######
           .######
           ..##...
           ...#...''',
    # horizontal line through the middle rows, two pixels thick, no blank column: "──" joins
    196: '''......
            ......
            ......
            ......
            ......
            ......
            ######
            ######''',
    # arrowhead drawn after "─": the axis arrow
    197: '''.......
            .......
            .......
            #......
            ###....
            #####..
            #######
            #######
            #####..
            ###....
            #......''',
    # corner of the Enter sign: vertical stroke down to the line of "─"
    217: '''..##
            ..##
            ..##
            ..##
            ..##
            ..##
            ..##
            ####
            ####''',
    ord('<'): '\n'.join(['.....'] * 3 + ['...#', '..##', '.##.', '##..', '.##.', '..##', '...#']),
    ord('>'): '\n'.join(['.....'] * 3 + ['#...', '##..', '.##.', '..##', '.##.', '##..', '#...']),
    ord('-'): '\n'.join(['....'] * 6 + ['####']),
    ord('.'): '\n'.join(['..'] * 8 + ['##', '##']),
    ord(','): '\n'.join(['...'] * 8 + ['.##', '.##', '##.']),
    ord(':'): '\n'.join(['..'] * 4 + ['##', '##', '..', '..', '##', '##']),
    ord(';'): '\n'.join(['...'] * 4 + ['.##', '.##', '...', '...', '.##', '.##', '##.']),
    # the bold face's m, w, M and W get a seventh column so that their strokes stay apart
    ord('m'): '\n'.join(['.......'] * 4 + ['##.##..', '#######', '##.#.##', '##.#.##', '##.#.##', '##.#.##']),
    ord('w'): '\n'.join(['.......'] * 4 + ['##...##', '##...##', '##.#.##', '##.#.##', '#######', '.##.##.']),
    ord('M'): '\n'.join(['.......', '##...##', '###.###', '#######', '##.#.##', '##.#.##', '##...##',
                          '##...##', '##...##', '##...##']),
    ord('W'): '\n'.join(['.......', '##...##', '##...##', '##...##', '##...##', '##.#.##', '##.#.##',
                          '#######', '###.###', '##...##']),
    ord('i'): '''...
                 ...
                 ##.
                 ...
                 ##.
                 ##.
                 ##.
                 ##.
                 ##.
                 ##.''',
    ord('l'): '''...
                 ##.
                 ##.
                 ##.
                 ##.
                 ##.
                 ##.
                 ##.
                 ##.
                 ##.''',
    ord('j'): '''.....
                 .....
                 ..##.
                 .....
                 ..##.
                 ..##.
                 ..##.
                 ..##.
                 ..##.
                 ..##.
                 ..##.
                 ###..''',
    ord('t'): '''.....
                 .....
                 .##..
                 .##..
                 ####.
                 .##..
                 .##..
                 .##..
                 .##..
                 ..##.''',
    ord('f'): '''.....
                 ..##.
                 .##..
                 .##..
                 ####.
                 .##..
                 .##..
                 .##..
                 .##..
                 .##..''',
    ord('r'): '''......
                 ......
                 ......
                 ......
                 ##.##.
                 ####..
                 ##....
                 ##....
                 ##....
                 ##....''',
}

F32 = {
    ord('e'): '....\n....\n.##.\n#..#\n####\n#...\n.###',
    ord('s'): '....\n....\n.###\n#...\n.##.\n...#\n###.',
    ord('z'): '....\n....\n####\n...#\n.##.\n#...\n####',
    ord('c'): '....\n....\n.###\n#...\n#...\n#...\n.###',
    ord('i'): '#.\n..\n#.\n#.\n#.\n#.\n#.',
    ord('l'): '#.\n#.\n#.\n#.\n#.\n#.\n#.',
    ord('t'): '.#..\n.#..\n###.\n.#..\n.#..\n.#..\n..#.',
    ord('f'): '..##.\n.#...\n####.\n.#...\n.#...\n.#...\n.#...',
    ord('r'): '.....\n.....\n#.##.\n##...\n#....\n#....\n#....',
    ord('j'): '..#.\n....\n..#.\n..#.\n..#.\n..#.\n..#.\n##..',
    24: '..#...\n.###..\n#.#.#.\n..#...\n..#...\n..#...\n..#...',
    26: '......\n...#..\n....#.\n######\n....#.\n...#..',
    27: '......\n..#...\n.#....\n######\n.#....\n..#...',
    196: '......\n......\n......\n######',
    224: '......\n......\n.##.#.\n#..#..\n#..#..\n#..#..\n.##.#.',
    225: '.##...\n#..#..\n#..#..\n###...\n#..#..\n#..#..\n###...\n#.....',
    227: '......\n......\n#####.\n.#.#..\n.#.#..\n.#.#..\n.#..#.',
    247: '.......\n.......\n.##..#.\n#..##..\n.......\n.##..#.\n#..##..',
    142: '.#.#..\n..#...\n.#.#..\n#...#.\n#####.\n#...#.\n#...#.',
    153: '.#.#..\n.###..\n#...#.\n#...#.\n#...#.\n#...#.\n.###..',
    154: '.#.#..\n......\n#...#.\n#...#.\n#...#.\n#...#.\n.###..',
    150: '..#...\n.#.#..\n......\n#...#.\n#...#.\n#..##.\n.##.#.',
    248: '.##.\n#..#\n#..#\n.##.',
    249: '...\n...\n...\n##.\n##.',
    250: '..\n..\n..\n..\n#.',
    251: '...###\n...#..\n...#..\n#..#..\n.#.#..\n.#.#..\n..#...',
    253: '##..\n..#.\n.#..\n###.',
}


def umlaut(base, cols):
    rows = list(base)
    r0 = list(rows[0])
    for c in cols:
        r0[c] = '#'
    rows[0] = ''.join(r0)
    return rows


def write(path, title, header, glyphs):
    with open(path, 'w') as f:
        f.write(title)
        f.write(header)
        for c in range(256):
            rows = glyphs.get(c)
            if rows is None:
                continue
            w = len(rows[0]) if rows else 0
            ch = CP437[c]
            f.write(f'\ncode {c} width {w}   {ch}\n')
            # trailing blank rows are left to the compiler, but keep the art short
            while rows and set(rows[-1]) <= {'.'}:
                rows = rows[:-1]
            for r in rows:
                f.write(r + '\n')


def cp437_names():
    names = []
    for c in range(256):
        if 32 < c < 127 or c >= 128:
            names.append(bytes([c]).decode('cp437') if c >= 128 else chr(c))
        else:
            names.append('')
    return names


CP437 = cp437_names()


def main():
    dumps, out = sys.argv[1], sys.argv[2]
    src = {n: load(f'{dumps}/{n}.txt') for n in ['6x13B', '6x13', 'clR6x8', '6x9', '6x12', '8x13']}
    boxes = set(range(176, 224))

    # ---- font 31: bold 6x13 without its top row ----
    g31 = {}
    for c in range(256):
        if c in F31:
            g31[c] = pad(art(F31[c]), 12, c in ADD_BLANK[31])
            continue
        s = '6x13B' if c in src['6x13B'][0] else '6x13'
        if c not in src[s][0]:
            continue
        rows = cell(src[s], c, 1, 12)
        g31[c] = rows if c in boxes else trim(rows)
    g31[32] = ['....']
    g31[0] = ['....']
    write(f'{out}/font31.txt', '// Font 31: titles, menus, status bars. 12 rows; glyphs are top-aligned.\n',
          '// Header values of the record: cell 19 14, row bytes 3, glyph bytes 42, words 184 7.\n'
          'font 31\ncell 19 14\ndrawable 256\nwords 184 7\n', g31)

    # ---- font 32: the clean 6x8 face; other codes from 6x9 without its top row ----
    g32 = {}
    for c in range(256):
        if c in F32:
            g32[c] = pad(art(F32[c]), 8, c in ADD_BLANK[32])
            continue
        if c in src['clR6x8'][0] and c < 128:
            rows = cell(src['clR6x8'], c, 0, 8)
        elif c in src['6x9'][0]:
            rows = cell(src['6x9'], c, 1, 8)
        else:
            continue
        g32[c] = rows if c in boxes else trim(rows)
    for code, base, cols in [(129, 'u', None), (132, 'a', None), (148, 'o', None), (142, 'A', None),
                             (153, 'O', None), (154, 'U', None)]:
        b = g32[ord(base)]
        if base.islower():
            ink = [x for x in range(len(b[0])) if any(r[x] == '#' for r in b)]
            g32[code] = umlaut(b, [ink[0], ink[-1]])
    g32[32] = ['....']
    g32[0] = ['....']
    write(f'{out}/font32.txt', '// Font 32: diagram labels, formulas, page text. 8 rows; top-aligned.\n',
          'font 32\ncell 14 8\ndrawable 256\nwords 182 7\n', g32)

    # ---- font 35: regular 6x12; only the codes with real glyphs, one dot for the others ----
    real = set(range(32, 127)) | {129, 132, 142, 225} | set(range(145, 159))
    g35 = {}
    for c in range(226):
        if c in real and c in src['6x12'][0]:
            g35[c] = trim(cell(src['6x12'], c, 0, 12))
        else:
            g35[c] = ['...'] * 9 + ['.#.']
    narrow35 = {
        ord('i'): '..\n..\n..\n#.\n..\n#.\n#.\n#.\n#.\n#.',
        ord('l'): '..\n..\n..\n#.\n#.\n#.\n#.\n#.\n#.\n#.',
        ord('t'): '....\n....\n....\n.#..\n.#..\n###.\n.#..\n.#..\n.#..\n..#.',
        ord('f'): '.....\n.....\n.....\n..##.\n.#...\n###..\n.#...\n.#...\n.#...\n.#...',
        ord('r'): '....\n....\n....\n....\n....\n#.#.\n##..\n#...\n#...\n#...',
        ord('j'): '...\n...\n...\n.#.\n...\n.#.\n.#.\n.#.\n.#.\n.#.\n.#.\n#..',
    }
    for c, a in narrow35.items():
        g35[c] = pad(art(a), 12)
    g35[32] = ['...']
    write(f'{out}/font35.txt', '// Font 35: long explanations and help pages. 12 rows; top-aligned.\n'
          '// Codes below 226 without a real glyph are one dot in a 3-pixel cell.\n',
          'font 35\ncell 6 12\ndrawable 226\nwords 35 7\n', g35)

    # ---- 8 x 16 cells: 8x13 one row down; box and block shapes stretched to the full cell ----
    gc = {}
    for c in range(256):
        if c == 0 or c not in src['8x13'][0]:
            gc[c] = ['........'] * 16
            continue
        rows = cell(src['8x13'], c, 0, 13)
        rows = [r[:8].ljust(8, '.') for r in rows]
        if c in boxes:
            full = [rows[0]] * 1 + rows + [rows[-1]] * 2
        else:
            full = ['........'] + rows + ['........'] * 2
        gc[c] = full
    with open(f'{out}/cell8x16.txt', 'w') as f:
        f.write('// 8 x 16 character cells of the text cursor, code page 437. Every code has 16 rows.\n')
        f.write('font cell\ncell 8 16\n')
        for c in range(256):
            f.write(f'\ncode {c} width 8   {CP437[c]}\n')
            for r in gc[c]:
                f.write(r + '\n')


main()

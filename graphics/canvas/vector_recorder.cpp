#include "graphics/canvas/vector_recorder.h"

#include <algorithm>
#include <iterator>

#include "base/cp437.h"

namespace sr {

namespace {

using Rect = VectorRecorder::Rect;

Rect Spanning(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool RepeatsLastPoint(const VectorRecorder::Item& curve, float x, float y) {
    const std::vector<float>& p = curve.points;
    return p.size() >= 2 && p[p.size() - 2] == x && p.back() == y;
}

void Extend(Rect& r, int x, int y) {
    if (r.right < r.left) {
        r = {x, y, x, y};
        return;
    }
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, x);
    r.top = std::min(r.top, y);
    r.bottom = std::max(r.bottom, y);
}

// The ink rows of a glyph as runs x, y, length.
void AddRuns(std::vector<int>& runs, const GlyphInk& g) {
    for (int r = 0; r < g.height; ++r) {
        const std::uint32_t bits = g.rows[r];
        for (int k = 0; k < 32;) {
            if (!(bits & (0x80000000u >> k))) {
                ++k;
                continue;
            }
            const int start = k;
            while (k < 32 && (bits & (0x80000000u >> k))) ++k;
            runs.insert(runs.end(), {g.x + start, g.y + r, k - start});
        }
    }
}

}  // namespace

namespace {

// The status bar's font draws the arrows of its key caps with glyphs of its own at 21..24
// (up, down, right, left), sized to sit in a cap's frame; 24 there is not the code page's ↑.
constexpr int kKeyCapFont = 31;
constexpr unsigned char kFirstKeyCapArrow = 21;
constexpr std::string_view kKeyCapArrows[] = {"\u2191", "\u2193", "\u2192", "\u2190"};

}  // namespace

bool GlyphArt(unsigned char c, int font) {
    if (c == 0 || c == ' ') return false;
    if (c < 32) {
        // The key caps' arrows must sit in their frames: they are drawn as their pixels.
        if (font == kKeyCapFont) return true;
        return c < 24 || c > 27;  // the arrows 24..27 are letters of the texts
    }
    return c == 127 || (c >= 0xB0 && c <= 0xDF) || c == 0xFE;
}

std::string MeantText(std::string_view cp437, int font) {
    std::string out;
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(cp437[i]);
        if (font == kKeyCapFont && c >= kFirstKeyCapArrow &&
            c < kFirstKeyCapArrow + std::size(kKeyCapArrows)) {
            out += kKeyCapArrows[c - kFirstKeyCapArrow];
            continue;
        }
        const unsigned char before = i ? static_cast<unsigned char>(cp437[i - 1]) : ' ';
        const bool letterBefore = (before >= 'A' && before <= 'Z') ||
                                  (before >= 'a' && before <= 'z') ||
                                  (before >= 0x80 && before <= 0xA5);
        if (c == 225 && !letterBefore)
            out += "\u03B2";
        else
            out += cp437::ToUtf8(cp437.substr(i, 1));
    }
    return out;
}

VectorRecorder::Item& VectorRecorder::Add(Item::Kind kind, int colour, Rect bounds) {
    Item& it = items_.emplace_back();
    it.kind = kind;
    it.colour = colour & 15;
    it.bounds = bounds;
    Grew(8);
    return it;
}

void VectorRecorder::Grew(std::size_t numbers) {
    stored_ += numbers;
    if (stored_ > kMaxStored) overflowed_ = true;
}

bool VectorRecorder::Stopped() {
    if (!overflowed_) return false;
    if (!items_.empty()) {
        items_.clear();
        items_.shrink_to_fit();
    }
    return true;
}

void VectorRecorder::Clear() {
    items_.clear();
    dead_ = 0;
    stored_ = 0;
    overflowed_ = false;
}

namespace {

// What is left of a row or column line when the box r covers part of it: up to two lines,
// each keeping its place in the style (the canvas draws a row from its left end, a column
// from its second end).
std::vector<VectorRecorder::Item> Uncovered(const VectorRecorder::Item& it, const Rect& r) {
    std::vector<VectorRecorder::Item> out;
    auto piece = [&](int x1, int y1, int x2, int y2, int phase) {
        VectorRecorder::Item p = it;
        p.x1 = x1;
        p.y1 = y1;
        p.x2 = x2;
        p.y2 = y2;
        p.phase = phase;
        p.bounds = Spanning(x1, y1, x2, y2);
        out.push_back(std::move(p));
    };
    if (it.y1 == it.y2) {
        const int a = std::min(it.x1, it.x2), b = std::max(it.x1, it.x2);
        if (a < r.left) piece(a, it.y1, r.left - 1, it.y1, it.phase);
        if (b > r.right) piece(r.right + 1, it.y1, b, it.y1, it.phase + (r.right + 1 - a));
    } else {
        const int start = it.y2, end = it.y1, step = end > start ? 1 : -1;
        // The part from the start up to the box, then the part beyond it.
        const int nearEdge = step > 0 ? r.top - 1 : r.bottom + 1;
        const int farEdge = step > 0 ? r.bottom + 1 : r.top - 1;
        if ((nearEdge - start) * step >= 0) piece(it.x1, nearEdge, it.x1, start, it.phase);
        if ((end - farEdge) * step >= 0)
            piece(it.x1, end, it.x1, farEdge, it.phase + (farEdge - start) * step);
    }
    return out;
}

bool Crosses(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void VectorRecorder::Cover(const Rect& r) {
    // Row and column lines that the box covers in part are cut to what it leaves: the first
    // piece takes the line's place, a second one comes right after it.
    auto same = [](const Item& a, const Item& b) {
        return a.kind == Item::Kind::Line && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
               a.y2 == b.y2 && a.colour == b.colour && a.style == b.style && a.phase == b.phase;
    };
    std::vector<std::pair<std::size_t, Item>> seconds;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        if (it.dead || it.kind != Item::Kind::Line || !(it.x1 == it.x2 || it.y1 == it.y2) ||
            !Crosses(it.bounds, r) || Inside(it.bounds, r))
            continue;
        std::vector<Item> pieces = Uncovered(it, r);
        // A line cut again at each pass leaves the same pieces again: an earlier equal piece
        // paints nothing that this one does not paint over.
        for (const Item& p : pieces)
            for (std::size_t k = 0; k < i; ++k)
                if (same(items_[k], p)) Kill(items_[k]);
        if (pieces.empty()) {
            Kill(it);
            continue;
        }
        it = std::move(pieces[0]);
        if (pieces.size() > 1) seconds.emplace_back(i, std::move(pieces[1]));
    }
    if (!seconds.empty()) {
        std::vector<Item> all;
        all.reserve(items_.size() + seconds.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            all.push_back(std::move(items_[i]));
            for (; next < seconds.size() && seconds[next].first == i; ++next)
                all.push_back(std::move(seconds[next].second));
        }
        items_ = std::move(all);
    }
    // What is covered is marked, and let go in one sweep once it is half of what is kept.
    for (Item& it : items_) {
        if (it.dead) continue;
        if (it.kind == Item::Kind::Pixels) {
            // Single points go one by one.
            if (!Crosses(it.bounds, r)) continue;
            std::vector<int>& p = it.ints;
            std::size_t kept = 0;
            for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
                if (p[i] >= r.left && p[i] <= r.right && p[i + 1] >= r.top && p[i + 1] <= r.bottom)
                    continue;
                p[kept++] = p[i];
                p[kept++] = p[i + 1];
            }
            stored_ -= std::min(stored_, p.size() - kept);
            p.resize(kept);
            if (!p.empty()) continue;
        } else if (!Inside(it.bounds, r)) {
            if (Crosses(it.bounds, r)) it.touched = true;
            continue;
        }
        Kill(it);
    }
    Sweep();
}

void VectorRecorder::Kill(Item& it) {
    if (it.dead) return;
    it.dead = true;
    ++dead_;
    stored_ -= std::min(stored_, 8 + it.points.size() + it.ints.size() + it.text.size());
}

void VectorRecorder::Sweep() {
    if (dead_ * 2 < items_.size() + 64) return;
    std::erase_if(items_, [](const Item& it) { return it.dead; });
    dead_ = 0;
}

void VectorRecorder::Overwrite(const Item& t) {
    for (std::size_t i = 0; i + 1 < items_.size(); ++i) {  // the new text itself stays
        Item& it = items_[i];
        if (it.dead || it.kind != Item::Kind::Text || it.x1 != t.x1 || it.y1 != t.y1 ||
            it.font != t.font || it.colour != t.colour || it.cells != t.cells)
            continue;
        if (it.text != t.text && !(it.touched && Inside(it.bounds, t.bounds))) continue;
        Kill(it);
    }
    Sweep();
}

void VectorRecorder::Repeated() {
    const Item& n = items_.back();
    for (auto i = items_.rbegin() + 1; i != items_.rend(); ++i) {
        if (!i->dead && i->kind == n.kind && i->x1 == n.x1 && i->y1 == n.y1 && i->x2 == n.x2 &&
            i->y2 == n.y2 && i->colour == n.colour && i->style == n.style && i->phase == n.phase) {
            Kill(*i);
            Sweep();
            return;
        }
    }
}

void VectorRecorder::Line(int x1, int y1, int x2, int y2, int colour, unsigned style) {
    if (Stopped()) return;
    Item& it = Add(Item::Kind::Line, colour, Spanning(x1, y1, x2, y2));
    it.x1 = x1;
    it.y1 = y1;
    it.x2 = x2;
    it.y2 = y2;
    it.style = style;
    Repeated();
}

void VectorRecorder::Box(int x1, int y1, int x2, int y2, int colour, unsigned style) {
    if (Stopped()) return;
    Item& it = Add(Item::Kind::Box, colour, Spanning(x1, y1, x2, y2));
    it.x1 = x1;
    it.y1 = y1;
    it.x2 = x2;
    it.y2 = y2;
    it.style = style;
    Repeated();
}

void VectorRecorder::Fill(int x1, int y1, int x2, int y2, int colour) {
    if (Stopped()) return;
    const Rect r = Spanning(x1, y1, x2, y2);
    Cover(r);
    Item& it = Add(Item::Kind::Fill, colour, r);
    it.x1 = r.left;
    it.y1 = r.top;
    it.x2 = r.right;
    it.y2 = r.bottom;
    Repeated();
}

void VectorRecorder::Circle(int cx, int cy, int radius, int colour) {
    if (Stopped()) return;
    Item& it =
        Add(Item::Kind::Circle, colour, {cx - radius, cy - radius, cx + radius, cy + radius});
    it.x1 = cx;
    it.y1 = cy;
    it.x2 = radius;
    Repeated();
}

void VectorRecorder::Pixel(int x, int y, int colour) {
    if (Stopped()) return;
    if (items_.empty() || items_.back().dead || items_.back().kind != Item::Kind::Pixels ||
        items_.back().colour != (colour & 15))
        Add(Item::Kind::Pixels, colour, {});
    Item& it = items_.back();
    it.ints.insert(it.ints.end(), {x, y});
    Extend(it.bounds, x, y);
    Grew(2);
}

void VectorRecorder::CurvePoint(int curve, float x, float y, int px, int py, int colour) {
    if (Stopped()) return;
    // The open curve of that number, most likely among the last items.
    Item* it = nullptr;
    for (auto i = items_.rbegin(); i != items_.rend(); ++i)
        if (!i->dead && i->kind == Item::Kind::Curve && i->curve == curve) {
            it = &*i;
            break;
        }
    if (!it || it->colour != (colour & 15)) {
        if (it) it->curve = 0;
        it = &Add(Item::Kind::Curve, colour, {});
        it->curve = curve;
    } else if (RepeatsLastPoint(*it, x, y)) {
        // Its last point once more (two steps meeting at one instant, a trace whose page
        // draws its last point again on every pass): the record, drawn where it stands
        // among the others, shows nothing more for it.
        return;
    }
    it->points.insert(it->points.end(), {x, y});
    it->ints.insert(it->ints.end(), {px, py});
    Extend(it->bounds, px, py);
    Grew(4);
}

void VectorRecorder::CurvePoints(std::span<const CurveRunPoint> points) {
    for (const CurveRunPoint& p : points) CurvePoint(p.curve, p.x, p.y, p.px, p.py, p.colour);
}

void VectorRecorder::EndCurve(int curve) {
    for (auto i = items_.rbegin(); i != items_.rend(); ++i)
        if (i->kind == Item::Kind::Curve && i->curve == curve) i->curve = 0;
}

void VectorRecorder::Region(std::span<const int> pixels, int colour) {
    if (Stopped() || pixels.empty()) return;
    Item& it = Add(Item::Kind::Region, colour, {});
    for (std::size_t i = 0; i < pixels.size();) {
        const int start = pixels[i];
        std::size_t j = i + 1;
        // A run stays in its row.
        while (j < pixels.size() && pixels[j] == pixels[j - 1] + 1 && pixels[j] % 640 != 0) ++j;
        const int x = start % 640, y = start / 640;
        it.ints.insert(it.ints.end(), {x, y, static_cast<int>(j - i)});
        Extend(it.bounds, x, y);
        Extend(it.bounds, x + static_cast<int>(j - i) - 1, y);
        i = j;
    }
    Grew(it.ints.size());
}

void VectorRecorder::Text(const TextRecord& t) {
    if (Stopped()) return;
    Rect r{t.x, t.y, t.xLast, t.yLast};
    // Cells paint their background: what they cover is gone.
    if (t.cells) Cover(r);
    if (t.xLast < t.x || t.text.empty()) return;  // nothing drawn
    Item& it = Add(Item::Kind::Text, t.colour, r);
    it.x1 = t.x;
    it.y1 = t.y;
    it.x2 = t.xLast;
    it.y2 = t.yLast;
    it.text = t.text;
    it.font = t.font;
    it.spacing = t.spacing;
    it.cells = t.cells;
    // A text in attribute 0 erases the pixels of its glyphs: only they can show that exactly.
    it.art = t.colour == 0 || std::any_of(t.text.begin(), t.text.end(), [&](char c) {
                 return GlyphArt(static_cast<unsigned char>(c), t.font);
             });
    if (it.art)
        for (const GlyphInk& g : t.glyphs)
            if (g.rows) AddRuns(it.ints, g);
    if (t.glyphs.size() == t.text.size()) {
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            if (t.text[i] == ' ') continue;
            const bool starts = i == 0 || t.text[i - 1] == ' ';
            const int last = t.glyphs[i].x + t.glyphs[i].width - 1;
            if (starts)
                it.words.insert(it.words.end(), {t.glyphs[i].x, last});
            else
                it.words.back() = last;
        }
    }
    Grew(it.text.size() + it.ints.size());
    Overwrite(items_.back());
}

}  // namespace sr

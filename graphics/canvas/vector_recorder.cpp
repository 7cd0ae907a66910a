#include "graphics/canvas/vector_recorder.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstring>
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
        // Each run: past the unset bits before it, then over its set ones.
        std::uint32_t bits = g.rows[r];
        int k = 0;
        while (bits != 0) {
            const int gap = std::countl_zero(bits);
            bits <<= gap;
            const int length = std::countl_one(bits);
            runs.push_back(g.x + k + gap);
            runs.push_back(g.y + r);
            runs.push_back(length);
            k += gap + length;
            bits = length == 32 ? 0 : bits << length;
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
    Widen(items_.size() - 1);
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
        ints_ = {};
        chars_ = {};
        curvePts_ = {};
        chunkNext_ = {};
        freeChunk_ = kNone;
        Reindex();
    }
    return true;
}

void VectorRecorder::Clear() {
    items_.clear();
    ints_.clear();
    chars_.clear();
    curvePts_.clear();
    chunkNext_.clear();
    freeChunk_ = kNone;
    dead_ = 0;
    stored_ = 0;
    overflowed_ = false;
    Reindex();
}

namespace {

// What is left of a row or column line when the box r covers part of it: up to two lines,
// each keeping its place in the style (the canvas draws a row from its left end, a column
// from its second end).
int Uncovered(const VectorRecorder::Item& it, const Rect& r, VectorRecorder::Item (&out)[2]) {
    int n = 0;
    auto piece = [&](int x1, int y1, int x2, int y2, int phase) {
        VectorRecorder::Item& p = out[n++];
        p = it;
        p.x1 = x1;
        p.y1 = y1;
        p.x2 = x2;
        p.y2 = y2;
        p.phase = phase;
        p.bounds = Spanning(x1, y1, x2, y2);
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
    return n;
}

bool Crosses(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Whether two records draw the same line, box, fill or circle.
bool SameDrawing(const VectorRecorder::Item& a, const VectorRecorder::Item& b) {
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.colour == b.colour && a.style == b.style && a.phase == b.phase;
}

std::size_t DrawingHash(const VectorRecorder::Item& a) {
    auto pair = [](int high, int low) {
        return (std::uint64_t{static_cast<unsigned>(high)} << 32) | static_cast<unsigned>(low);
    };
    std::uint64_t h = pair(a.x1, a.y1) * 0x9E3779B97F4A7C15ull;
    h = (h ^ pair(a.x2, a.y2)) * 0xC2B2AE3D27D4EB4Full;
    h = (h ^ pair(a.phase, static_cast<int>(a.style) ^ (a.colour << 16) ^
                               (static_cast<int>(a.kind) << 24))) *
        0x165667B19E3779F9ull;
    return static_cast<std::size_t>(h ^ (h >> 31));
}

bool Drawing(VectorRecorder::Item::Kind k) {
    using K = VectorRecorder::Item::Kind;
    return k == K::Line || k == K::Box || k == K::Fill || k == K::Circle;
}

}  // namespace

void VectorRecorder::Redrawn(std::uint32_t index) {
    const Item& it = items_[index];
    if (it.dead) return;
    if (2 * (drawnUsed_ + 1) > drawn_.size()) {
        Reindex();
        return;
    }
    // It takes the first slot of a dead record alike, or an empty one unless it holds one
    // already; another live record alike makes two alike live.
    const std::size_t mask = drawn_.size() - 1;
    std::size_t s = it.hash & mask, free = kNone;
    bool held = false;
    for (; drawn_[s] != kNone; s = (s + 1) & mask) {
        const std::uint32_t other = drawn_[s];
        if (other == index) {
            held = true;
        } else if (SameDrawing(items_[other], it)) {
            if (!items_[other].dead)
                unique_ = false;
            else if (free == kNone)
                free = s;
        }
    }
    // The first slot alike must be its own, as a lookup stops there.
    if (free != kNone) {
        drawn_[free] = index;
        return;
    }
    if (held) return;
    drawn_[s] = index;
    ++drawnUsed_;
}

void VectorRecorder::Reindex() {
    // The drawings: the latest live record of each; two live ones alike make them not unique.
    // Room for the records of some passes to come: the table is made anew when half full.
    std::size_t capacity = 512;
    while (capacity < 4 * items_.size()) capacity *= 2;
    drawn_.assign(capacity, kNone);
    drawnUsed_ = 0;
    unique_ = true;
    textHead_.fill(kNone);
    open_.clear();
    blocks_.assign((items_.size() + kBlock - 1) / kBlock, Rect{});
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        if (it.dead) continue;
        Widen(i);
        if (Drawing(it.kind)) {
            for (std::size_t s = it.hash & (capacity - 1);; s = (s + 1) & (capacity - 1)) {
                if (drawn_[s] == kNone) {
                    drawn_[s] = i;
                    ++drawnUsed_;
                    break;
                }
                if (SameDrawing(items_[drawn_[s]], it)) {
                    unique_ = false;
                    drawn_[s] = i;
                    break;
                }
            }
        } else if (it.kind == Item::Kind::Text) {
            it.nextText = textHead_[it.y1 & 63];
            textHead_[it.y1 & 63] = i;
        } else if (it.kind == Item::Kind::Curve && it.curve != 0) {
            open_.emplace_back(it.curve, i);
        }
    }
}

void VectorRecorder::Cover(const Rect& r) {
    // Row and column lines that the box covers in part are cut to what it leaves: the first
    // piece takes the line's place, a second one comes right after it.
    std::vector<std::pair<std::size_t, Item>> seconds;
    std::vector<std::uint32_t> cutLines;  // the lines cut so far, now their first pieces
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i % kBlock == 0 && !Crosses(blocks_[i / kBlock], r)) {
            i += kBlock - 1;  // nothing in the block reaches the box
            continue;
        }
        Item& it = items_[i];
        if (it.dead || it.kind != Item::Kind::Line || !(it.x1 == it.x2 || it.y1 == it.y2) ||
            !Crosses(it.bounds, r) || Inside(it.bounds, r))
            continue;
        Item pieces[2];
        const int n = Uncovered(it, r, pieces);
        // A line cut again at each pass leaves the same pieces again: an earlier equal piece
        // paints nothing that this one does not paint over.
        for (int p = 0; p < n; ++p) KillEarlier(pieces[p], i, cutLines);
        if (n == 0) {
            Kill(it);
            continue;
        }
        it = pieces[0];
        it.hash = static_cast<std::uint32_t>(DrawingHash(it));
        if (n > 1) pieces[1].hash = static_cast<std::uint32_t>(DrawingHash(pieces[1]));
        cutLines.push_back(static_cast<std::uint32_t>(i));
        if (n > 1) seconds.emplace_back(i, pieces[1]);
    }
    if (!seconds.empty()) {
        PutInSeconds(seconds, cutLines);
    } else {
        // The cut lines keep their places: each is found under what it draws now.
        for (std::uint32_t i : cutLines) Redrawn(i);
    }
    // What is covered is marked, and let go in one sweep once it is half of what is kept.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i % kBlock == 0 && !Crosses(blocks_[i / kBlock], r)) {
            i += kBlock - 1;
            continue;
        }
        Item& it = items_[i];
        if (it.dead) continue;
        if (it.kind == Item::Kind::Pixels) {
            // Single points go one by one.
            if (!Crosses(it.bounds, r)) continue;
            int* const p = ints_.data() + it.first;
            std::uint32_t kept = 0;
            for (std::uint32_t i = 0; i + 1 < it.count; i += 2) {
                if (p[i] >= r.left && p[i] <= r.right && p[i + 1] >= r.top && p[i + 1] <= r.bottom)
                    continue;
                p[kept++] = p[i];
                p[kept++] = p[i + 1];
            }
            stored_ -= std::min<std::size_t>(stored_, it.count - kept);
            it.stored -= it.count - kept;
            it.count = kept;
            if (kept != 0) continue;
        } else if (!Inside(it.bounds, r)) {
            if (Crosses(it.bounds, r)) it.touched = true;
            continue;
        }
        Kill(it);
    }
    Sweep();
}

void VectorRecorder::KillEarlier(const Item& piece, std::size_t before,
                                 const std::vector<std::uint32_t>& cutLines) {
    auto kill = [&](std::size_t k) {
        if (k < before && items_[k].kind == Item::Kind::Line && SameDrawing(items_[k], piece))
            Kill(items_[k]);
    };
    if (!unique_) {
        for (std::size_t k = 0; k < before; ++k) kill(k);
        return;
    }
    // No two live lines alike: the one the table holds, unless a line cut before in this
    // cover became the same. The whole chain is looked through, as cut lines hold their
    // slots under what they were.
    const std::size_t mask = drawn_.size() - 1;
    for (std::size_t s = DrawingHash(piece) & mask; drawn_[s] != kNone; s = (s + 1) & mask)
        kill(drawn_[s]);
    for (std::uint32_t k : cutLines) kill(k);
}

void VectorRecorder::PutInSeconds(const std::vector<std::pair<std::size_t, Item>>& seconds,
                                  const std::vector<std::uint32_t>& cutLines) {
    // Moved up from the back, each second piece put in right after its line; `to`: where
    // each record went.
    const std::size_t before = items_.size();
    std::vector<std::uint32_t> to(before);
    std::size_t from = before, at = before + seconds.size();
    items_.resize(at);
    for (std::size_t k = seconds.size(); k-- > 0;) {
        const std::size_t after = seconds[k].first + 1;
        while (from > after) {
            items_[--at] = items_[--from];
            to[from] = static_cast<std::uint32_t>(at);
        }
        items_[--at] = seconds[k].second;
    }
    for (std::size_t i = 0; i < from; ++i) to[i] = static_cast<std::uint32_t>(i);
    // The indices that find records follow them.
    for (std::uint32_t& slot : drawn_)
        if (slot != kNone) slot = to[slot];
    for (std::uint32_t& head : textHead_)
        if (head != kNone) head = to[head];
    for (Item& it : items_)
        if (it.kind == Item::Kind::Text && it.nextText != kNone) it.nextText = to[it.nextText];
    for (auto& open : open_) open.second = to[open.second];
    // The blocks from the first moved record on: fewer records put in than a block holds
    // moved each record at most into the next block, so that a block and the one before it
    // span what the block holds now (a second piece lies within its line); else they span
    // their records anew.
    const std::size_t firstBlock = (seconds[0].first + 1) / kBlock;
    const std::size_t blocks = (items_.size() + kBlock - 1) / kBlock;
    if (seconds.size() < kBlock) {
        blocks_.resize(blocks);
        for (std::size_t b = blocks; b-- > std::max<std::size_t>(firstBlock, 1);) {
            const Rect &u = blocks_[b - 1], &v = blocks_[b];
            if (u.right < u.left) continue;
            blocks_[b] = v.right < v.left
                             ? u
                             : Rect{std::min(u.left, v.left), std::min(u.top, v.top),
                                    std::max(u.right, v.right), std::max(u.bottom, v.bottom)};
        }
    } else {
        blocks_.resize(firstBlock);
        blocks_.resize(blocks);
        for (std::size_t i = firstBlock * kBlock; i < items_.size(); ++i)
            if (!items_[i].dead) Widen(i);
    }
    for (std::size_t k = 0; k < seconds.size(); ++k)
        Redrawn(static_cast<std::uint32_t>(seconds[k].first + k + 1));
    for (std::uint32_t i : cutLines) Redrawn(to[i]);
}

void VectorRecorder::Kill(Item& it) {
    if (it.dead) return;
    it.dead = true;
    ++dead_;
    stored_ -= std::min<std::size_t>(stored_, it.stored);
    if (it.kind == Item::Kind::Curve) {
        // Its chunks go back to be used again.
        std::uint32_t c = it.first;
        for (std::uint32_t n = (it.count + kChunk - 1) / kChunk; n > 0; --n) {
            const std::uint32_t next = chunkNext_[c];
            chunkNext_[c] = freeChunk_;
            freeChunk_ = c;
            c = next;
        }
        it.count = 0;
    }
}

void VectorRecorder::Sweep() {
    if (dead_ * 2 < items_.size() + 64) return;
    std::erase_if(items_, [](const Item& it) { return it.dead; });
    dead_ = 0;
    // The stores keep what the records left hold, in their order.
    std::vector<int> ints;
    std::string chars;
    ints.reserve(ints_.size());
    chars.reserve(chars_.size());
    auto keep = [&](std::uint32_t& first, std::uint32_t count) {
        const std::uint32_t at = static_cast<std::uint32_t>(ints.size());
        ints.insert(ints.end(), ints_.begin() + first, ints_.begin() + first + count);
        first = at;
    };
    for (Item& it : items_) {
        if (it.kind == Item::Kind::Pixels || it.kind == Item::Kind::Region ||
            it.kind == Item::Kind::Text)
            keep(it.first, it.count);
        if (it.kind == Item::Kind::Text) {
            keep(it.words, it.wordNumbers);
            const std::uint32_t at = static_cast<std::uint32_t>(chars.size());
            chars.append(chars_, it.text, it.textSize);
            it.text = at;
        }
    }
    ints_.swap(ints);
    chars_.swap(chars);
    Reindex();
}

void VectorRecorder::Overwrite(std::size_t index) {
    const Item& t = items_[index];
    const std::string_view text = TextOf(t);
    for (std::uint32_t i = textHead_[t.y1 & 63]; i != kNone; i = items_[i].nextText) {
        if (i == index) continue;  // the new text itself stays
        Item& it = items_[i];
        if (it.dead || it.kind != Item::Kind::Text || it.x1 != t.x1 || it.y1 != t.y1 ||
            it.font != t.font || it.colour != t.colour || it.cells != t.cells)
            continue;
        if (TextOf(it) != text && !(it.touched && Inside(it.bounds, t.bounds))) continue;
        Kill(it);
    }
    Sweep();
}

void VectorRecorder::Repeated() {
    const std::uint32_t last = static_cast<std::uint32_t>(items_.size() - 1);
    Item& n = items_[last];
    n.hash = static_cast<std::uint32_t>(DrawingHash(n));
    if (2 * (drawnUsed_ + 1) > drawn_.size()) Reindex();
    const std::size_t mask = drawn_.size() - 1;
    std::size_t s = n.hash & mask;
    while (drawn_[s] != kNone && !SameDrawing(items_[drawn_[s]], n)) s = (s + 1) & mask;
    Item* earlier = nullptr;
    if (!unique_) {
        // Two alike may be live: the latest live one is looked for.
        for (auto i = items_.rbegin() + 1; i != items_.rend(); ++i)
            if (!i->dead && SameDrawing(*i, n)) {
                earlier = &*i;
                break;
            }
    } else if (drawn_[s] != kNone && drawn_[s] != last && !items_[drawn_[s]].dead) {
        // The latest record that draws the same; no other like it is live.
        earlier = &items_[drawn_[s]];
    }
    if (drawn_[s] == kNone) ++drawnUsed_;
    drawn_[s] = last;
    if (earlier) {
        Kill(*earlier);
        Sweep();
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
        items_.back().colour != (colour & 15)) {
        Item& added = Add(Item::Kind::Pixels, colour, {});
        added.first = static_cast<std::uint32_t>(ints_.size());
    }
    Item& it = items_.back();
    if (it.first + it.count != ints_.size()) {
        // Something else was stored after its points: they move to the end.
        const std::uint32_t at = static_cast<std::uint32_t>(ints_.size());
        ints_.insert(ints_.end(), ints_.begin() + it.first, ints_.begin() + it.first + it.count);
        it.first = at;
    }
    ints_.push_back(x);
    ints_.push_back(y);
    it.count += 2;
    it.stored += 2;
    Extend(it.bounds, x, y);
    Widen(items_.size() - 1);
    Grew(2);
}

static_assert(offsetof(CurveRunPoint, x) == 0 && offsetof(CurveRunPoint, y) == 4 &&
              offsetof(CurveRunPoint, px) == 8 && offsetof(CurveRunPoint, py) == 12 &&
              offsetof(CurveRunPoint, colour) == offsetof(CurveRunPoint, curve) + 4);

std::uint32_t VectorRecorder::OpenCurve(int curve, int colour) {
    // The open curve of that number; at most one is live.
    std::uint32_t index = kNone;
    auto open =
        std::find_if(open_.begin(), open_.end(),
                     [&](const std::pair<int, std::uint32_t>& o) { return o.first == curve; });
    if (open != open_.end() && !items_[open->second].dead) index = open->second;
    if (index != kNone && items_[index].colour == (colour & 15)) return index;
    // Another colour goes on as a curve of its own.
    if (index != kNone) items_[index].curve = 0;
    Add(Item::Kind::Curve, colour, {}).curve = curve;
    index = static_cast<std::uint32_t>(items_.size() - 1);
    if (open != open_.end())
        open->second = index;
    else
        open_.emplace_back(curve, index);
    return index;
}

void VectorRecorder::AppendCurvePoints(std::uint32_t index, const CurveRunPoint* p,
                                       std::size_t count, std::size_t stride) {
    Item& it = items_[index];
    std::uint32_t n = it.count, last = it.last;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    // The curve's last point so far: a point that comes once more (two steps meeting at one
    // instant, a trace whose page draws its last point again on every pass) shows nothing
    // more in the record, drawn where it stands among the others, and is left out.
    bool hasPrevious = n > 0;
    CurvePt previous{};
    if (hasPrevious) previous = curvePts_[last * kChunk + (n - 1) % kChunk];
    for (std::size_t i = 0; i < count; ++i, p += stride) {
        if (hasPrevious && previous.x == p->x && previous.y == p->y) continue;
        const std::uint32_t inChunk = n % kChunk;
        if (inChunk == 0) {
            std::uint32_t c = freeChunk_;
            if (c != kNone) {
                freeChunk_ = chunkNext_[c];
                chunkNext_[c] = kNone;
            } else {
                c = static_cast<std::uint32_t>(chunkNext_.size());
                chunkNext_.push_back(kNone);
                curvePts_.resize(curvePts_.size() + kChunk);
            }
            if (n == 0)
                it.first = c;
            else
                chunkNext_[last] = c;
            last = c;
        }
        CurvePt* out = curvePts_.data() + last * kChunk + inChunk;
        // A run's point begins with the exact place and the pixel, as a stored one is.
        std::memcpy(out, p, sizeof(CurvePt));
        left = std::min(left, p->px);
        right = std::max(right, p->px);
        top = std::min(top, p->py);
        bottom = std::max(bottom, p->py);
        previous = *out;
        hasPrevious = true;
        ++n;
    }
    if (n == it.count) return;
    it.stored += 4 * (n - it.count);
    it.count = n;
    it.last = last;
    Rect& b = it.bounds;
    if (b.right < b.left)
        b = {left, top, right, bottom};
    else
        b = {std::min(b.left, left), std::min(b.top, top), std::max(b.right, right),
             std::max(b.bottom, bottom)};
    Widen(index);
}

void VectorRecorder::AddCurvePoints(std::span<const CurveRunPoint> points) {
    if (Stopped() || points.empty()) return;
    // A run of several curves takes its points in turn, one of each curve per angle: each
    // curve's points go in at once, their records looked up in the order they first come.
    const std::size_t size = points.size();
    auto same = [&](std::size_t a, std::size_t b) {
        return points[a].curve == points[b].curve && points[a].colour == points[b].colour;
    };
    std::size_t period = 1;
    while (period < size && !same(period, 0)) ++period;
    bool turns = true;
    for (std::size_t a = 0; a < period && turns; ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (points[a].curve == points[b].curve) turns = false;
    if (turns) {
        // The curve and colour of a point, side by side, compared as one.
        auto whose = [&](std::size_t j) {
            std::uint64_t v;
            std::memcpy(&v, &points[j].curve, sizeof v);
            return v;
        };
        for (std::size_t j = period; j < size && turns; ++j) turns = whose(j) == whose(j - period);
    }
    if (turns) {
        for (std::size_t k = 0; k < period; ++k)
            AppendCurvePoints(OpenCurve(points[k].curve, points[k].colour), &points[k],
                              (size - k + period - 1) / period, period);
    } else {
        for (const CurveRunPoint& p : points)
            AppendCurvePoints(OpenCurve(p.curve, p.colour), &p, 1, 1);
    }
    Grew(4 * size);
}

void VectorRecorder::CurvePoint(int curve, float x, float y, int px, int py, int colour) {
    const CurveRunPoint p{x, y, px, py, curve, colour};
    AddCurvePoints({&p, 1});
}

void VectorRecorder::CurvePoints(std::span<const CurveRunPoint> points) {
    AddCurvePoints(points);
}

void VectorRecorder::EndCurve(int curve) {
    for (auto o = open_.begin(); o != open_.end(); ++o)
        if (o->first == curve) {
            items_[o->second].curve = 0;
            open_.erase(o);
            return;
        }
}

void VectorRecorder::CurveOf(const Item& it, std::vector<float>& points,
                             std::vector<int>& pixels) const {
    points.clear();
    pixels.clear();
    std::uint32_t c = it.first;
    for (std::uint32_t done = 0; done < it.count; c = chunkNext_[c]) {
        const std::uint32_t take = std::min(kChunk, it.count - done);
        for (std::uint32_t k = 0; k < take; ++k) {
            const CurvePt& p = curvePts_[c * kChunk + k];
            points.insert(points.end(), {p.x, p.y});
            pixels.insert(pixels.end(), {p.px, p.py});
        }
        done += take;
    }
}

void VectorRecorder::Region(std::span<const int> pixels, int colour) {
    if (Stopped() || pixels.empty()) return;
    Item& it = Add(Item::Kind::Region, colour, {});
    it.first = static_cast<std::uint32_t>(ints_.size());
    for (std::size_t i = 0; i < pixels.size();) {
        const int start = pixels[i];
        std::size_t j = i + 1;
        // A run stays in its row.
        while (j < pixels.size() && pixels[j] == pixels[j - 1] + 1 && pixels[j] % 640 != 0) ++j;
        const int x = start % 640, y = start / 640;
        ints_.push_back(x);
        ints_.push_back(y);
        ints_.push_back(static_cast<int>(j - i));
        Extend(it.bounds, x, y);
        Extend(it.bounds, x + static_cast<int>(j - i) - 1, y);
        i = j;
    }
    it.count = static_cast<std::uint32_t>(ints_.size() - it.first);
    it.stored += it.count;
    Widen(items_.size() - 1);
    Grew(it.count);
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
    it.text = static_cast<std::uint32_t>(chars_.size());
    it.textSize = static_cast<std::uint32_t>(t.text.size());
    chars_ += t.text;
    it.font = t.font;
    it.spacing = t.spacing;
    it.cells = t.cells;
    // A text in attribute 0 erases the pixels of its glyphs: only they can show that exactly.
    it.art = t.colour == 0 || std::any_of(t.text.begin(), t.text.end(), [&](char c) {
                 return GlyphArt(static_cast<unsigned char>(c), t.font);
             });
    it.first = static_cast<std::uint32_t>(ints_.size());
    if (it.art)
        for (const GlyphInk& g : t.glyphs)
            if (g.rows) AddRuns(ints_, g);
    it.count = static_cast<std::uint32_t>(ints_.size() - it.first);
    it.words = static_cast<std::uint32_t>(ints_.size());
    if (t.glyphs.size() == t.text.size()) {
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            if (t.text[i] == ' ') continue;
            const bool starts = i == 0 || t.text[i - 1] == ' ';
            const int last = t.glyphs[i].x + t.glyphs[i].width - 1;
            if (starts) {
                ints_.push_back(t.glyphs[i].x);
                ints_.push_back(last);
            } else {
                ints_.back() = last;
            }
        }
    }
    it.wordNumbers = static_cast<std::uint32_t>(ints_.size() - it.words);
    it.stored += it.textSize + it.count;
    Grew(it.textSize + it.count);
    const std::uint32_t index = static_cast<std::uint32_t>(items_.size() - 1);
    it.nextText = textHead_[it.y1 & 63];
    textHead_[it.y1 & 63] = index;
    Overwrite(index);
}

}  // namespace sr

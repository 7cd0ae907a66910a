// Test support: look-ups in the trace of a run (which texts were drawn where, and when), and
// for the shell tests a headless run whose chapter entries the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "platform/trace.h"
#include "tests/support/headless_run.h"

namespace sr::test {

// The last gtext event whose text starts with `prefix`, or nullptr.
inline const TraceEvent* LastTextStartingWith(const RunResult& r, std::string_view prefix) {
    const TraceEvent* found = nullptr;
    for (const auto& e : r.events)
        if (e.kind == "gtext" && std::string_view(e.text).substr(0, prefix.size()) == prefix)
            found = &e;
    return found;
}

// The text visible at (y, x) at the end: the last drawn there since the last ClearCanvas.
inline std::string LastTextAt(const RunResult& r, int y, int x) {
    std::string last;
    for (const TraceEvent& e : r.events)
        if (e.kind == "gtext" && e.Field(0) == y && e.Field(1) == x) {
            last = e.text;
        } else if (e.kind == "clear") {
            last.clear();
        }
    return last;
}

inline bool IsFill(const TraceEvent& e, int x1, int y1, int x2, int y2) {
    return e.kind == "fill" && e.Field(0) == x1 && e.Field(1) == y1 && e.Field(2) == x2 &&
           e.Field(3) == y2;
}

// The events of the last pass of a controlled page: everything after the last clearing of
// the lower diagram panel.
inline std::vector<const TraceEvent*> LastPass(const RunResult& r) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < r.events.size(); ++i)
        if (IsFill(r.events[i], 1, 217, 456, 412)) from = i + 1;
    std::vector<const TraceEvent*> out;
    for (std::size_t i = from; i < r.events.size(); ++i) out.push_back(&r.events[i]);
    return out;
}

// The firing angle an M1C or B2C page shows after its last pass: the number of its
// "Zündwinkel α = ...°" under the α dimension (NaN where the pass wrote none).
inline float ShownFiringAngle(const RunResult& r) {
    std::string text;
    for (const TraceEvent* e : LastPass(r))
        if (e->kind == "gtext" && e->Field(0) == 352 && e->Field(1) == 29) text = e->text;
    const std::size_t end = text.rfind("°");
    if (end == std::string::npos) return std::nanf("");
    std::size_t start = end;
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(text[start - 1])) != 0)) --start;
    if (start == end) return std::nanf("");
    return std::stof(text.substr(start, end - start));
}

inline std::vector<const TraceEvent*> All(const RunResult& r) {
    std::vector<const TraceEvent*> out;
    for (const TraceEvent& e : r.events) out.push_back(&e);
    return out;
}

inline std::vector<const TraceEvent*> TextsIn(const std::vector<const TraceEvent*>& events,
                                              std::string_view text) {
    std::vector<const TraceEvent*> out;
    for (const TraceEvent* e : events)
        if (e->kind == "gtext" && e->text == text) out.push_back(e);
    return out;
}

inline bool HasTextAt(const std::vector<const TraceEvent*>& events, std::string_view text, int y,
                      int x) {
    for (const TraceEvent* e : TextsIn(events, text))
        if (e->Field(0) == y && e->Field(1) == x) return true;
    return false;
}

}  // namespace sr::test

namespace sr::shelltest {

using test::RunResult;
using test::TraceEvent;

// Runs the whole program on a key script. `setup` may give the menu chapter entries; by
// default there are none, so that every digit only redraws the menu.
inline RunResult RunShell(std::string_view keys,
                          const std::function<void(Program&)>& setup = nullptr) {
    return test::RunScriptWith(keys, setup);
}

// The script followed by a pause and a shot: the program gets time to react to the last
// key, and the shot event in the trace tells that the program was still running then.
inline std::string ThenShot(std::string_view keys, const std::string& shotPath) {
    return std::string(keys) + " wait:2 shot:" + shotPath;
}

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Index of the first event at or after `from` that matches, or kNone.
template <class Pred>
std::size_t Find(const RunResult& r, Pred pred, std::size_t from = 0) {
    for (std::size_t i = from; i < r.events.size(); ++i)
        if (pred(r.events[i])) return i;
    return kNone;
}

template <class Pred>
std::size_t FindLast(const RunResult& r, Pred pred) {
    for (std::size_t i = r.events.size(); i-- > 0;)
        if (pred(r.events[i])) return i;
    return kNone;
}

inline auto Kind(std::string_view kind) {
    return [kind](const TraceEvent& e) { return e.kind == kind; };
}
inline auto Key(std::string_view token) {
    return [token](const TraceEvent& e) { return e.kind == "key" && e.text == token; };
}
inline auto Fill(int x1, int y1, int x2, int y2) {
    return [=](const TraceEvent& e) { return test::IsFill(e, x1, y1, x2, y2); };
}
inline auto Gtext(int y, int x, std::string_view text) {
    return [=](const TraceEvent& e) {
        return e.kind == "gtext" && e.Field(0) == y && e.Field(1) == x && e.text == text;
    };
}
inline auto Print(int row, int col) {
    return [=](const TraceEvent& e) {
        return e.kind == "print" && e.Field(0) == row && e.Field(1) == col;
    };
}

// The events between two indices (end exclusive) of one kind.
inline std::vector<const TraceEvent*> Between(const RunResult& r, std::size_t from, std::size_t to,
                                              std::string_view kind) {
    std::vector<const TraceEvent*> v;
    for (std::size_t i = from; i < to && i < r.events.size(); ++i)
        if (r.events[i].kind == kind) v.push_back(&r.events[i]);
    return v;
}

struct Tone {
    int hz, ticks;
    bool operator==(const Tone&) const = default;
};
inline std::vector<Tone> TonesBetween(const RunResult& r, std::size_t from, std::size_t to) {
    std::vector<Tone> v;
    for (const TraceEvent* e : Between(r, from, to, "tone"))
        v.push_back({e->Field(0), e->Field(1)});
    return v;
}
inline void PrintTo(const Tone& t, std::ostream* os) {
    *os << t.hz << " Hz " << t.ticks;
}

}  // namespace sr::shelltest

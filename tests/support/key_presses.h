// Test support: key scripts for the arrow keys of a page, and the canvas of a run.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/headless_run.h"

namespace sr::test {

// n presses of a key: the first after the gap in force, the others 0.05 s apart, far enough
// that each is served by its handler.
inline std::string Presses(const std::string& key, int n) {
    if (n <= 0) return "";
    return key + (n > 1 ? " wait:0.05 " + key + "*" + std::to_string(n - 1) : "");
}
// From the page's entry angle `from` to `to` with its down and up keys.
inline std::string ToAlpha(int from, int to, const std::string& down = "Left",
                           const std::string& up = "Right") {
    return to >= from ? Presses(up, to - from) : Presses(down, from - to);
}
// The canvas attribute at a pixel at the end of a run.
inline int At(const RunResult& r, int x, int y) {
    return r.program->canvas.At(x, y);
}

}  // namespace sr::test

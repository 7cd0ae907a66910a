// Test support: a canvas observer for the check gate's tests. At each of its calls it notes
// how many statements had passed, moves the value the curves read on (as a key handler
// moving α would) and opens the gate again for a number of quiet statements taken in turn
// from a list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/canvas/canvas.h"

namespace sr::test {

class CountingObserver final : public CanvasObserver {
public:
    CountingObserver(CheckGate& gate, std::vector<std::int64_t> quiet)
        : gate_(gate), quiet_(std::move(quiet)) {}
    void CheckPoint() override {
        calls.push_back(gate_.passed);
        value += 7;
        gate_.quiet = quiet_[next_++ % quiet_.size()];
    }
    void OnFill(int, int, int, int, int) override {}
    void OnClear() override {}
    void OnPrint(int, int, int, std::string_view) override {}
    std::vector<std::uint64_t> calls;
    float value = 0;

private:
    CheckGate& gate_;
    std::vector<std::int64_t> quiet_;
    std::size_t next_ = 0;
};

}  // namespace sr::test

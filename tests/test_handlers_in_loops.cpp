// A key handler served inside a pass of a controlled page, while one of its plotting loops
// runs, may draw circuit symbols (as the B2 variant switch does): the loop it interrupted
// carries on where it was, and the pass draws the same picture as without the handler.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chapters/b2/b2_chapter.h"
#include "chapters/m1/m1_chapter.h"
#include "tests/support/program_fixture.h"

namespace sr {
namespace {

// Stands between the canvas and the runtime: at every `every`-th check point of a drawing
// statement outside the handler it presses `key`, so that its trap is served right there, in
// the middle of whatever loop is drawing.
class PressingObserver final : public CanvasObserver {
public:
    PressingObserver(Runtime& rt, Key key, int every) : rt_(rt), every_(every) {
        press_.scan = ScanCode(key);
    }
    bool inHandler = false;  // set by the handler while it runs
    void CheckPoint() override {
        if (!inHandler && ++checks_ % every_ == 0) rt_.PressKey(press_);
        rt_.CheckPoint();
    }
    void OnFill(int x1, int y1, int x2, int y2, int colour) override {
        rt_.OnFill(x1, y1, x2, y2, colour);
    }
    void OnClear() override { rt_.OnClear(); }
    void OnPrint(int row, int col, int colour, std::string_view text) override {
        rt_.OnPrint(row, col, colour, text);
    }

private:
    Runtime& rt_;
    KeyPress press_;
    int every_;
    long checks_ = 0;
};

// The left column of the screen: the time diagram panels, where the passes draw and the
// handlers do not.
std::vector<int> LeftColumn(const Canvas& c) {
    std::vector<int> v;
    for (int y = 17; y < 463; ++y)
        for (int x = 0; x < 457; ++x) v.push_back(c.At(x, y));
    return v;
}

struct Case {
    std::string name;
    Key key;
    // Draws one pass on a fresh program; with an observer it arms the key with a handler
    // that draws circuit symbols and counts its runs in `runs`.
    std::function<void(Program&, PressingObserver* observer, int& runs)> pass;
};

const Case kCases[] = {
    {"B2C pass, down arrow switching to B2H", Key::Down,
     [](Program& p, PressingObserver* observer, int& runs) {
         B2Chapter b(p);
         b.alpha.value = 45;
         b.b2Variant = B2Variant::B2H;  // what the handler selects: the pulse labels stay the same
         if (observer) {
             p.rt.SetKeyHandler(Key::Down, [&] {
                 observer->inHandler = true;
                 b.SelectB2H();
                 observer->inHandler = false;
                 ++runs;
             });
             p.rt.ArmKeyTrap(Key::Down);
         }
         b.DrawB2CPass();
     }},
    {"M1C pass, F9 drawing valves into the right column", Key::F9,
     [](Program& p, PressingObserver* observer, int& runs) {
         M1Chapter m(p);
         CircuitSymbols d(p);
         m.alpha.value = 30;
         if (observer) {
             p.rt.SetKeyHandler(Key::F9, [&] {
                 observer->inHandler = true;
                 p.canvas.SetColours(p.g.colAxis);
                 d.DrawDiodeRight({550, 120});
                 d.DrawThyristorRight({530, 340});
                 d.DrawValveUp({600, 380}, p.g.colPulse, Gate::Drawn);
                 observer->inHandler = false;
                 ++runs;
             });
             p.rt.ArmKeyTrap(Key::F9);
         }
         m.DrawM1CPass();
     }},
};

TEST(HandlersInLoops, ASymbolDrawnDuringAPassDoesNotMoveTheLoop) {
    for (const Case& c : kCases) {
        int unused = 0, runs = 0;
        auto plain = test::FreshProgram();
        c.pass(*plain, nullptr, unused);

        auto p = test::FreshProgram();
        PressingObserver observer(p->rt, c.key, 7);
        p->canvas.SetObserver(&observer);
        c.pass(*p, &observer, runs);
        p->canvas.SetObserver(&p->rt);

        EXPECT_GT(runs, 100) << c.name << ": the handler must run inside the loops";
        EXPECT_EQ(LeftColumn(p->canvas), LeftColumn(plain->canvas)) << c.name;
    }
}

}  // namespace
}  // namespace sr

// The firing angle of every controlled page: one degree per press of its keys, held at the
// ends of the page's range (M1C and B2C/B2H 0°..180°, M3C 0°..150°, B6C 0°..120°), as the
// page's own α display shows it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/key_presses.h"
#include "tests/support/trace_queries.h"

namespace sr {
namespace {

struct Page {
    const char* name;
    const char* open;       // menu key and the wait for the page
    int entry;              // the angle the page opens with
    const char *down, *up;  // its keys
    int row, column;        // where it writes α
    const char* prefix;     // before the number there
    const char* suffix;
};
constexpr Page kPages[] = {
    {"M1C", "1 wait:2", 30, "Left", "Right", 435, 465, "Steuerwinkel  α = ", ""},
    {"B2C", "2 wait:2", 45, "Left", "Right", 435, 585, "", ""},
    {"M3C", "4 wait:2", 60, "Left", "Right", 219, 574, "", ""},
    {"B6C", "6 wait:3", 30, "Down", "Up", 218, 29, "Steuerwinkel α =", "°"},
};

std::string Shown(int alpha) {
    std::string s = std::to_string(alpha);
    return std::string(3 - s.size(), ' ') + s;
}

struct Case {
    int to;  // pressed towards this angle (beyond the range: held at its end)
    int shown;
};

TEST(FiringAngle, EachPageStepsOneDegreeAndHoldsAtTheEndsOfItsRange) {
    const struct {
        const Page& page;
        Case cases[4];
    } table[] = {
        {kPages[0], {{31, 31}, {0, 0}, {200, 180}, {-20, 0}}},
        {kPages[1], {{44, 44}, {0, 0}, {200, 180}, {-20, 0}}},
        {kPages[2], {{59, 59}, {1, 1}, {200, 150}, {149, 149}}},
        {kPages[3], {{31, 31}, {0, 0}, {200, 120}, {-20, 0}}},
    };
    for (const auto& row : table) {
        for (const Case& c : row.cases) {
            SCOPED_TRACE(testing::Message() << row.page.name << " towards " << c.to);
            const auto r = test::RunScript(
                std::string(row.page.open) + " " +
                test::ToAlpha(row.page.entry, c.to, row.page.down, row.page.up) + " wait:1");
            EXPECT_EQ(test::LastTextAt(r, row.page.row, row.page.column),
                      std::string(row.page.prefix) + Shown(c.shown) + row.page.suffix);
        }
    }
}

}  // namespace
}  // namespace sr

// Physics check of the value labels on the controlled pages: for every firing angle the
// number a label shows is the height of the level line it points at, and the label stands on
// that line (three rows above it; the Udeffα label is held at row 297 once its line falls
// below row 300). Read from the picture and the texts still visible at a shot.
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/visible_texts.h"

namespace sr::test {
namespace {

// A controlled page: how to reach it with α at 0, and its label texts.
struct ControlledPage {
    const char* name;
    const char* reachZero;   // from the menu to the page at α = 0
    const char* leave;       // back to the menu
};

constexpr std::array<ControlledPage, 2> kPages = {{
    {"M1C", "1 wait:1.5 Left wait:0.02 Left*29", "Enter x wait:1.5"},
    {"B2C", "2 wait:1.5 Left wait:0.02 Left*44", "Enter x wait:1.5"},
}};

struct Label {
    const char* text;
    int valueColumn;
    bool heldAt297;   // the label stops at row 297 while its line falls further
};
constexpr std::array<Label, 2> kLabels = {{
    {"← Udeffα = û·", 546, true},
    {"← Udiα = û·", 533, false},
}};

constexpr int kZeroRow = 310;
constexpr double kPixelsPerPeak = 80;

// Rows of the lower diagram that carry a dotted level line: the columns of t = 0, 3, 6 ...
// (every second column from 20 to 440) nearly all in the voltage colour.
std::vector<int> LevelLineRows(const Picture& pic, int voltage) {
    std::vector<int> rows;
    for (int y = 217; y <= kZeroRow; ++y) {
        int hits = 0;
        for (int x = 20; x <= 440; x += 2) hits += pic.At(x, y) == voltage;
        if (hits >= 200) rows.push_back(y);
    }
    return rows;
}

// The latest draw of a text that is still visible (earlier draws may have left remnants).
const VisibleText* VisibleAt(const ShotTexts& st, const std::string& text, int column,
                             std::optional<int> row = std::nullopt) {
    const VisibleText* found = nullptr;
    for (const auto& t : st.texts)
        if (t.text == text && t.x == column && (!row || t.y == *row)) found = &t;
    return found;
}

const VisibleText* ValueAt(const ShotTexts& st, int row, int column) {
    const VisibleText* found = nullptr;
    for (const auto& t : st.texts)
        if (t.y == row && t.x == column && t.text.size() == 5 && t.text[1] == '.') found = &t;
    return found;
}

TEST(PhysicsLabels, EachValueLabelShowsAndMarksItsLevelLineForEveryFiringAngle) {
    std::string keys;
    std::vector<std::string> shots;
    for (const auto& page : kPages) {
        keys += std::string(page.reachZero) + " ";
        for (int alpha = 0; alpha <= 180; ++alpha) {
            if (alpha > 0) keys += "wait:0.05 Right ";
            shots.push_back(TempPath(".png"));
            keys += "wait:0.2 shot:" + shots.back() + " ";
        }
        keys += std::string(page.leave) + " ";
    }
    const RunResult r = RunScript(keys);
    ASSERT_EQ(r.status, 0);
    std::vector<Picture> pictures(shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        ASSERT_TRUE(ReadPalettePng(shots[i], pictures[i])) << shots[i];
        std::remove(shots[i].c_str());
    }
    GlyphShapes shapes;
    const auto visible = VisibleTextsAtShots(r.events, shapes, [&](std::size_t s, int c) {
        return s < pictures.size() && pictures[s].palette[c] == pictures[s].palette[0];
    });
    ASSERT_EQ(visible.size(), shots.size());
    const int voltage = r.program->g.colVoltage & 15;
    for (std::size_t p = 0; p < kPages.size(); ++p)
        for (int alpha = 0; alpha <= 180; ++alpha) {
            const std::size_t s = p * 181 + alpha;
            SCOPED_TRACE(std::string(kPages[p].name) + ", α = " + std::to_string(alpha));
            char alphaLine[32];
            std::snprintf(alphaLine, sizeof alphaLine, "Zündwinkel α =%3d°", alpha);
            ASSERT_NE(VisibleAt(visible[s], alphaLine, 29, 352), nullptr)
                << "the page does not show " << alphaLine;
            const std::vector<int> lines = LevelLineRows(pictures[s], voltage);
            int aboveRow = -100;
            for (const Label& label : kLabels) {
                const VisibleText* l = VisibleAt(visible[s], label.text, 465);
                ASSERT_NE(l, nullptr) << label.text << " not visible";
                const VisibleText* v = ValueAt(visible[s], l->y, label.valueColumn);
                ASSERT_NE(v, nullptr) << "no value at row " << l->y << ", column "
                                      << label.valueColumn << " beside " << label.text;
                const double value = std::stod(v->text);
                const double expectedRow = kZeroRow - kPixelsPerPeak * value;
                int line = -1;
                for (int row : lines)
                    if (line < 0 || std::abs(row - expectedRow) < std::abs(line - expectedRow))
                        line = row;
                ASSERT_GE(line, 0) << "no level line on the page";
                EXPECT_LE(std::abs(line - expectedRow), 1.0)
                    << label.text << v->text << " wants its line at row " << expectedRow
                    << ", the nearest level line is at row " << line;
                int labelRow = label.heldAt297 && line > 300 ? 297 : line - 3;
                // A label never runs into the one above it: where the lines are closer than
                // a text height, the Udiα label stands right below the Udeffα label.
                if (&label != &kLabels.front()) labelRow = std::max(labelRow, aboveRow + 8);
                EXPECT_LE(std::abs(l->y - labelRow), 1)
                    << label.text << v->text << " stands at row " << l->y
                    << ", its line at row " << line;
                aboveRow = l->y;
            }
        }
}

}  // namespace
}  // namespace sr::test

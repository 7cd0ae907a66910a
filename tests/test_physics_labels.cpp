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
    const char* reachZero;  // from the menu to the page at α = 0
    const char* leave;      // back to the menu
};

constexpr std::array<ControlledPage, 2> kPages = {{
    {"M1C", "1 wait:1.5 Left wait:0.02 Left*29", "Enter x wait:1.5"},
    {"B2C", "2 wait:1.5 Left wait:0.02 Left*44", "Enter x wait:1.5"},
}};

struct Label {
    const char* text;
    int valueColumn;
    bool heldAt297;  // the label stops at row 297 while its line falls further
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

// A run with a shot at every firing angle of some pages: the pictures and the texts still
// visible at each shot.
struct AngleShots {
    RunResult run;
    std::vector<Picture> pictures;
    std::vector<ShotTexts> visible;
};
// Per page: reach α = 0, then → once per degree up to lastAngle with a shot at each angle
// (`firstSettle` after the first →, 0.2 s after the others), then leave.
struct AngleTour {
    const char* reachZero;
    const char* leave;
    int lastAngle;
    const char* firstSettle;
};
AngleShots ShootEveryAngle(const std::vector<AngleTour>& tours) {
    std::string keys;
    std::vector<std::string> shots;
    for (const AngleTour& tour : tours) {
        keys += std::string(tour.reachZero) + " ";
        for (int alpha = 0; alpha <= tour.lastAngle; ++alpha) {
            if (alpha > 0) keys += "wait:0.05 Right ";
            shots.push_back(TempPath(".png"));
            keys += std::string("wait:") + (alpha == 1 ? tour.firstSettle : "0.2") +
                    " shot:" + shots.back() + " ";
        }
        keys += std::string(tour.leave) + " ";
    }
    AngleShots out;
    out.run = RunScript(keys);
    EXPECT_EQ(out.run.status, 0);
    out.pictures.resize(shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_TRUE(ReadPalettePng(shots[i], out.pictures[i])) << shots[i];
        std::remove(shots[i].c_str());
    }
    GlyphShapes shapes;
    const auto& pictures = out.pictures;
    out.visible = VisibleTextsAtShots(out.run.events, shapes, [&](std::size_t s, int c) {
        return s < pictures.size() && !pictures[s].palette.empty() &&
               pictures[s].palette[c] == pictures[s].palette[0];
    });
    EXPECT_EQ(out.visible.size(), shots.size());
    return out;
}

TEST(PhysicsLabels, EachValueLabelShowsAndMarksItsLevelLineForEveryFiringAngle) {
    std::vector<AngleTour> tours;
    for (const auto& page : kPages) tours.push_back({page.reachZero, page.leave, 180, "0.2"});
    const AngleShots shots = ShootEveryAngle(tours);
    ASSERT_FALSE(HasFailure());
    const RunResult& r = shots.run;
    const auto& pictures = shots.pictures;
    const auto& visible = shots.visible;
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
                    << label.text << v->text << " stands at row " << l->y << ", its line at row "
                    << line;
                aboveRow = l->y;
            }
        }
}

// The three-phase controlled pages show their mean value in volts (5 V per pixel) on a
// dotted line that runs on into the right column, where nothing else is drawn left of the
// label: there the line is found, and the curve it stands for is read off the diagram.
struct ThreePhasePage {
    const char* name;
    const char* reachZero;  // from the menu to the page at α = 0
    const char* leave;
    int lastAngle;
    int zeroRow;
    int crestRow;     // 65 pixels above the zero row
    int firstColumn;  // one period of the output, 240 columns from here
};
constexpr std::array<ThreePhasePage, 1> kThreePhasePages = {{
    {"M3C", "4 wait:1.5 Left wait:0.02 Left*59", "Enter Enter x wait:1.5", 150, 300, 235, 140},
}};

// The row of the dotted Udiα line: every second pixel of columns 458 to 469 in the voltage
// colour. -1 when there is none or more than one.
int UdiLineRow(const Picture& pic, int voltage, int top, int zero) {
    int found = -1;
    for (int y = top; y <= zero; ++y) {
        int hits = 0;
        for (int x = 458; x <= 469; ++x) hits += pic.At(x, y) == voltage;
        if (hits >= 5) {
            if (found >= 0) return -1;
            found = y;
        }
    }
    return found;
}

// The drawn output voltage in pixels above the zero row at column x. Every other column
// holds two plotted degrees, up to two rows apart: the reading is the middle of the topmost
// point and the lowest point up to two rows below it (a flank's top is the voltage after the
// firing instant). The row just above the zero line is the valve's off state. Where the
// curve meets the Udiα line, the line's row.
std::optional<double> OutputAt(const Picture& pic, int voltage, const ThreePhasePage& page, int x,
                               int udiRow) {
    auto height = [&](int y) {
        return y >= page.zeroRow - 1 ? 0.0 : static_cast<double>(page.zeroRow - y);
    };
    for (int y = page.crestRow; y < page.zeroRow; ++y) {
        if (y == udiRow || pic.At(x, y) != voltage) continue;
        int lowest = y;
        for (int below = y + 1; below <= y + 2 && below < page.zeroRow; ++below)
            if (below != udiRow && pic.At(x, below) == voltage) lowest = below;
        return (height(y) + height(lowest)) / 2;
    }
    if (pic.At(x, udiRow) == voltage)
        return udiRow >= page.zeroRow - 1 ? 0.0 : static_cast<double>(page.zeroRow - udiRow);
    return std::nullopt;  // covered here by a dimension line
}

TEST(PhysicsLabels, ThreePhaseUdiLineIsTheMeanOfTheDrawnOutputAndItsLabelShowsIt) {
    // From α = 0 the blinking hint finishes its blink before the page is redrawn.
    std::vector<AngleTour> tours;
    for (const auto& page : kThreePhasePages)
        tours.push_back({page.reachZero, page.leave, page.lastAngle, "0.6"});
    const AngleShots shots = ShootEveryAngle(tours);
    ASSERT_FALSE(HasFailure());
    const RunResult& r = shots.run;
    const auto& pictures = shots.pictures;
    const auto& visible = shots.visible;
    const int voltage = r.program->g.colVoltage & 15;
    std::size_t s = 0;
    for (const auto& page : kThreePhasePages)
        for (int alpha = 0; alpha <= page.lastAngle; ++alpha, ++s) {
            SCOPED_TRACE(std::string(page.name) + ", α = " + std::to_string(alpha));
            char alphaLine[32];
            std::snprintf(alphaLine, sizeof alphaLine, "Steuerwinkel α =%3d°", alpha);
            ASSERT_NE(VisibleAt(visible[s], alphaLine, 29, 342), nullptr)
                << "the page does not show " << alphaLine;
            const Picture& pic = pictures[s];
            const int line = UdiLineRow(pic, voltage, page.crestRow - 10, page.zeroRow);
            ASSERT_GE(line, 0) << "no single Udiα line";
            double sum = 0;
            int columns = 0;
            for (int x = page.firstColumn; x < page.firstColumn + 240; ++x) {
                if (const auto u = OutputAt(pic, voltage, page, x, line)) {
                    sum += *u;
                    ++columns;
                }
            }
            ASSERT_GE(columns, 236)
                << "the output voltage is missing in " << 240 - columns << " columns of the period";
            const double mean = sum / columns;
            // The label stands 8 rows above its line and shows its height, 5 V per pixel.
            const VisibleText* label = nullptr;
            for (const auto& t : visible[s].texts)
                if (t.x == 470 && t.text.rfind("Udiα = ", 0) == 0) label = &t;
            ASSERT_NE(label, nullptr) << "no Udiα label";
            EXPECT_LE(std::abs(label->y - (line - 8)), 1) << label->text << " at row " << label->y;
            ASSERT_EQ(label->text.back(), 'V') << label->text;
            const double shown = std::stod(label->text.substr(std::string("Udiα = ").size())) / 5;
            // The line's row is the shown height rounded; the mean of the drawn curve is the
            // shown height, up to the rounding of the curve's rows and the columns that hold
            // two plotted degrees.
            EXPECT_LE(std::abs(page.zeroRow - line - shown), 0.6)
                << label->text << " beside a line " << page.zeroRow - line << " px high";
            EXPECT_LE(std::abs(mean - shown), 0.75)
                << "the drawn output has the mean " << mean << " px, " << label->text
                << " stands for " << shown << " px";
        }
}

}  // namespace
}  // namespace sr::test

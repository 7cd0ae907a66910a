// Every chapter page and the supply side draw every word from the catalogue: run in the
// test language, in which each catalogue text (each line of a text of lines) starts with
// '~', every text they draw that holds a word is marked, or holds a marked part.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "app/chapter_table.h"
#include "tests/support/headless_run.h"
#include "tests/support/marked_language.h"

namespace sr::test {
namespace {

// Whole texts that are the same in every language.
constexpr std::array<std::string_view, 1> kNeutralTexts = {"Text=F9"};
// Symbols and names that are the same in every language.
constexpr std::array<std::string_view, 12> kSymbols = {
    "Udi", "Udmax", "Udeff", "Ueff", "Umax", "Ustr", "Udiff", "THD", "cos", "sin", "fBr", "kowa",
};

// The first run of three or more ASCII letters that is no symbol, or "".
std::string WordIn(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
        const std::string_view run = text.substr(i, j - i);
        if (run.size() >= 3 && std::find(kSymbols.begin(), kSymbols.end(), run) == kSymbols.end())
            return std::string(run);
        i = j;
    }
    return "";
}

// M1C across its angles and the page's end; B2C and B2H with the answers, each load, the
// machine's E and the supply side; M3U with its answers, the B6U comparison and a run; M3C
// from 0° (the blinking hint) with its answers, each load and the supply side;
// B6U with its answers and a simulation; B6C with its answers, blanks again, a manual run,
// a simulation and each load, the machine's both flows; the supply side of B6C with each
// load, with and without current.
constexpr const char* kPages[] = {
    "1 wait:2 Right wait:0.05 Right*59 wait:0.5 wait:0.05 Left*100 wait:0.5 Enter wait:1 x "
    "wait:1.5",
    "2 wait:2 F9 wait:0.5 Down wait:0.5 F5 wait:0.5 F5 wait:0.5 wait:0.05 -*5 wait:0.5 F7 "
    "wait:1 F7 wait:1 Up wait:0.5 wait:0.05 Right*60 wait:0.5 F5 wait:0.5 Enter wait:1 x "
    "wait:1.5",
    "3 wait:3 F9 wait:0.5 F6 wait:0.5 F3 wait:8 F12 wait:3 Enter wait:1 x wait:1.5",
    "4 wait:3 F9 wait:0.5 wait:0.05 Left*60 wait:1.5 Right wait:1 F5 wait:0.5 F5 wait:0.5 "
    "wait:0.05 +*5 wait:0.5 F7 wait:1 F7 wait:1 Enter wait:1 x wait:1.5",
    "5 wait:2 Right wait:0.5 F9 wait:0.5 F3 wait:6 Enter wait:1 Enter wait:1 x wait:1.5",
    "6 wait:2 wait:0.05 Up*60 F9 wait:0.5 wait:0.05 Up*30 F9 wait:0.5 wait:0.05 Right*40 "
    "wait:0.5 wait:0.02 Right*394 wait:0.5 wait:0.05 Down*90 F3 wait:5 Enter wait:1 F5 "
    "wait:0.5 wait:0.05 Up*120 F9 wait:0.5 F5 wait:0.05 -*10 wait:0.5 wait:0.05 +*20 "
    "wait:0.5 Down*150 -*5 wait:0.5",
    "6 wait:2 F5 wait:0.5 F5 wait:0.5 wait:0.05 +*20 wait:0.5 F7 wait:1 F5 wait:0.5 "
    "wait:0.05 Up*100 wait:0.5 F5 wait:0.5 F7 wait:1.5",
};

TEST(PageCatalogue, EveryWordOfTheChapterPagesAndTheSupplySideComesFromIt) {
    for (const char* keys : kPages) {
        SCOPED_TRACE(keys);
        const RunResult r = RunScriptWith(keys, [](Program& p) {
            RegisterChapters(p);
            p.language = MarkedLanguage();
        });
        EXPECT_EQ(r.status, 0);
        int marked = 0;
        for (const TraceEvent& e : r.events) {
            if (e.kind != "gtext") continue;
            if (e.text.find('~') != std::string::npos) {
                ++marked;
                continue;
            }
            if (std::find(kNeutralTexts.begin(), kNeutralTexts.end(), e.text) !=
                kNeutralTexts.end())
                continue;
            EXPECT_EQ(WordIn(e.text), "") << "not from the catalogue: \"" << e.text << "\"";
        }
        EXPECT_GT(marked, 30);
    }
}

// The check itself: a German word is found, symbols and figures pass.
TEST(PageCatalogue, WordCheckTellsWordsFromSymbols) {
    EXPECT_EQ(WordIn("Stromfluss"), "Stromfluss");
    EXPECT_EQ(WordIn("Udeff≈Udi=2,339∙230V=538V"), "");
    EXPECT_EQ(WordIn("E=-233V, Id= 34A"), "");
    EXPECT_EQ(WordIn("THD = √(I² - I1²) / I1"), "");
    EXPECT_EQ(WordIn("Udiα=466V nach"), "nach");
}

}  // namespace
}  // namespace sr::test

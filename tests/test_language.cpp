// Languages: which one the program speaks (--lang, the locale, headless German), the menu
// key that switches it, and that every text of the shell's pages comes from the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/language_choice.h"
#include "base/cp437.h"
#include "tests/support/binary_run.h"
#include "tests/support/headless_run.h"
#include "tests/support/marked_language.h"

namespace sr::test {
namespace {

// ------------------------------------------------------------------ the locale

struct LocaleCase {
    const char* locale;
    const char* language;
};

constexpr LocaleCase kLocales[] = {
    {"de_DE.UTF-8", "de"}, {"de", "de"},         {"de-AT", "de"},
    {"DE_ch", "de"},       {"de_DE@euro", "de"}, {"C", "de"},
    {"C.UTF-8", "de"},     {"POSIX", "de"},      {"", "de"},
    {"en_US.UTF-8", "en"}, {"en-GB", "en"},      {"fr_FR.UTF-8", "en"},
    {"ja", "en"},          {"deu", "en"},        {"cs_CZ", "en"},
};

TEST(LanguageChoice, FollowsTheLocaleGermanForDeCPosixOrNone) {
    for (const LocaleCase& c : kLocales)
        EXPECT_EQ(LanguageOfLocale(c.locale).code, c.language) << "locale '" << c.locale << "'";
}

TEST(LanguageChoice, TakesLcAllBeforeLcMessagesBeforeLangAndSkipsEmptyOnes) {
    struct Env {
        const char *all, *messages, *lang, *want;
    };
    constexpr Env kCases[] = {
        {"fr_FR", "de_DE", "de_DE", "fr_FR"},
        {nullptr, "en_GB", "de_DE", "en_GB"},
        {"", "", "de_AT", "de_AT"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Env& e : kCases) {
        const std::string got = LocaleOfEnvironment([&](const char* name) -> const char* {
            const std::string n = name;
            return n == "LC_ALL"        ? e.all
                   : n == "LC_MESSAGES" ? e.messages
                   : n == "LANG"        ? e.lang
                                        : "xx";
        });
        EXPECT_EQ(got, e.want);
    }
}

TEST(LanguageChoice, CommandLineTakesAnOfferedLanguageOnce) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--lang", "en"}, cl, &error)) << error;
    EXPECT_EQ(cl.language, "en");
    ASSERT_TRUE(ParseCommandLine({}, cl, &error));
    EXPECT_EQ(cl.language, "");
    EXPECT_FALSE(ParseCommandLine({"--lang", "fr"}, cl, &error));
    EXPECT_EQ(error, "bad value for --lang: 'fr' (de or en)");
    EXPECT_FALSE(ParseCommandLine({"--lang", "de", "--lang", "en"}, cl, &error));
    EXPECT_EQ(error, "option --lang is given twice");
    EXPECT_FALSE(ParseCommandLine({"--lang"}, cl, &error));
    EXPECT_EQ(error, "option --lang needs a language: de or en");
}

// The title of the menu in a run of the binary, from its trace.
std::string MenuTitle(const std::string& args, const std::string& env) {
    const std::string trace = TempPath(".trace");
    const BinaryRun run = RunBinary(args + " --headless --keys wait:1 --trace " + trace, env);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const TraceEvent& e : ParseTrace(trace))
        if (e.kind == "gtext" && e.Field(0) == 2 && e.Field(1) == 70) {
            std::remove(trace.c_str());
            return e.text;
        }
    std::remove(trace.c_str());
    return "";
}

TEST(LanguageChoice, HeadlessIsGermanWhateverTheLocaleUnlessLangSaysOtherwise) {
    const std::string german = cp437::ToUtf8(German()[TextKey::menu_title]);
    const std::string english = cp437::ToUtf8((*LanguageOf("en"))[TextKey::menu_title]);
    EXPECT_EQ(MenuTitle("", "LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8"), german);
    EXPECT_EQ(MenuTitle("--lang en", "LC_ALL=de_DE.UTF-8"), english);
    EXPECT_EQ(MenuTitle("--lang de", "LC_ALL=en_US.UTF-8"), german);
}

TEST(LanguageChoice, BadLanguageEndsWithStatusTwoAndOneLine) {
    const BinaryRun run = RunBinary("--lang english --headless --keys wait:1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("'english'"), std::string::npos) << run.err;
}

// ------------------------------------------------------------------ the menu key

// The menu titles drawn in a run, in order.
std::vector<std::string> Titles(const RunResult& r) {
    std::vector<std::string> titles;
    for (const TraceEvent& e : r.events)
        if (e.kind == "gtext" && e.Field(0) == 2 && e.Field(1) == 70) titles.push_back(e.text);
    return titles;
}

TEST(LanguageKey, SwitchesToTheNextLanguageAndKeepsItForTheRun) {
    const std::string german = cp437::ToUtf8(German()[TextKey::menu_title]);
    const std::string english = cp437::ToUtf8((*LanguageOf("en"))[TextKey::menu_title]);
    const RunResult r = RunScript(
        "wait:1 l wait:1 f wait:1 c wait:1 1 wait:2 x wait:1 x wait:1 "
        "l wait:1");
    EXPECT_EQ(r.status, 0);
    const auto titles = Titles(r);
    // German at the start; English after l, after the colour page and after a chapter;
    // German again after the second l.
    ASSERT_GE(titles.size(), 5u);
    EXPECT_EQ(titles.front(), german);
    EXPECT_EQ(titles[1], english);
    EXPECT_EQ(titles[titles.size() - 2], english);
    EXPECT_EQ(titles.back(), german);
    // The colour page in between speaks English too.
    EXPECT_NE(r.FindText(cp437::ToUtf8((*LanguageOf("en"))[TextKey::colour_full])), nullptr);
}

// ------------------------------------------------------------------ the exit question

TEST(ExitQuestion, AnswersFollowTheLanguage) {
    // In English y is yes and n no; j is any other key there: the end without the melody.
    struct Case {
        const char* answer;
        bool ends, farewell;
    };
    constexpr Case kCases[] = {
        {"y", true, true}, {"Y", true, true}, {"n", false, false}, {"j", true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.answer);
        const RunResult r =
            RunScriptWith(std::string("wait:1 Enter wait:1 ") + c.answer + " wait:2",
                          [](Program& p) { p.language = LanguageOf("en"); });
        EXPECT_EQ(r.status, 0);
        // The question's melody has three notes, the farewell three more.
        EXPECT_EQ(r.OfKind("tone").size(), c.farewell ? 6u : 3u);
        EXPECT_EQ(Titles(r).size(), c.ends ? 1u : 2u) << "the menu is drawn again after a no";
    }
}

TEST(ExitQuestion, EnterSignStandsInTheGapAfterTheYesKeyInEveryLanguage) {
    for (const Catalogue* language : Languages()) {
        SCOPED_TRACE(std::string(language->code));
        const RunResult r = RunScriptWith("wait:1 Enter wait:1 n wait:1",
                                          [&](Program& p) { p.language = language; });
        const TraceEvent* question = nullptr;
        const TraceEvent* tip = nullptr;
        for (const TraceEvent& e : r.events) {
            if (e.kind != "gtext") continue;
            if (e.Field(0) == 440 && e.Field(1) == 50) question = &e;
            if (question && !tip && e.text == "•") tip = &e;
        }
        ASSERT_NE(question, nullptr);
        ASSERT_NE(tip, nullptr);
        // The sign lies on the blanks of the question: after the text before the gap, and
        // before the "/" that follows it.
        const std::string& text = question->text;
        const std::size_t slash = text.find(" / ");
        ASSERT_NE(slash, std::string::npos);
        std::string before = text.substr(0, slash);
        while (!before.empty() && before.back() == ' ') before.pop_back();
        const std::size_t gapEnd = text.find_first_not_of(' ', before.size());
        std::string bytesBefore, bytesTo;
        ASSERT_TRUE(cp437::FromUtf8(before, bytesBefore));
        ASSERT_TRUE(cp437::FromUtf8(text.substr(0, gapEnd), bytesTo));
        const int textEnd = 50 + r.program->text.TextWidth(31, 1, bytesBefore);
        const int slashAt = 50 + r.program->text.TextWidth(31, 1, bytesTo);
        const int signEnd = tip->Field(1) + 10 + 4;  // the corner, 4 wide, 10 after the tip
        EXPECT_GT(tip->Field(1), textEnd);
        EXPECT_LT(signEnd, slashAt);
    }
}

// ------------------------------------------------------------------ the catalogue

// The shell's pages, every one of them once: menu, colour page, the help pages, the exit
// question refused, the F12 label is on the chapter pages and not here.
constexpr const char* kShellTour =
    "wait:1 f wait:1 Enter wait:1 F1 wait:1 x wait:1 F2 wait:1 x wait:1 Enter wait:1 n wait:1";

// Texts that are the same in every language: key names, circuit codes, the signs composed
// from glyphs, the blinking prompt and the typed keys' echo (f, and Enter as its code 13),
// the version stamp.
constexpr std::array<const char*, 26> kLanguageNeutral = {{
    "= 1", "= 2", "= 3",   "= 4",   "= 5",   "= 6",         "= f",   "= F1", "= F2",
    "= <", "= l", "=  s ", "=  w ", "=  f ", "=  c ",       "=  b ", "B6U",  "B6C",
    "─",   "┘",   "•",     "?",     "¿",     "♫kowa 03/06", "f",     "♪",
}};

TEST(Catalogue, EveryTextOfTheShellPagesComesFromIt) {
    // In the marked test language every text of the catalogue starts with '~'.
    const RunResult r =
        RunScriptWith(kShellTour, [](Program& p) { p.language = MarkedLanguage(); });
    EXPECT_EQ(r.status, 0);
    int marked = 0;
    for (const TraceEvent& e : r.events) {
        if (e.kind != "gtext" && e.kind != "print") continue;
        if (e.text.rfind("~", 0) == 0) {
            ++marked;
            continue;
        }
        const bool neutral = std::find(kLanguageNeutral.begin(), kLanguageNeutral.end(), e.text) !=
                             kLanguageNeutral.end();
        EXPECT_TRUE(neutral) << "not from the catalogue: \"" << e.text << "\"";
    }
    EXPECT_GT(marked, 60);
}

// German words and letters that an English page must not show.
constexpr std::array<const char*, 16> kGermanWords = {{
    "ä",
    "ö",
    "ü",
    "Ä",
    "Ö",
    "Ü",
    "ß",
    " und ",
    " oder ",
    " mit ",
    " der ",
    " die ",
    " das ",
    "Schaltung",
    "gesteuert",
    "Taste",
}};

TEST(Catalogue, EnglishShellPagesShowNoGermanWord) {
    const RunResult r =
        RunScriptWith(kShellTour, [](Program& p) { p.language = LanguageOf("en"); });
    EXPECT_EQ(r.status, 0);
    for (const TraceEvent& e : r.events) {
        if (e.kind != "gtext" && e.kind != "print") continue;
        // The menu's language item names German in German on purpose.
        if (e.text == "Language / Sprache") continue;
        for (const char* word : kGermanWords)
            EXPECT_EQ(e.text.find(word), std::string::npos)
                << "\"" << word << "\" in \"" << e.text << "\"";
    }
}

TEST(Catalogue, EveryLanguageHasATextForEveryKeyAndItsOwnCode) {
    std::vector<std::string_view> codes;
    for (const Catalogue* c : Languages()) {
        codes.push_back(c->code);
        for (int k = 0; k < kTextKeyCount; ++k)
            EXPECT_FALSE(c->texts[k].empty()) << c->code << ", key " << k;
        EXPECT_EQ(LanguageOf(c->code), c);
    }
    EXPECT_EQ(codes.front(), "de");
    EXPECT_NE(std::find(codes.begin(), codes.end(), "en"), codes.end());
    EXPECT_EQ(&NextLanguage(*Languages().back()), Languages().front());
}

}  // namespace
}  // namespace sr::test

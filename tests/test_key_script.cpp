/*
 * Checks how key script text becomes timed events, and how the UTF-8 decoder treats sequences at
 * the limits of each length. Script text, first run through StripScriptComments where it has
 * comments, goes to ParseKeyScript, which fills a KeyScript or returns false with a message. A
 * KeyFeed built on that script then gives out one event per Take, and NextDue tells the time at
 * which the next one may be taken. The tests set the clock themselves by passing times to the
 * feed, so nothing here waits for real time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "platform/key_script.h"
#include "platform/quote.h"
#include "tests/support/test_names.h"

namespace sr {
namespace {

// In the table below a key has either a character code with scan 0, or code 0 with a scan code.
// Character codes are CP437 positions, so "ß" is the single value 225 and not its two UTF-8 bytes.
struct KeyCase {
    const char* token;
    int code, scan;
};

class KeyTokens : public ::testing::TestWithParam<KeyCase> {};

// The parse is asserted first, because the fields of k mean nothing for a token that was refused.
TEST_P(KeyTokens, NameTheirKey) {
    KeyPress k;
    ASSERT_TRUE(KeyFromToken(GetParam().token, k)) << GetParam().token;
    EXPECT_EQ(k.code, GetParam().code);
    EXPECT_EQ(k.scan, GetParam().scan);
}

// A modifier in the token leaves the result unchanged: Shift+F1 gives the same 0x3B as F1. The
// scan codes run on from F1 to F10 (0x3B to 0x44) but jump to 0x57 for F11, so they cannot all be
// computed from the key's number.
INSTANTIATE_TEST_SUITE_P(
    All, KeyTokens,
    ::testing::Values(KeyCase{"4", '4', 0}, KeyCase{"f", 'f', 0}, KeyCase{"N", 'N', 0},
                      KeyCase{"ß", 225, 0}, KeyCase{"ä", 132, 0}, KeyCase{"Enter", 13, 0},
                      KeyCase{"Esc", 27, 0}, KeyCase{"Space", 32, 0}, KeyCase{"Tab", 9, 0},
                      KeyCase{"Backspace", 8, 0}, KeyCase{"F1", 0, 0x3B}, KeyCase{"F10", 0, 0x44},
                      KeyCase{"F11", 0, 0x57}, KeyCase{"F12", 0, 0x58}, KeyCase{"Up", 0, 0x48},
                      KeyCase{"Left", 0, 0x4B}, KeyCase{"Right", 0, 0x4D}, KeyCase{"Down", 0, 0x50},
                      KeyCase{"Shift+F1", 0, 0x3B}, KeyCase{"Ctrl+Right", 0, 0x4D},
                      KeyCase{"Alt+F9", 0, 0x43}),
    [](const auto& info) { return test::ReadableName(info.param.token); });

// The events a script's feed gives, each with the time it is due: taken one by one at the
// due time the feed names.
struct Due {
    double at;
    PlatformEvent event;
};
// Each Take gets exactly the time NextDue named, so it must yield an event; a feed that answered
// None there would put None entries in the list or never finish the loop.
std::vector<Due> Expand(const KeyScript& script) {
    KeyFeed feed(script);
    std::vector<Due> out;
    while (!feed.AllTaken()) {
        const double at = feed.NextDue();
        out.push_back({at, feed.Take(at)});
    }
    return out;
}

// A token without a wait before it comes 0.5 s after the previous one, and a wait replaces that
// gap instead of adding to it: 0.5, then 0.5 + 2 = 2.5.
TEST(KeyScript, DueTimesFollowGapsAndRepeats) {
    KeyScript script;
    ASSERT_TRUE(ParseKeyScript("1 wait:2 Right*3 wait:0 x shot:/tmp/a.png", script, nullptr));
    const std::vector<Due> s = Expand(script);
    // One digit, three presses of Right, one x and one shot; the waits give no events of their
    // own.
    ASSERT_EQ(s.size(), 6u);
    EXPECT_DOUBLE_EQ(s[0].at, 0.5);
    EXPECT_DOUBLE_EQ(s[1].at, 2.5);  // the gap of wait: holds for each repeated press
    EXPECT_DOUBLE_EQ(s[2].at, 4.5);
    EXPECT_DOUBLE_EQ(s[3].at, 6.5);
    EXPECT_DOUBLE_EQ(s[4].at, 6.5);  // wait:0 types ahead
    EXPECT_EQ(s[5].event.kind, PlatformEvent::Kind::Shot);
    EXPECT_EQ(s[5].event.path, "/tmp/a.png");
    // The wait:0 held for x alone, so the shot is back to the usual gap: 6.5 + 0.5 = 7.0.
    EXPECT_DOUBLE_EQ(s[5].at, 7.0);
    EXPECT_EQ(s[1].event.key.token, "Right");
    EXPECT_EQ(s[1].event.key.scan, 0x4D);
}

TEST(KeyScript, ATokenIsNotTakenBeforeItIsDue) {
    KeyScript script;
    ASSERT_TRUE(ParseKeyScript("q", script, nullptr));
    KeyFeed feed(script);
    // Asking too early must not use up the token, or the next call at 0.5 would find nothing.
    EXPECT_EQ(feed.Take(0.49).kind, PlatformEvent::Kind::None);
    EXPECT_EQ(feed.Take(0.5).kind, PlatformEvent::Kind::Key);
    // Once the script is used up, Take keeps answering None however late the time is.
    EXPECT_EQ(feed.Take(10).kind, PlatformEvent::Kind::None);
    EXPECT_TRUE(feed.AllTaken());
}

TEST(KeyScript, RepetitionsAreCountsNotCopies) {
    KeyScript script;
    ASSERT_TRUE(ParseKeyScript("Right*999999 x", script, nullptr));
    EXPECT_EQ(script.tokens.size(), 2u);
    EXPECT_EQ(script.tokens[0].repeat, 999999u);
    KeyFeed feed(script);
    long presses = 0;
    while (!feed.AllTaken()) {
        feed.Take(feed.NextDue());
        ++presses;
    }
    // 999999 presses of Right and one x make exactly the largest total a script may have.
    EXPECT_EQ(presses, 1000000);
}

TEST(KeyScript, AScriptEndsAtItsLastDueTimeATrailingWaitCounts) {
    struct Case {
        const char* script;
        double lastDue;       // of the last token
        bool afterLastToken;  // ends at the wait point after the last token's
        double end;           // else: ends at the first wait point at or after this
    };
    // For "1 wait:3" the key is due at 0.5 and the end at 0.5 + 3 = 3.5. A trailing wait:0 ends
    // like no wait at all, and "wait:8" has no token to take, so last stays 0 while the end is
    // still 8.
    for (Case c : {Case{"1 Enter", 1.0, true, 0}, Case{"1 wait:0", 0.5, true, 0},
                   Case{"wait:8", 0, false, 8.0}, Case{"1 wait:3", 0.5, false, 3.5},
                   Case{"wait:2 1 wait:0.25", 2.0, false, 2.25}, Case{"", 0, true, 0}}) {
        KeyScript script;
        ASSERT_TRUE(ParseKeyScript(c.script, script, nullptr)) << c.script;
        KeyFeed feed(script);
        double last = 0;
        while (!feed.AllTaken()) {
            // As long as a token is left the answer must be no, even for scripts that do end after
            // their last token.
            EXPECT_FALSE(feed.EndsAfterLastToken());
            last = feed.NextDue();
            feed.Take(last);
        }
        EXPECT_DOUBLE_EQ(last, c.lastDue) << c.script;
        EXPECT_EQ(feed.EndsAfterLastToken(), c.afterLastToken) << c.script;
        if (!c.afterLastToken) {
            // The largest double below the end is still inside the run and the end itself is past
            // it. The exact comparison works because sums such as 3.5 and 2.25 have no rounding
            // error in binary.
            EXPECT_FALSE(feed.PastEnd(std::nextafter(c.end, 0.0))) << c.script;
            EXPECT_TRUE(feed.PastEnd(c.end)) << c.script;
        } else {
            // Without a trailing wait no time ends the run by itself; a caller has to ask
            // EndsAfterLastToken as well.
            EXPECT_FALSE(feed.PastEnd(1e9)) << c.script;
        }
    }
}

TEST(KeyScript, BadTokensAreNamed) {
    // 0x10, 1e3, inf and +1 are forms that strtod would accept, so they guard against reading
    // seconds with a general number parser. Shift+f shows that a modifier is not taken before a
    // letter.
    for (const char* bad :
         {"Foo", "wait:x", "wait:-1", "Right*0", "Right*x", "Shift+f", "ab", "F13", "wait:0x10",
          "wait:1e3", "wait:inf", "wait:1.2.3", "wait:.", "wait:+1"}) {
        KeyScript s;
        std::string error;
        // The good token in front makes sure the message picks out the bad one and not simply the
        // first.
        EXPECT_FALSE(ParseKeyScript(std::string("1 ") + bad, s, &error)) << bad;
        EXPECT_NE(error.find(std::string("'") + bad + "'"), std::string::npos) << error;
    }
}

TEST(KeyScript, SecondsArePlainDecimalNumbers) {
    for (auto [text, seconds] :
         {std::pair{"wait:2 x", 2.0}, std::pair{"wait:0.25 x", 0.25}, std::pair{"wait:.5 x", 0.5},
          std::pair{"wait:3. x", 3.0}, std::pair{"wait:0 x", 0.0}}) {
        KeyScript s;
        ASSERT_TRUE(ParseKeyScript(text, s, nullptr)) << text;
        // The first token is due at the wait's own length counted from 0, so NextDue gives back
        // the parsed number directly.
        EXPECT_DOUBLE_EQ(KeyFeed(s).NextDue(), seconds) << text;
    }
}

TEST(KeyScript, AnEmptyWaitOrShotNamesWhatIsMissing) {
    struct Case {
        const char* token;
        const char* says;
    };
    for (Case c : {Case{"wait:", "names no number of seconds"},
                   Case{"shot:", "names no file for the screenshot"}}) {
        KeyScript s;
        std::string error;
        // The 2 that follows must not be taken as the missing number or file name: a blank ends
        // the token.
        EXPECT_FALSE(ParseKeyScript(std::string("1 ") + c.token + " 2", s, &error));
        EXPECT_EQ(error, std::string("bad key script token '") + c.token + "': " + c.says);
    }
}

TEST(KeyScript, ABadTokenIsQuotedShortWithControlBytesEscaped) {
    std::string huge(1 << 19, 'z');  // half a megabyte of one token
    // The explicit lengths matter: without the 4, the string would stop at its zero byte after
    // "a". The valid "ü" must come through as it is, while the lone 0xFF is escaped.
    std::string token = std::string("a\0b\x1b", 4) + "ü" + std::string("\xff", 1) + huge;
    KeyScript s;
    std::string error;
    ASSERT_FALSE(ParseKeyScript(token, s, &error));
    EXPECT_EQ(error.find('\0'), std::string::npos);
    EXPECT_EQ(error.find('\x1b'), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(error.rfind("bad key script token 'a\\x00b\\x1Bü\\xFFzzz", 0), 0u) << error;
    EXPECT_NE(error.find("...': names no key"), std::string::npos) << error;
    EXPECT_LT(error.size(), 100u);
    EXPECT_EQ(QuoteToken("Right*x"), "Right*x");
    EXPECT_EQ(QuoteToken(std::string(40, 'a')), std::string(40, 'a'));
    // Forty characters fit whole; the forty-first brings the cut and the dots.
    EXPECT_EQ(QuoteToken(std::string(41, 'a')), std::string(40, 'a') + "...");
    EXPECT_EQ(QuoteToken(std::string(41, 'a') + "\n"), std::string(40, 'a') + "...");
}

TEST(KeyScript, TooManyPressesAreRefusedBeforeTheRun) {
    // The third count does not fit in 64 bits and must be reported as too many, not wrap round to
    // a small number. The last text passes the limit only as a sum: 600000 + 400000 + 1.
    for (const char* text :
         {"x*1000001", "x*100000000", "x*99999999999999999999999", "x*600000 y*400000 z"}) {
        KeyScript s;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(text, s, &error)) << text;
        EXPECT_NE(error.find("more than 1000000 key presses"), std::string::npos) << error;
    }
    KeyScript s;
    EXPECT_TRUE(ParseKeyScript("x*600000 y*400000", s, nullptr));
    // The text is all blanks and holds no bad token, so its length is what gets it refused.
    EXPECT_FALSE(ParseKeyScript(std::string(kMaxScriptBytes + 1, ' '), s, nullptr));
}

TEST(KeyScript, CommentsInFilesAreBlanked) {
    KeyScript s;
    // A comment ends at its line break, so Enter and x on the following lines still count.
    ASSERT_TRUE(ParseKeyScript(StripScriptComments("1 # open M1\n  Enter # end\nx"), s, nullptr));
    const std::vector<Due> d = Expand(s);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[2].event.key.code, 'x');
}

TEST(KeyScript, AHashStartsACommentOnlyAtTheStartOfAToken) {
    KeyScript s;
    ASSERT_TRUE(ParseKeyScript(StripScriptComments("shot:fig#1.png #shot:no\n#x\nq"), s, nullptr));
    const std::vector<Due> d = Expand(s);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].event.path, "fig#1.png");
    EXPECT_EQ(d[1].event.key.code, 'q');
    std::string error;
    // Here the hash belongs to the token "q#", which names no key, so the script fails instead of
    // typing q.
    EXPECT_FALSE(ParseKeyScript(StripScriptComments("q# not a comment"), s, &error));
    EXPECT_NE(error.find("'q#'"), std::string::npos) << error;
}

}  // namespace
}  // namespace sr

namespace sr {
namespace {

// The UTF-8 reader at the edges of each length: the first and last code of a length are
// taken, the overlong forms below them, the surrogates and everything past U+10FFFF are not,
// and a bad sequence gives way after its first byte.
TEST(Utf8Reader, TakesEveryLengthToItsEdgesAndRefusesOverlongSurrogateAndTooLarge) {
    struct Case {
        const char* bytes;
        char32_t code;  // cp437::kBadUtf8 for a refused sequence
    };
    // The accepted entries sit on both sides of each change of length, such as 0x7FF in two bytes
    // and 0x800 in three, so a bound that is off by one shows up.
    constexpr Case kCases[] = {
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF},
        {"\xEE\x80\x80", 0xE000},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
        {"\xC0\xAF", cp437::kBadUtf8},          // "/" in two bytes
        {"\xC1\xBF", cp437::kBadUtf8},          // 0x7F in two bytes
        {"\xE0\x80\xAF", cp437::kBadUtf8},      // "/" in three
        {"\xE0\x9F\xBF", cp437::kBadUtf8},      // 0x7FF in three
        {"\xF0\x80\x80\xAF", cp437::kBadUtf8},  // "/" in four
        {"\xF0\x8F\xBF\xBF", cp437::kBadUtf8},  // 0xFFFF in four
        {"\xED\xA0\x80", cp437::kBadUtf8},      // U+D800
        {"\xED\xBF\xBF", cp437::kBadUtf8},      // U+DFFF
        {"\xF4\x90\x80\x80", cp437::kBadUtf8},  // U+110000
        {"\xF5\x80\x80\x80", cp437::kBadUtf8},
        {"\xFF", cp437::kBadUtf8},
        {"\x80", cp437::kBadUtf8},          // a continuation byte alone
        {"\xE2\x82", cp437::kBadUtf8},      // cut short
        {"\xE2\x28\xA1", cp437::kBadUtf8},  // a stray byte inside
    };
    for (const Case& c : kCases) {
        const std::string_view s(c.bytes);
        std::size_t i = 0;
        EXPECT_EQ(cp437::DecodeUtf8(s, i), c.code) << QuoteToken(s);
        // After a refusal the reader moves on by one byte, so in E2 28 A1 the 0x28 is read next as
        // a character of its own and is not swallowed.
        EXPECT_EQ(i, c.code == cp437::kBadUtf8 ? 1u : s.size()) << QuoteToken(s);
        // Each entry is a single sequence, so the check of the whole text must agree with the
        // decoder's one answer.
        EXPECT_EQ(cp437::IsUtf8(s), c.code != cp437::kBadUtf8) << QuoteToken(s);
        // No key types what is refused.
        KeyPress key;
        if (c.code == cp437::kBadUtf8) {
            EXPECT_FALSE(KeyFromToken(s, key)) << QuoteToken(s);
        }
    }
}

}  // namespace
}  // namespace sr

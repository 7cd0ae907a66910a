#include <gtest/gtest.h>

#include "platform/key_script.h"
#include "tests/support/test_names.h"

namespace sr {
namespace {

struct KeyCase {
    const char* token;
    int code, scan;
};

class KeyTokens : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTokens, NameTheirKey) {
    KeyPress k;
    ASSERT_TRUE(KeyFromToken(GetParam().token, k)) << GetParam().token;
    EXPECT_EQ(k.code, GetParam().code);
    EXPECT_EQ(k.scan, GetParam().scan);
}

INSTANTIATE_TEST_SUITE_P(
    All, KeyTokens,
    ::testing::Values(KeyCase{"4", '4', 0}, KeyCase{"f", 'f', 0}, KeyCase{"N", 'N', 0},
                      KeyCase{"ß", 225, 0}, KeyCase{"ä", 132, 0}, KeyCase{"Enter", 13, 0},
                      KeyCase{"Esc", 27, 0}, KeyCase{"Space", 32, 0}, KeyCase{"Tab", 9, 0},
                      KeyCase{"Backspace", 8, 0}, KeyCase{"F1", 0, 0x3B}, KeyCase{"F10", 0, 0x44},
                      KeyCase{"F11", 0, 0x57}, KeyCase{"F12", 0, 0x58}, KeyCase{"Up", 0, 0x48},
                      KeyCase{"Left", 0, 0x4B}, KeyCase{"Right", 0, 0x4D},
                      KeyCase{"Down", 0, 0x50}, KeyCase{"Shift+F1", 0, 0x3B},
                      KeyCase{"Ctrl+Right", 0, 0x4D}, KeyCase{"Alt+F9", 0, 0x43}),
    [](const auto& info) { return test::ReadableName(info.param.token); });

TEST(KeyScript, DueTimesFollowGapsAndRepeats) {
    std::vector<ScriptToken> s;
    ASSERT_TRUE(ParseKeyScript("1 wait:2 Right*3 wait:0 x shot:/tmp/a.png", s, nullptr));
    ASSERT_EQ(s.size(), 6u);
    EXPECT_DOUBLE_EQ(s[0].due, 0.5);
    EXPECT_DOUBLE_EQ(s[1].due, 2.5);   // the gap of wait: holds for each repeated press
    EXPECT_DOUBLE_EQ(s[2].due, 4.5);
    EXPECT_DOUBLE_EQ(s[3].due, 6.5);
    EXPECT_DOUBLE_EQ(s[4].due, 6.5);   // wait:0 types ahead
    EXPECT_EQ(s[5].kind, ScriptToken::Kind::Shot);
    EXPECT_EQ(s[5].path, "/tmp/a.png");
    EXPECT_DOUBLE_EQ(s[5].due, 7.0);
    EXPECT_EQ(s[1].key.token, "Right");
}

TEST(KeyScript, BadTokensAreNamed) {
    for (const char* bad : {"Foo", "wait:x", "wait:-1", "Right*0", "Right*x", "Shift+f",
                            "ab", "F13"}) {
        std::vector<ScriptToken> s;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(std::string("1 ") + bad, s, &error)) << bad;
        EXPECT_NE(error.find(std::string("'") + bad + "'"), std::string::npos) << error;
    }
}

TEST(KeyScript, CommentsInFilesAreBlanked) {
    std::vector<ScriptToken> s;
    ASSERT_TRUE(ParseKeyScript(StripScriptComments("1 # open M1\n  Enter # end\nx"), s, nullptr));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[2].key.code, 'x');
}

}  // namespace
}  // namespace sr

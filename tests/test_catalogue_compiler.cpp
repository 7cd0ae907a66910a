// The catalogue compiler (tools/langc) as the build runs it: a language that lacks a key of
// the reference, has one it lacks, or is not ready fails the build with a line naming the
// file, the line and the key; a good one becomes code page 437 bytes in the order of the
// reference's keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/binary_run.h"

namespace sr::test {
namespace {

// langc is looked for in the directory of the program named by STROMRICHTER_BINARY, so both must
// be built into the same place.
const std::string kLangc =
    (std::filesystem::path(STROMRICHTER_BINARY).parent_path() / "langc").string();

// A printf format: %s takes the language, and any other percent sign would need doubling. The
// doubled backslashes leave a literal \n inside the quoted strings, as PO files write it. The
// entry with the empty msgid is the PO header.
constexpr const char* kHeader =
    "msgid \"\"\nmsgstr \"\"\n\"Language: %s\\n\"\n\"Content-Type: text/plain; "
    "charset=UTF-8\\n\"\n\n";

// The header must fit in 256 bytes; snprintf would cut off a longer one. An empty language leaves
// the Language field present but without a value.
std::string Po(const char* language, const std::string& entries) {
    char header[256];
    std::snprintf(header, sizeof header, kHeader, language);
    return header + entries;
}

// The key goes in msgctxt and the German text in msgid, which lets the compiler notice a
// translation made from other German. Nothing is escaped, so the arguments must not contain quotes
// or line breaks of their own.
std::string Entry(const char* key, const char* german, const char* text, bool fuzzy = false) {
    return std::string(fuzzy ? "#, fuzzy\n" : "") + "msgctxt \"" + key + "\"\nmsgid \"" + german +
           "\"\nmsgstr \"" + text + "\"\n\n";
}

const std::string kReference =
    Po("de", Entry("greeting", "Grüß Gott", "Grüß Gott") +
                 Entry("farewell", "Auf Wiedersehen", "Auf Wiedersehen"));

// status is the exit code, or -1 when the command did not end by exiting, so a crash cannot pass
// for an ordinary failure with code 1.
struct Compiled {
    int status;
    std::string err, cpp;
};

// Runs langc once on the fixed reference and the given language, with fresh temporary files, and
// returns what it printed and wrote.
Compiled Compile(const std::string& language) {
    const std::string ref = TempPath(".po"), lang = TempPath(".po"), out = TempPath(".cpp");
    // These streams are temporaries that close at the end of their statement, so both files are
    // complete before the command reads them.
    std::ofstream(ref) << kReference;
    std::ofstream(lang) << language;
    const std::string errFile = TempPath(".err");
    const std::string cmd =
        kLangc + " tables " + ref + " Test " + out + " " + lang + " 2>" + errFile;
    const int raw = std::system(cmd.c_str());
    // The outputs are read here, before the loop below removes the files. The result of remove is
    // ignored, so a run that wrote no output file needs no special case.
    Compiled c{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(errFile), ReadWholeFile(out)};
    for (const std::string& f : {ref, lang, out, errFile}) std::remove(f.c_str());
    return c;
}

TEST(CatalogueCompiler, TurnsAGoodLanguageIntoCodePage437InTheReferencesOrder) {
    // Entries in another order than the reference's; ü and ß as code page 437 129 and 225.
    const Compiled c = Compile(Po("en", Entry("farewell", "Auf Wiedersehen", "Goodbye") +
                                            Entry("greeting", "Grüß Gott", "Hello, Grüß")));
    ASSERT_EQ(c.status, 0) << c.err;
    // The table holds octal escapes: \201 is 129 and \341 is 225. The length counts code page
    // bytes, 9 for "Hello, Gr" plus 2, so 11; the UTF-8 text would have 13.
    const std::size_t hello = c.cpp.find("\"Hello, Gr\\201\\341\", 11");
    const std::size_t bye = c.cpp.find("\"Goodbye\", 7");
    EXPECT_NE(hello, std::string::npos) << c.cpp;
    EXPECT_NE(bye, std::string::npos) << c.cpp;
    // The language file lists farewell first, so this order can only come from the reference.
    EXPECT_LT(hello, bye) << "the reference's order: greeting, then farewell";
    EXPECT_NE(c.cpp.find("{\"en\", "), std::string::npos) << "the language's code";
}

TEST(CatalogueCompiler, FailsTheBuildOnALanguageThatIsNotReady) {
    struct Case {
        const char* what;
        std::string po;
        const char* says;
    };
    // Each case has a single thing wrong and is otherwise complete, so the one line expected can
    // only be about that. In the older German case the key exists, but its msgid "Guten Tag"
    // differs from the reference's "Grüß Gott".
    const Case kCases[] = {
        {"a key missing", Po("en", Entry("greeting", "Grüß Gott", "Hello")),
         "key 'farewell' of the reference"},
        {"a key the reference lacks",
         Po("en", Entry("greeting", "Grüß Gott", "Hello") +
                      Entry("farewell", "Auf Wiedersehen", "Goodbye") +
                      Entry("thanks", "Danke", "Thank you")),
         "key 'thanks' is not in the reference"},
        {"a fuzzy entry",
         Po("en", Entry("greeting", "Grüß Gott", "Hello", true) +
                      Entry("farewell", "Auf Wiedersehen", "Goodbye")),
         "key 'greeting' is marked fuzzy"},
        {"a translation of an older German text",
         Po("en", Entry("greeting", "Guten Tag", "Good day") +
                      Entry("farewell", "Auf Wiedersehen", "Goodbye")),
         "key 'greeting' translates an older German text"},
        {"an untranslated entry",
         Po("en",
            Entry("greeting", "Grüß Gott", "") + Entry("farewell", "Auf Wiedersehen", "Goodbye")),
         "key 'greeting' is not translated"},
        {"a character without a code page 437 byte",
         Po("en", Entry("greeting", "Grüß Gott", "Hello €") +
                      Entry("farewell", "Auf Wiedersehen", "Goodbye")),
         "key 'greeting': a character without a code page 437 byte"},
        {"a key twice",
         Po("en", Entry("greeting", "Grüß Gott", "Hello") + Entry("greeting", "Grüß Gott", "Hi") +
                      Entry("farewell", "Auf Wiedersehen", "Goodbye")),
         "key 'greeting' twice"},
        {"no language in the header",
         Po("", Entry("greeting", "Grüß Gott", "Hello") +
                    Entry("farewell", "Auf Wiedersehen", "Goodbye")),
         "the header names no Language"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Compiled got = Compile(c.po);
        // Exactly 1, not merely nonzero: a shell that cannot find langc returns 127, and that must
        // not count as a rejected language.
        EXPECT_EQ(got.status, 1);
        // A single line also shows that one mistake does not set off further messages.
        EXPECT_EQ(Lines(got.err), 1) << got.err;
        EXPECT_NE(got.err.find(c.says), std::string::npos) << got.err;
        EXPECT_NE(got.err.find(".po:"), std::string::npos) << "names the file: " << got.err;
    }
}

}  // namespace
}  // namespace sr::test

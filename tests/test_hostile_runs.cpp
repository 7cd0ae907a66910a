// The program under a hostile tester: signals during a headless run, outputs that would
// overwrite inputs, long names, messages about paths, byte-order marks and look-alike
// characters, odd command lines. Each case runs the program in a folder of its own and looks
// at its exit, its one line on stderr and the files it leaves there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/binary_run.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_names.h"

namespace sr {
namespace {

namespace fs = std::filesystem;
using test::Lines;

// A folder of its own for one case, removed afterwards.
struct Scratch {
    fs::path dir = fs::path(test::TempPath(".dir"));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // Every name in the folder, hidden ones too.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
        return names;
    }
};

const std::string kLong250 = std::string(246, 'n') + ".png";  // fits: NAME_MAX is 255
const std::string kLong300 = std::string(296, 'n') + ".png";  // cannot be created

struct HostileCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // made before the run
    std::string args;
    int status;
    std::vector<std::string> says;  // in the one line on stderr (none when empty)
    std::set<std::string> left;     // the files in the folder afterwards
};

std::vector<HostileCase> Cases() {
    const std::string recipe = "1 wait:2 shot:m1.png";
    return {
        // Outputs that would overwrite an input or each other: refused before the run.
        {"trace over the script",
         {{"k.keys", recipe}},
         "--headless --script k.keys --trace k.keys",
         2,
         {"the trace 'k.keys' and the key script file 'k.keys' are the same file"},
         {"k.keys"}},
        {"trace over the script by another path",
         {{"k.keys", recipe}},
         "--headless --script k.keys --trace ./sub/../k.keys",
         2,
         {"the trace './sub/../k.keys'", "the key script file 'k.keys'"},
         {"k.keys"}},
        {"trace over the script through a link",
         {{"k.keys", recipe}, {"@l.keys", "k.keys"}},
         "--headless --script k.keys --trace l.keys",
         2,
         {"the trace 'l.keys' and the key script file 'k.keys'"},
         {"k.keys", "l.keys"}},
        {"shot over the script",
         {{"k.keys", "wait:1 shot:k.keys"}},
         "--headless --script k.keys",
         2,
         {"shot 'k.keys' and the key script file 'k.keys'"},
         {"k.keys"}},
        {"shot over the trace",
         {},
         "--headless --keys 'wait:1 shot:a.png' --trace a.png",
         2,
         {"shot 'a.png' and the trace 'a.png' are the same file"},
         {}},
        {"one shot twice",
         {},
         "--headless --keys 'shot:a.png wait:1 shot:./a.png'",
         2,
         {"shot './a.png' and shot 'a.png' are the same file"},
         {}},
        // Links whose target is not there yet: opening one creates its target, so the link
        // counts as the file it leads to, through chains, folders and "..".
        {"a trace through a dangling link onto a shot",
         {{"@trace.txt", "fig.png"}},
         "--headless --keys '1 wait:2 shot:fig.png' --trace trace.txt",
         2,
         {"shot 'fig.png' and the trace 'trace.txt' are the same file"},
         {"trace.txt"}},
        {"a trace through a chain of dangling links",
         {{"@t1", "t2"}, {"@t2", "fig.png"}},
         "--headless --keys '1 wait:2 shot:fig.png' --trace t1",
         2,
         {"shot 'fig.png' and the trace 't1' are the same file"},
         {"t1", "t2"}},
        {"a trace through a link into a linked folder",
         {{"/sub", ""}, {"@d", "sub"}, {"@t", "d/fig.png"}},
         "--headless --keys '1 wait:2 shot:sub/fig.png' --trace t",
         2,
         {"shot 'sub/fig.png' and the trace 't' are the same file"},
         {"sub", "d", "t"}},
        {"a trace through a link in a folder that leads back up",
         {{"/sub", ""}, {"@sub/t", "../f.png"}},
         "--headless --keys '1 wait:2 shot:f.png' --trace sub/t",
         2,
         {"shot 'f.png' and the trace 'sub/t' are the same file"},
         {"sub"}},
        {"a shot through a dangling link onto the trace",
         {{"@l.png", "t.txt"}},
         "--headless --keys '1 wait:2 shot:l.png' --trace t.txt",
         2,
         {"shot 'l.png' and the trace 't.txt' are the same file"},
         {"l.png"}},
        {"a shot through a dangling link onto another shot",
         {{"@l.png", "a.png"}},
         "--headless --keys '1 wait:2 shot:a.png wait:1 shot:l.png'",
         2,
         {"shot 'l.png' and shot 'a.png' are the same file"},
         {"l.png"}},
        {"devices are no files to spoil",
         {},
         "--headless --keys 'shot:/dev/null wait:1 shot:/dev/null' --trace /dev/null",
         0,
         {},
         {}},
        // Long names: a shot whose name fits is written without a longer temporary name; one
        // that cannot be created is a bad script.
        {"a shot name of 250 characters",
         {},
         "--headless --keys 'wait:1 shot:" + kLong250 + "'",
         0,
         {},
         {kLong250}},
        {"a shot name of 300 characters",
         {},
         "--headless --keys 'wait:1 shot:" + kLong300 + "'",
         2,
         {"shot:nnnn", "…", "nnnn.png", "cannot write there (File name too long)"},
         {}},
        {"a trace name of 300 characters",
         {},
         "--headless --keys 'wait:1' --trace " + kLong300,
         2,
         {"cannot write trace 'nnnn", "File name too long"},
         {}},
        // Messages name the path whole, with the system's reason.
        {"a script that is not there",
         {},
         "--headless --script no-such-recipe-of-a-teacher.keys",
         2,
         {"key script file 'no-such-recipe-of-a-teacher.keys' cannot be read: No such file or "
          "directory"},
         {}},
        {"a script that is a folder",
         {{"/sub", ""}},
         "--headless --script sub",
         2,
         {"key script file 'sub' cannot be read: Is a directory"},
         {"sub"}},
        // 150 + 1 + 100 + 6 characters: the middle gives way, the control byte at the end shows.
        {"a long path with a control byte",
         {},
         "--headless --script '" + std::string(150, 'a') + "/" + std::string(100, 'b') + "\t.keys'",
         2,
         {"key script file '" + std::string(100, 'a') + "…" + std::string(94, 'b') +
          "\\x09.keys' cannot be read: No such file or directory"},
         {}},
        {"a shot into a folder that is not there",
         {},
         "--headless --keys 'shot:none/a.png'",
         2,
         {"shot:none/a.png", "No such file or directory"},
         {}},
        // A script saved by an editor that writes a byte-order mark and CR LF line ends runs.
        {"a byte-order mark",
         {{"k.keys", "\xEF\xBB\xBF" + recipe + "\r\n"}},
         "--headless --script k.keys",
         0,
         {},
         {"k.keys", "m1.png"}},
        // Characters the eye does not see are named by their code point.
        {"a no-break space",
         {},
         "--headless --keys '1\u00a0 wait:1'",
         2,
         {"names no key; it holds U+00A0 (no-break space)"},
         {}},
        {"a zero-width space",
         {},
         "--headless --keys '1 wait:2 Ent\u200Ber'",
         2,
         {"names no key; it holds U+200B (zero-width space)"},
         {}},
        {"a minus sign for a number",
         {},
         "--headless --keys 'wait:\u22121'",
         2,
         {"not a number of seconds", "U+2212 (minus sign)"},
         {}},
        // Bytes that are no UTF-8 by the strict rule (an overlong form, a surrogate, a value
        // past U+10FFFF) type nothing and name no file; they show escaped.
        {"an overlong slash",
         {},
         "--headless --keys '1 wait:1 \xC0\xAF'",
         2,
         {"token '\\xC0\\xAF': names no key"},
         {}},
        {"a surrogate",
         {},
         "--headless --keys '1 wait:1 \xED\xA0\x80'",
         2,
         {"token '\\xED\\xA0\\x80': names no key"},
         {}},
        {"a code past U+10FFFF",
         {},
         "--headless --keys '1 wait:1 \xF4\x90\x80\x80'",
         2,
         {"token '\\xF4\\x90\\x80\\x80': names no key"},
         {}},
        {"a shot name with an overlong slash",
         {},
         "--headless --keys 'wait:1 shot:a\xC0\xAF.png'",
         2,
         {"token 'shot:a\\xC0\\xAF.png': holds bytes that are no UTF-8"},
         {}},
        {"a region shot's name with an overlong slash",
         {},
         "--headless --keys 'wait:1 shot@upper:a\xC0\xAF.png'",
         2,
         {"token 'shot@upper:a\\xC0\\xAF.png': holds bytes that are no UTF-8"},
         {}},
        {"a script file with an overlong slash",
         {{"k.keys", "1 wait:1 \xC0\xAF"}},
         "--headless --script k.keys",
         2,
         {"'k.keys' is not a text file (UTF-8)"},
         {"k.keys"}},
        // A character that reverses the line is written escaped, then named.
        {"a right-to-left override in a token",
         {},
         "--headless --keys 'wait:1 1\u202Egnp.x'",
         2,
         {"token '1\\u202Egnp.x': names no key; it holds U+202E (right-to-left override)"},
         {}},
        {"a right-to-left override in a path",
         {},
         "--headless --script 'a\u202Esyek.txt'",
         2,
         {"key script file 'a\\u202Esyek.txt' cannot be read"},
         {}},
        // Command lines.
        {"an empty trace name",
         {},
         "--headless --keys 'wait:1' --trace ''",
         2,
         {"option --trace needs a file, not an empty name"},
         {}},
        {"the trace twice",
         {},
         "--headless --keys 'wait:1' --trace a --trace b",
         2,
         {"option --trace is given twice"},
         {}},
        {"the scale twice", {}, "--scale 2 --scale 3", 2, {"option --scale is given twice"}, {}},
        {"headless without a script",
         {},
         "--headless",
         2,
         {"--headless needs a key script to follow: --keys \"TOKENS\" or --script FILE"},
         {}},
        // Tokens after the program's end (the exit question answered) are named; a shot
        // among them is a figure missing.
        {"a shot after the end",
         {},
         "--headless --keys 'Enter wait:1 j wait:1 shot:x.png'",
         1,
         {"the program ended before the key script did: 1 token not carried out, from "
          "'shot:x.png' on, 1 screenshot among them"},
         {}},
        {"keys after the end",
         {},
         "--headless --keys 'Enter wait:1 j wait:1 Right*3 x'",
         0,
         {"2 tokens not carried out, from 'Right*3' on"},
         {}},
        {"a repeated key cut short by the end",
         {},
         "--headless --keys 'Enter wait:1 j*3 shot:a.png wait:1 shot:b.png'",
         1,
         {"3 tokens not carried out, from 'j*3' after 1 of its 3 presses on, 2 screenshots "
          "among them"},
         {}},
        {"only a wait after the end", {}, "--headless --keys 'Enter wait:1 j wait:30'", 0, {}, {}},
    };
}

class HostileRun : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileRun, StatusMessageAndFilesLeft) {
    const HostileCase& c = GetParam();
    Scratch s;
    for (const auto& [name, text] : c.files) {
        if (name[0] == '/')
            fs::create_directory(s.dir / name.substr(1));
        else if (name[0] == '@')
            fs::create_symlink(text, s.dir / name.substr(1));
        else
            s.Write(name, text);
    }
    if (c.args.find("./sub/../") != std::string::npos) fs::create_directory(s.dir / "sub");
    const test::BinaryRun r = test::RunBinary(c.args, "-C " + s.dir.string());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(Lines(r.err), c.says.empty() ? 0 : 1) << r.err;
    // The line holds no control byte and nothing that turns it around (U+202A..U+202E,
    // U+2066..U+2069).
    for (std::size_t k = 0; k < r.err.size(); ++k) {
        const auto b = static_cast<unsigned char>(r.err[k]);
        EXPECT_TRUE(b >= 0x20 || b == '\n') << "control byte in: " << r.err;
        if (b == 0xE2 && k + 2 < r.err.size()) {
            const auto b1 = static_cast<unsigned char>(r.err[k + 1]);
            const auto b2 = static_cast<unsigned char>(r.err[k + 2]);
            EXPECT_FALSE((b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE) ||
                         (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9))
                << "a bidirectional control raw in: " << r.err;
        }
    }
    for (const std::string& part : c.says)
        EXPECT_NE(r.err.find(part), std::string::npos) << r.err << "\nwanted: " << part;
    std::set<std::string> left = c.left;
    if (c.args.find("./sub/../") != std::string::npos) left.insert("sub");
    EXPECT_EQ(s.Names(), left);
    // An input is never touched.
    for (const auto& [name, text] : c.files) {
        if (name[0] != '/' && name[0] != '@') {
            EXPECT_EQ(test::ReadWholeFile(s.dir / name), text) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileRun, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return test::ReadableName(info.param.name); });

// A page left waiting: a wait of 10^6 s writes the trace a wait of 3 s writes (the passes
// until they repeat), and ends at once. Each page and the help pages, one run each.
TEST(HostileRun, ALongQuietWaitWritesWhatAShortOneWritesAndTakesNoTime) {
    for (const char* page : {"1", "2", "3", "4", "5", "6", "F1", "F2"}) {
        SCOPED_TRACE(page);
        Scratch s;
        const auto t0 = std::chrono::steady_clock::now();
        const test::BinaryRun longWait = test::RunBinary(
            std::string("--headless --keys '") + page + " wait:1000000' --trace long.txt",
            "-C " + s.dir.string());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const test::BinaryRun shortWait = test::RunBinary(
            std::string("--headless --keys '") + page + " wait:3' --trace short.txt",
            "-C " + s.dir.string());
        EXPECT_EQ(longWait.status, 0) << longWait.err;
        EXPECT_EQ(shortWait.status, 0) << shortWait.err;
        const std::string longTrace = test::ReadWholeFile(s.dir / "long.txt");
        EXPECT_FALSE(longTrace.empty());
        EXPECT_EQ(longTrace, test::ReadWholeFile(s.dir / "short.txt"));
        // Frame by frame it took 30 minutes; a bound far from any machine's noise.
        EXPECT_LT(seconds, 30.0);
    }
}

TEST(HostileRun, AScriptWithAByteOrderMarkDrawsWhatTheSameScriptWithoutOneDraws) {
    Scratch s;
    s.Write("bom.keys",
            "\xEF\xBB\xBF"
            "f s 1 wait:2 shot:bom.png\r\n");
    s.Write("plain.keys", "f s 1 wait:2 shot:plain.png\n");
    const std::string dir = "-C " + s.dir.string();
    ASSERT_EQ(test::RunBinary("--headless --script bom.keys", dir).status, 0);
    ASSERT_EQ(test::RunBinary("--headless --script plain.keys", dir).status, 0);
    const std::string bom = test::ReadWholeFile(s.dir / "bom.png");
    EXPECT_FALSE(bom.empty());
    EXPECT_EQ(bom, test::ReadWholeFile(s.dir / "plain.png"));
}

// ------------------------------------------------------------------ signals

struct SignalCase {
    int signal;
    const char* name;
    bool shots;  // true: a run writing shots; false: a run writing a trace
};

class SignalDuringRun : public ::testing::TestWithParam<SignalCase> {};

// The run is stopped while it writes: after the signal it ends by that same signal with one
// line, leaves no temporary file, every shot it wrote is a whole picture and its trace ends
// with a whole line.
TEST_P(SignalDuringRun, EndsByTheSignalWithWholeFilesAndNoneTemporary) {
    const SignalCase& c = GetParam();
    Scratch s;
    std::string keys;
    if (c.shots) {
        keys = "1 wait:2";
        for (int i = 1; i <= 3000; ++i) keys += " shot:s" + std::to_string(10000 + i) + ".png";
    } else {
        keys = "wait:400000";
    }
    const std::string err = (s.dir / "err.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(s.dir.c_str()) != 0) _exit(126);
        if (!freopen(err.c_str(), "w", stderr)) _exit(126);
        if (c.shots)
            execl(STROMRICHTER_BINARY, "stromrichter", "--headless", "--keys", keys.c_str(),
                  static_cast<char*>(nullptr));
        else
            execl(STROMRICHTER_BINARY, "stromrichter", "--headless", "--keys", keys.c_str(),
                  "--trace", "t.trace", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Until the run is under way: its first shot, or its trace, is there.
    const fs::path first = s.dir / (c.shots ? "s10001.png" : "t.trace");
    for (int i = 0; i < 400 && !fs::exists(first); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(kill(pid, c.signal), 0);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(raw)) << "exit status " << WEXITSTATUS(raw) << ": the run ended "
                                  << "before the signal, or not by it";
    EXPECT_EQ(WTERMSIG(raw), c.signal);
    const std::string said = test::ReadWholeFile(err);
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find(std::string("stopped by ") + c.name), std::string::npos) << said;
    int shots = 0;
    for (const std::string& name : s.Names()) {
        EXPECT_NE(name[0], '.') << "left behind: " << name;
        if (name.ends_with(".png")) {
            test::Picture pic;
            EXPECT_TRUE(test::ReadPalettePng((s.dir / name).string(), pic)) << name;
            ++shots;
        }
    }
    if (c.shots) {
        EXPECT_GT(shots, 0);
        EXPECT_LT(shots, 3000) << "the run was not stopped";
    } else {
        const std::string trace = test::ReadWholeFile(s.dir / "t.trace");
        ASSERT_FALSE(trace.empty());
        ASSERT_EQ(trace.back(), '\n') << "the trace ends in the middle of a line";
        // Every line is whole: "T kind ..." with the time in three decimals.
        std::size_t at = 0, lines = 0;
        while (at < trace.size()) {
            const std::size_t end = trace.find('\n', at);  // there is one: the last byte
            const std::string line = trace.substr(at, end - at);
            const std::size_t blank = line.find(' ');
            ASSERT_NE(blank, std::string::npos) << line;
            ASSERT_GE(blank, 5u) << line;
            ASSERT_EQ(line[blank - 4], '.') << line;
            at = end + 1;
            ++lines;
        }
        EXPECT_GT(lines, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalDuringRun,
    ::testing::Values(SignalCase{SIGINT, "SIGINT", true}, SignalCase{SIGINT, "SIGINT", false},
                      SignalCase{SIGTERM, "SIGTERM", true}, SignalCase{SIGTERM, "SIGTERM", false},
                      SignalCase{SIGHUP, "SIGHUP", true}, SignalCase{SIGHUP, "SIGHUP", false},
                      SignalCase{SIGQUIT, "SIGQUIT", true}, SignalCase{SIGQUIT, "SIGQUIT", false},
                      SignalCase{SIGPIPE, "SIGPIPE", true}, SignalCase{SIGPIPE, "SIGPIPE", false}),
    [](const auto& info) {
        return std::string(info.param.name) + (info.param.shots ? "Shots" : "Trace");
    });

// ------------------------------------------------------------------ a trace that waits

// The program as a child in `dir`, its stderr into err.txt there; the caller waits for it.
pid_t StartInFolder(const fs::path& dir, const std::vector<std::string>& args) {
    const std::string err = (dir / "err.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (!freopen(err.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv = {const_cast<char*>("stromrichter")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(STROMRICHTER_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the child up to ten seconds, far more than a run that answers needs; one that
// still runs then is ended by SIGKILL and reported.
int WaitOrKill(pid_t pid) {
    int raw = 0;
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(pid, &raw, WNOHANG) == pid) return raw;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
    ADD_FAILURE() << "the run did not answer the signal: ended by SIGKILL";
    return raw;
}

struct BlockedCase {
    int signal;
    const char* name;
    bool opened;  // true: a pipe that is open but never read; false: a FIFO nobody opens
};

class BlockedTrace : public ::testing::TestWithParam<BlockedCase> {};

// A trace that waits (its open for a reader that never comes, its write into a full pipe)
// still answers the signals that end a run: one line, and the end by that signal.
TEST_P(BlockedTrace, AnswersTheSignalThatEndsTheRun) {
    const BlockedCase& c = GetParam();
    Scratch s;
    const fs::path fifo = s.dir / "t.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = -1;
    if (c.opened) {
        reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
    }
    const pid_t pid = StartInFolder(s.dir, {"--headless", "--keys", "x*2000", "--trace", "t.fifo"});
    ASSERT_GT(pid, 0);
    if (c.opened) {
        // Until the pipe (64 kB) is nearly full, short of one write: the program then waits
        // in its write.
        int held = 0;
        for (int i = 0; i < 1000 && held < 48 * 1024; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ioctl(reader, FIONREAD, &held);
        }
        EXPECT_GE(held, 48 * 1024) << "the trace did not fill the pipe";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(kill(pid, c.signal), 0);
    const int raw = WaitOrKill(pid);
    if (reader >= 0) close(reader);
    ASSERT_TRUE(WIFSIGNALED(raw)) << "exit status " << WEXITSTATUS(raw);
    EXPECT_EQ(WTERMSIG(raw), c.signal);
    const std::string said = test::ReadWholeFile(s.dir / "err.txt");
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find(std::string("stopped by ") + c.name), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BlockedTrace,
    ::testing::Values(BlockedCase{SIGINT, "SIGINT", false}, BlockedCase{SIGINT, "SIGINT", true},
                      BlockedCase{SIGTERM, "SIGTERM", false}, BlockedCase{SIGTERM, "SIGTERM", true},
                      BlockedCase{SIGHUP, "SIGHUP", false}, BlockedCase{SIGHUP, "SIGHUP", true}),
    [](const auto& info) {
        return std::string(info.param.name) + (info.param.opened ? "InAWrite" : "InTheOpen");
    });

// So does a key script read from a FIFO that nobody writes: the signal is what happened, and
// the line says so instead of calling the script unreadable.
TEST(BlockedScript, AScriptThatWaitsForItsWriterAnswersTheSignal) {
    Scratch s;
    ASSERT_EQ(mkfifo((s.dir / "k.keys").c_str(), 0600), 0);
    const pid_t pid = StartInFolder(s.dir, {"--headless", "--script", "k.keys"});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(kill(pid, SIGINT), 0);
    const int raw = WaitOrKill(pid);
    ASSERT_TRUE(WIFSIGNALED(raw)) << "exit status " << WEXITSTATUS(raw);
    EXPECT_EQ(WTERMSIG(raw), SIGINT);
    const std::string said = test::ReadWholeFile(s.dir / "err.txt");
    EXPECT_EQ(said, "stromrichter: stopped by SIGINT before the run\n");
}

// ------------------------------------------------------------------ a disk that fills

// Every line of a trace file is whole: "T kind ..." with the time in three decimals, and a
// newline at the end.
void ExpectWholeLines(const std::string& trace) {
    ASSERT_FALSE(trace.empty());
    ASSERT_EQ(trace.back(), '\n') << "the trace ends in the middle of a line";
    std::size_t at = 0;
    while (at < trace.size()) {
        const std::size_t end = trace.find('\n', at);
        const std::string line = trace.substr(at, end - at);
        const std::size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        ASSERT_GE(blank, 5u) << line;
        ASSERT_EQ(line[blank - 4], '.') << line;
        at = end + 1;
    }
}

// The file size limit stands for a disk that fills up: a write past it goes out in part and
// then fails (EFBIG, SIGXFSZ ignored), as on a full disk (ENOSPC). The trace keeps its whole
// lines, the shots after the failure are still written (each far below the limit), and the
// run ends with status 1 and one line naming the trace.
TEST(FullDisk, TheTraceKeepsWholeLinesAndLaterShotsAreStillWritten) {
    Scratch s;
    constexpr rlim_t kLimit = 100000;  // bytes: a shot takes a few kB, the trace megabytes
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(s.dir.c_str()) != 0) _exit(126);
        if (!freopen("err.txt", "w", stderr)) _exit(126);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{kLimit, kLimit};
        setrlimit(RLIMIT_FSIZE, &lim);
        execl(STROMRICHTER_BINARY, "stromrichter", "--headless", "--keys",
              "1 wait:2 shot:a.png x*400 wait:2 shot:b.png Esc wait:1 shot:c.png", "--trace",
              "t.trace", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    const int raw = WaitOrKill(pid);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string said = test::ReadWholeFile(s.dir / "err.txt");
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find("cannot write trace 't.trace': File too large"), std::string::npos) << said;
    const std::string trace = test::ReadWholeFile(s.dir / "t.trace");
    EXPECT_LE(trace.size(), kLimit);
    EXPECT_GT(trace.size(), kLimit - 8192) << "the trace stopped well before the limit";
    ExpectWholeLines(trace);
    for (const char* shot : {"a.png", "b.png", "c.png"}) {
        test::Picture pic;
        EXPECT_TRUE(test::ReadPalettePng((s.dir / shot).string(), pic)) << shot;
    }
    for (const std::string& name : s.Names()) EXPECT_NE(name[0], '.') << "left behind: " << name;
}

// A trace file that takes only appended lines (chattr +a) cannot be written from its start:
// refused before the run, and left as it was.
TEST(AppendOnly, ATraceThatTakesOnlyAppendedLinesIsRefusedBeforeTheRun) {
    Scratch s;
    s.Write("t.trace", "kept\n");
    const std::string file = (s.dir / "t.trace").string();
    if (std::system(("chattr +a '" + file + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no append-only files here (chattr +a needs a file system that has "
                        "them, and the right to set them)";
    const test::BinaryRun r =
        test::RunBinary("--headless --keys '1 wait:1' --trace t.trace", "-C " + s.dir.string());
    std::system(("chattr -a '" + file + "'").c_str());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("cannot write trace 't.trace': Operation not permitted (the file is "
                         "append-only)"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(test::ReadWholeFile(file), "kept\n");
}

}  // namespace
}  // namespace sr

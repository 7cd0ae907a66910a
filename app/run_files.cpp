#include "app/run_files.h"

#include <map>
#include <tuple>
#include <vector>

#include "platform/output_file.h"

namespace sr {

namespace {

struct RunFile {
    std::string role;  // as the message names it: "the trace", "shot"
    std::string path;
    FileIdentity id;
};

std::string Named(const RunFile& f) {
    return f.role + " '" + QuotePath(f.path) + "'";
}

}  // namespace

bool CheckRunFiles(const std::string& scriptFile, const std::string& trace, const KeyScript& script,
                   std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::vector<RunFile> files;
    auto add = [&](std::string role, std::string_view path) {
        std::string p(path);
        files.push_back({std::move(role), p, IdentifyFile(p)});
    };
    if (!scriptFile.empty()) add("the key script file", scriptFile);
    if (!trace.empty()) add("the trace", trace);
    for (const ScriptToken& t : script.tokens)
        if (t.kind == ScriptToken::Kind::Shot) add("shot", script.Name(t));
    // Each file against those before it, by device and inode where it exists and by its
    // resolved path where it does not (a script may hold thousands of shots).
    std::map<std::tuple<dev_t, ino_t>, std::size_t> byInode;
    std::map<std::string, std::size_t> byPath;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const FileIdentity& id = files[k].id;
        if (!id.plain) continue;  // a device or a pipe: nothing to overwrite
        std::size_t earlier = k;
        if (id.exists)
            earlier = byInode.try_emplace({id.device, id.inode}, k).first->second;
        else
            earlier = byPath.try_emplace(id.resolved, k).first->second;
        if (earlier != k && SameFile(files[earlier].id, id))
            return fail(Named(files[k]) + " and " + Named(files[earlier]) +
                        " are the same file: an output would overwrite " +
                        (earlier == 0 && !scriptFile.empty() ? "the script" : "another"));
    }
    // A shot that cannot be written where it names is a bad script, found before the run.
    for (const RunFile& f : files) {
        if (f.role != "shot") continue;
        std::string why;
        if (!CanWriteFile(f.path, Writing::Whole, &why))
            return fail("bad key script token 'shot:" + QuotePath(f.path) +
                        "': cannot write there (" + why + ")");
    }
    return true;
}

}  // namespace sr

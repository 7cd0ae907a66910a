// Files the program writes (screenshots, the trace): checked before the run, written whole.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

namespace sr {

// How a file is written: in place (the trace, line by line), or whole (WriteWholeFile).
enum class Writing { InPlace, Whole };

// True when a file can be created or replaced at `path`: an existing file that may be
// written (written whole, a plain file also needs its folder writable, for the replacement),
// or a name the folder takes: a file of that name is created and removed again, so that a
// name too long for the file system or a folder that is missing or read-only shows here,
// before the run. Otherwise false with the system's reason in *why.
bool CanWriteFile(const std::string& path, Writing writing, std::string* why);

// Writes a file whole or not at all: `write` fills a temporary file in the same folder, which
// then takes the name `path`. The temporary name is short (".stromrichter-PID.part"), so it
// fits wherever the final name fits. On any failure the temporary file is removed, `path` is
// left as it was, and *why holds the cause. A path that is there and is no plain file (a
// device such as /dev/null or /dev/stdout, a pipe) is written in place: it holds no file to
// spoil, and renaming over it would replace it.
bool WriteWholeFile(const std::string& path,
                    const std::function<bool(std::FILE*, std::string*)>& write, std::string* why);

// Writes a new file whole, never over one that is there, also when another program asks for
// the same name at the same moment: the temporary file, once written, is linked to `path` or,
// where a file has that name, to next(name), next(next(name)), ...; `path` then holds the
// name it took (in the folder of the first). False with the cause in *why when nothing was
// written; no temporary file is left.
bool WriteNewFile(std::string& path, const std::function<std::string(const std::string&)>& next,
                  const std::function<bool(std::FILE*, std::string*)>& write, std::string* why);

// Where a path leads: the path made absolute with its links and dot folders resolved (as far
// as they exist; links in the last component followed, chains and links whose target is not
// there yet too), and the device and inode of the file when there is one.
struct FileIdentity {
    std::string resolved;
    bool exists = false;
    bool plain = false;  // a plain file (or none yet), as opposed to a device, pipe or folder
    dev_t device = 0;
    ino_t inode = 0;
};
FileIdentity IdentifyFile(const std::string& path);
// Two paths that name one file that writing could spoil: the same plain file (same device
// and inode), or the same resolved path where no file is yet. Devices and pipes never count:
// writing one twice replaces nothing.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

}  // namespace sr

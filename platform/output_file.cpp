#include "platform/output_file.h"

#include <fcntl.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace sr {

namespace {

// Runs `write`, then flushes and closes the file: true when all of it went through.
bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*, std::string*)>& write,
                   std::string* cause) {
    bool ok = write(file, cause);
    if (ok && std::fflush(file) != 0) {
        ok = false;
        *cause = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        *cause = std::strerror(errno);
    }
    if (!ok && cause->empty()) *cause = "write error";
    return ok;
}

// The folder of a path and the name in it ("a/b.png": "a" and "b.png"; "b.png": "." and it).
struct FolderAndName {
    std::string folder, name;
};

FolderAndName Split(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// An open folder, closed at the end of the scope.
struct Folder {
    int fd;
    explicit Folder(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_DIRECTORY)) {}
    ~Folder() {
        if (fd >= 0) close(fd);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

// Fills a temporary file in the open folder: hidden, unique to this process, and named
// within the folder alone, so that neither a long file name nor a long path makes it longer
// than the final one may be (".stromrichter-PID.part"). True with its name in *temp; on a
// failure it is removed again and *cause says why.
bool WriteTemporary(int folder, const std::function<bool(std::FILE*, std::string*)>& write,
                    std::string* temp, std::string* cause) {
    int fd = -1;
    for (int n = 0; fd < 0 && n < 100; ++n) {
        *temp = ".stromrichter-" + std::to_string(getpid()) + (n ? "-" + std::to_string(n) : "") +
                ".part";
        fd = openat(folder, temp->c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        *cause = std::strerror(errno);
        return false;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        *cause = std::strerror(errno);
        close(fd);
        unlinkat(folder, temp->c_str(), 0);
        return false;
    }
    if (!WriteAndClose(file, write, cause)) {
        unlinkat(folder, temp->c_str(), 0);
        return false;
    }
    return true;
}

// " (the file is append-only)" or " (the file is immutable)" where its attributes say so.
std::string WhyNotWritable(const std::string& path) {
#ifdef FS_IOC_GETFLAGS
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    int flags = 0;
    const bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    close(fd);
    if (known && (flags & FS_APPEND_FL)) return " (the file is append-only)";
    if (known && (flags & FS_IMMUTABLE_FL)) return " (the file is immutable)";
#else
    (void)path;
#endif
    return {};
}

}  // namespace

bool CanWriteFile(const std::string& path, Writing writing, std::string* why) {
    auto fail = [&](int err) {
        if (why) *why = std::strerror(err);
        return false;
    };
    if (path.empty()) return fail(ENOENT);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR);
        if (access(path.c_str(), W_OK) != 0) return fail(errno);
        // An append-only or immutable file passes that, yet takes no write from the start
        // nor a replacement: opened for writing (not emptied), it says so before the run.
        if (S_ISREG(st.st_mode)) {
            const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) {
                const int err = errno;
                if (why) *why = std::strerror(err) + WhyNotWritable(path);
                return false;
            }
            close(fd);
        }
        // A device or a pipe is written in place.
        if (!S_ISREG(st.st_mode) || writing == Writing::InPlace) return true;
        const FolderAndName fn = Split(path);
        if (access(fn.folder.c_str(), W_OK | X_OK) != 0) return fail(errno);
        return true;
    }
    if (errno != ENOENT) return fail(errno);
    if (!path.empty() && path.back() == '/') return fail(EISDIR);
    // No file yet: the name is tried in its folder, and removed again at once.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return errno == EEXIST || fail(errno);
    close(fd);
    unlink(path.c_str());
    return true;
}

bool WriteWholeFile(const std::string& path,
                    const std::function<bool(std::FILE*, std::string*)>& write, std::string* why) {
    auto fail = [&](const std::string& cause) {
        if (why) *why = cause;
        return false;
    };
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR));
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return fail(std::strerror(errno));
        std::string cause;
        return WriteAndClose(file, write, &cause) || fail(cause);
    }
    const FolderAndName fn = Split(path);
    if (fn.name.empty()) return fail(std::strerror(EISDIR));
    const Folder folder(fn.folder);
    if (folder.fd < 0) return fail(std::strerror(errno));
    std::string temp, cause;
    if (!WriteTemporary(folder.fd, write, &temp, &cause)) return fail(cause);
    if (renameat(folder.fd, temp.c_str(), folder.fd, fn.name.c_str()) != 0) {
        cause = std::strerror(errno);
        unlinkat(folder.fd, temp.c_str(), 0);
        return fail(cause);
    }
    return true;
}

bool WriteNewFile(std::string& path, const std::function<std::string(const std::string&)>& next,
                  const std::function<bool(std::FILE*, std::string*)>& write, std::string* why) {
    auto fail = [&](const std::string& cause) {
        if (why) *why = cause;
        return false;
    };
    const FolderAndName first = Split(path);
    if (first.name.empty()) return fail(std::strerror(EISDIR));
    const Folder folder(first.folder);
    if (folder.fd < 0) return fail(std::strerror(errno));
    std::string temp, cause;
    if (!WriteTemporary(folder.fd, write, &temp, &cause)) return fail(cause);
    // A link to the written file takes the name only where no file has it: of two programs
    // that ask for one name at once, one gets it and the other goes on to the next. A file
    // system without hard links renames it without replacing, or, without that too, first
    // creates the name exclusively and then renames over its own empty file.
    auto take = [&](const std::string& name) {
        if (linkat(folder.fd, temp.c_str(), folder.fd, name.c_str(), 0) == 0) {
            unlinkat(folder.fd, temp.c_str(), 0);
            return 0;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
#ifdef RENAME_NOREPLACE
        if (renameat2(folder.fd, temp.c_str(), folder.fd, name.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
        const int fd = openat(folder.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) return errno;
        close(fd);
        return renameat(folder.fd, temp.c_str(), folder.fd, name.c_str()) == 0 ? 0 : errno;
    };
    constexpr int kMaxNames = 10000;
    std::string name = first.name;
    int err = EEXIST;
    for (int n = 0; n < kMaxNames && err == EEXIST; ++n) {
        err = take(name);
        if (err == EEXIST) name = Split(next(name)).name;
    }
    if (err != 0) unlinkat(folder.fd, temp.c_str(), 0);
    if (err != 0) return fail(std::strerror(err));
    path = first.folder == "." && path.find('/') == std::string::npos
               ? name
               : (first.folder == "/" ? "/" : first.folder + "/") + name;
    return true;
}

namespace {

// The path a link in the last component leads to, followed through a chain of links and
// through the folders they name, as far as there are links: a link whose target is not there
// yet names the file that opening it would create. Its folder is resolved at every step, so
// that a target with ".." counts from where the link really is.
std::string FollowLastLinks(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as the system follows at most, before ELOOP
    std::string p = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(p.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return p;
        target.resize(static_cast<std::size_t>(n));
        if (target[0] == '/') {
            p = target;
            continue;
        }
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::canonical(Split(p).folder, ec);
        p = ec ? Split(p).folder + "/" + target : (folder / target).string();
    }
    return p;
}

}  // namespace

FileIdentity IdentifyFile(const std::string& path) {
    namespace fs = std::filesystem;
    FileIdentity id;
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(FollowLastLinks(path), ec), ec);
    id.resolved = ec ? path : resolved.lexically_normal().string();
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.plain = S_ISREG(st.st_mode);
        id.device = st.st_dev;
        id.inode = st.st_ino;
    } else {
        id.plain = true;
    }
    return id;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    if (!a.plain || !b.plain) return false;
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return a.resolved == b.resolved;
}

}  // namespace sr

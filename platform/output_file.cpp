#include "platform/output_file.h"

#include <fcntl.h>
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

}  // namespace

bool CanWriteFile(const std::string& path, std::string* why) {
    auto fail = [&](const std::string& cause) {
        if (why) *why = cause;
        return false;
    };
    if (path.empty()) return fail("no file name");
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) return fail("is a folder");
    if (fs::exists(st)) {
        if (access(path.c_str(), W_OK) != 0) return fail(std::strerror(errno));
        return true;
    }
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) return fail("no such folder");
    if (access(dir.c_str(), W_OK) != 0) return fail(std::string("folder: ") + std::strerror(errno));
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
        if (S_ISDIR(st.st_mode)) return fail("is a folder");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return fail(std::strerror(errno));
        std::string cause;
        return WriteAndClose(file, write, &cause) || fail(cause);
    }
    // The temporary name: in the same folder (so the rename stays on one file system),
    // hidden, and unique to this process.
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + "." +
                                                  std::to_string(getpid()) + ".part");
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return fail(std::strerror(errno));
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        const int e = errno;
        close(fd);
        unlink(temp.c_str());
        return fail(std::strerror(e));
    }
    std::string cause;
    bool ok = WriteAndClose(file, write, &cause);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        cause = std::strerror(errno);
    }
    if (!ok) {
        unlink(temp.c_str());
        return fail(cause);
    }
    return true;
}

}  // namespace sr

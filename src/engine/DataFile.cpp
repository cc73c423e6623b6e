/*
 * Reads a whole regular file into a string under a size limit. Read opens the path first and then
 * judges the open descriptor, refusing other kinds of file before it reads a byte. Every refusal
 * goes through Fail, which stores the reason if the caller wants one, and Descriptor closes the
 * file on every way out.
 */
#include "engine/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace Veldane::Engine {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::string TooLarge() {
    return "is larger than " + std::to_string(DataFile::MAX_BYTES / (1024 * 1024)) +
           " MB, the most a game data file may hold";
}

// Sole owner of a file descriptor. Copying is disabled because two owners would close the same
// number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

}  // namespace

bool DataFile::Read(const std::string& path, std::string& out, std::string* error) {
    // Non-blocking, so that opening a pipe with no writer returns at once and can be refused.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return Fail(error, "cannot open file");
    struct stat info {};
    // Asking the descriptor rather than the path ensures that the file examined is the one read.
    if (fstat(file.get(), &info) != 0) return Fail(error, "cannot read file");
    if (S_ISDIR(info.st_mode)) return Fail(error, "is a folder, not a file");
    if (!S_ISREG(info.st_mode)) return Fail(error, std::string("is ") + KindOf(info.st_mode) + ", not a file");
    if (info.st_size > static_cast<off_t>(MAX_BYTES)) return Fail(error, TooLarge());

    // The size is a hint only (a file may grow while it is read): the limit holds on what is read.
    std::string text;
    // The spare byte lets the end be seen without growing: a 100-byte file gets 101 bytes, one
    // read fills 100 and the next returns 0.
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    while (true) {
        if (used == text.size()) {
            if (text.size() > MAX_BYTES) return Fail(error, TooLarge());
            // One byte past the limit is room enough to prove a file too large, so the buffer
            // never grows beyond that.
            text.resize(std::min(MAX_BYTES + 1, text.size() * 2 + 4096));
        }
        const ssize_t n = read(file.get(), text.data() + used, text.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(error, "cannot read file");
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used > MAX_BYTES) return Fail(error, TooLarge());
    }
    text.resize(used);
    // The caller's string is replaced only here, so a failed read leaves it as it was.
    out = std::move(text);
    return true;
}

}  // namespace Veldane::Engine

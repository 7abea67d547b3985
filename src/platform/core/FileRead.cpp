/*
 * Reads a file through a POSIX descriptor into a string. The limit is tested against the reported
 * size before anything is read, then against the running total for each block, because the size
 * can be unknown or the file can grow meanwhile.
 */
#include "platform/core/FileRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tf {

bool read_file_limited(const std::filesystem::path& path, std::size_t limit, std::string& contents, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? "does not exist" : std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    // Closes the descriptor on every return below, and also when growing the string throws.
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close_fd{fd};
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
        why = "is a folder, not a file";
        return false;
    }
    const std::string too_big = "is larger than the limit of " + std::to_string(limit) + " bytes";
    if (known && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > limit) {
        why = too_big;
        return false;
    }
    // Devices and pipes report no size: read until the limit is passed.
    contents.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            // A signal arrived before any data did; nothing was lost, so the read is simply
            // repeated.
            if (errno == EINTR) continue;
            why = std::string("cannot be read (") + std::strerror(errno) + ")";
            return false;
        }
        // Tested before appending, so `contents` never exceeds the limit. With a limit of 100000,
        // a full first block of 65536 is kept and a second one would make 131072, so the call
        // fails with the first block still in `contents`.
        if (contents.size() + static_cast<std::size_t>(n) > limit) {
            why = too_big;
            return false;
        }
        contents.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace tf

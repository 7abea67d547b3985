#include "platform/sdk/JsonLines.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/app/App.h"
#include "platform/core/Log.h"

namespace tf {

std::filesystem::path JsonLines::path() const {
    if (!path_.empty()) return path_;
    const auto& dir = app_data_dir();
    return dir.empty() ? std::filesystem::path() : dir / file_name_;
}

const std::filesystem::path& JsonLines::current_path() {
    if (!path_.empty()) return path_;
    const auto& dir = app_data_dir();
    // Compared as text, which does not allocate; joined again only when the app's directory changed.
    if (dir.native() != joined_dir_.native()) {
        joined_dir_ = dir;
        joined_ = dir.empty() ? std::filesystem::path() : dir / file_name_;
    }
    return joined_;
}

bool JsonLines::append(const nlohmann::json& record) {
    // dump with replace: a name with broken UTF-8 must not throw out of a game call
    return append_line(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool JsonLines::append_line(std::string_view line) {
    const std::filesystem::path& p = current_path();
    if (p.empty()) return true;
    const int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    // One write of the line and its newline keeps a record whole in the file; a short write is
    // finished with the rest.
    auto write_all = [&](const char* data, std::size_t size) {
        while (ok && size > 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    };
    if (ok) {
        char small[512];
        if (line.size() < sizeof small) {
            line.copy(small, line.size());
            small[line.size()] = '\n';
            write_all(small, line.size() + 1);
        } else {
            write_all(line.data(), line.size());
            write_all("\n", 1);
        }
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) log::error("cannot append to {}", p.string());
    return ok;
}

}  // namespace tf

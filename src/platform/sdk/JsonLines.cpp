#include "platform/sdk/JsonLines.h"

#include <fstream>

#include "platform/app/App.h"
#include "platform/core/Log.h"

namespace tf {

std::filesystem::path JsonLines::path() const {
    if (!path_.empty()) return path_;
    const auto& dir = app_data_dir();
    return dir.empty() ? std::filesystem::path() : dir / file_name_;
}

bool JsonLines::append(const nlohmann::json& record) const {
    auto p = path();
    if (p.empty()) return true;
    std::ofstream out(p, std::ios::app);
    // dump with replace: a name with broken UTF-8 must not throw out of a game call
    if (out) out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) {
        log::error("cannot append to {}", p.string());
        return false;
    }
    return true;
}

}  // namespace tf

#include "platform/core/Assets.h"

#include "platform/core/FileRead.h"
#include "platform/core/Reflection.h"

namespace tf {
namespace {
std::map<std::string, Assets::Loader>& loaders() {
    static std::map<std::string, Assets::Loader> l;
    return l;
}
}  // namespace

void Assets::register_kind(const std::string& kind, Loader loader) { loaders()[kind] = std::move(loader); }

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

std::shared_ptr<void> Assets::get(const std::string& kind, const std::string& path) {
    auto key = std::make_pair(kind, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto l = loaders().find(kind);
    if (l == loaders().end()) throw SceneError("", "", "unknown asset kind '" + kind + "'");
    auto asset = l->second(*this, path);
    cache_[key] = asset;
    return asset;
}

bool Assets::loaded(const std::string& kind, const std::string& path) const { return cache_.count({kind, path}) != 0; }

std::map<std::string, std::shared_ptr<void>> Assets::of_kind(const std::string& kind) const {
    std::map<std::string, std::shared_ptr<void>> out;
    for (const auto& [k, v] : cache_)
        if (k.first == kind) out[k.second] = v;
    return out;
}

std::filesystem::path Assets::resolve(const std::string& relative, std::string* why) const {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return std::filesystem::path();
    };
    if (relative.empty()) return refuse("an empty asset path");
    std::filesystem::path p(relative);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return refuse("asset path '" + relative + "' is absolute; paths are relative to assets/");
    std::filesystem::path norm = p.lexically_normal();
    for (const auto& part : norm)
        if (part == "..") return refuse("asset path '" + relative + "' points outside assets/");
    return root_ / norm;
}

std::string Assets::read_text(const std::string& relative) const {
    std::string why;
    std::filesystem::path full = resolve(relative, &why);
    if (full.empty()) throw SceneError(relative, "/", why);
    std::string text;
    if (!read_file_limited(full, kMaxJsonBytes, text, why)) throw SceneError(relative, "/", full.string() + " " + why);
    return text;
}

nlohmann::json Assets::read_json(const std::string& relative) const { return parse_json(read_text(relative), relative); }

namespace {

// The library's own tree builder, refusing a container opened inside `max` others. Counting here
// costs nothing; a parse callback on every value made the library switch to its slower callback
// parser (a tenth of a scene's parse), and a separate pass over the text cost as much again.
class BoundedTreeBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    BoundedTreeBuilder(nlohmann::json& out, int max, const std::string& relative)
        : json_sax_dom_parser(out, true), max_(max), relative_(relative) {}
    bool start_object(std::size_t n) { return enter() && json_sax_dom_parser::start_object(n); }
    bool start_array(std::size_t n) { return enter() && json_sax_dom_parser::start_array(n); }
    bool end_object() { return --open_, json_sax_dom_parser::end_object(); }
    bool end_array() { return --open_, json_sax_dom_parser::end_array(); }

private:
    bool enter() {
        if (open_ >= max_)
            throw SceneError(relative_, "/", "values are nested more than " + std::to_string(max_) + " levels deep");
        ++open_;
        return true;
    }
    int open_ = 0;
    const int max_;
    const std::string& relative_;
};

}  // namespace

nlohmann::json Assets::parse_json(const std::string& text, const std::string& relative) {
    // Readers of JSON values (messages quoting a value among them) recurse, so the nesting is
    // bounded while parsing, before anything walks it.
    nlohmann::json doc;
    with_json_errors(text, relative, [&] {
        BoundedTreeBuilder builder(doc, kMaxJsonDepth, relative);
        nlohmann::json::sax_parse(text, &builder);
    });
    return doc;
}

void Assets::with_json_errors(const std::string& text, const std::string& relative, const std::function<void()>& parse) {
    try {
        parse();
    } catch (const nlohmann::json::parse_error& e) {
        // The byte offset is the useful part; turn it into a line and column.
        std::size_t pos = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        int line = 1, col = 1;
        for (std::size_t i = 0; i < pos; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        throw SceneError(relative, "/", "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(col));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is no parse error to the library, and
        // escaped the catch above: it ended the game.
        std::string what = e.what();
        if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        throw SceneError(relative, "/", "invalid JSON: " + what);
    }
}

}  // namespace tf

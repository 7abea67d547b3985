#pragma once
// Shared assets (materials, textures, sound clips, templates...). An asset is loaded once per app
// run from a path under assets/ and shared by every scene; it survives scene loads, so a change
// made to it (a texture set on a material) lasts for the rest of the run.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace tf {

class Assets {
public:
    // A loader makes an asset of one kind from its path (relative to assets/, checked) or, when no
    // file exists, from the path's name alone (generated assets). It throws SceneError on bad data.
    using Loader = std::function<std::shared_ptr<void>(Assets&, const std::string& path)>;
    static void register_kind(const std::string& kind, Loader loader);

    explicit Assets(std::filesystem::path root);

    // Loads (or returns the already loaded) asset of `kind` at `path`. Throws SceneError.
    std::shared_ptr<void> get(const std::string& kind, const std::string& path);
    template <class T>
    std::shared_ptr<T> get(const std::string& kind, const std::string& path) {
        return std::static_pointer_cast<T>(get(kind, path));
    }
    bool loaded(const std::string& kind, const std::string& path) const;
    // Every loaded asset of one kind, by path.
    std::map<std::string, std::shared_ptr<void>> of_kind(const std::string& kind) const;

    // Resolves a path under the assets folder; refuses absolute paths and paths that climb out.
    // Returns an empty path (and sets why) when refused.
    std::filesystem::path resolve(const std::string& relative, std::string* why = nullptr) const;
    // Reads a JSON file under assets/; throws SceneError naming the file and the parse position,
    // or the limit a file over kMaxJsonBytes or nested deeper than kMaxJsonDepth breaks.
    nlohmann::json read_json(const std::string& relative) const;
    // The reading half: the file's text, with the same checks and messages.
    std::string read_text(const std::string& relative) const;
    // The parsing half of read_json, for text already read (`relative` names it in errors).
    static nlohmann::json parse_json(const std::string& text, const std::string& relative);
    // Runs `parse` (the library's parser over `text`) and turns the library's errors into a
    // SceneError naming the line and column, as parse_json does.
    static void with_json_errors(const std::string& text, const std::string& relative, const std::function<void()>& parse);
    static constexpr std::size_t kMaxJsonBytes = 16u << 20;  // fifty times the largest scene
    static constexpr int kMaxJsonDepth = 256;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace tf

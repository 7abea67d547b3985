#pragma once
// Reads scene files and templates (JSON, see docs/SCENES.md) into detached object trees. Nothing
// joins the world until the whole file has been read and every reference resolved, so a bad file
// never leaves half a scene behind: it fails with one SceneError naming the file, the JSON pointer
// and what was expected.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/SceneObject.h"

namespace tf {

// How deep "children" may nest in one scene file or template (real scenes use a handful).
constexpr int kMaxSceneDepth = 64;

class Engine;
class LoadContext;

class SceneLoader {
public:
    struct Result {
        std::vector<std::unique_ptr<SceneObject>> roots;
        std::vector<std::function<void()>> apply;  // scene sections, applied when the scene goes in
    };
    // A top-level scene section other than "objects" (fog, sky, ...). Called for every scene load,
    // with nullptr when the scene file has no such section (so looks reset to their defaults); it
    // validates now and returns what to do when the scene is put in place.
    using Section = std::function<std::function<void()>(const nlohmann::json* value, LoadContext& ctx,
                                                        const std::string& pointer)>;
    static void register_section(const std::string& key, Section section);

    explicit SceneLoader(Engine& engine);

    Result load_scene_file(const std::string& relative);
    // A scene file's text (`file_label` names it in errors), or a document already parsed.
    Result load_scene_text(const std::string& text, const std::string& file_label);
    Result load_scene_json(const nlohmann::json& doc, const std::string& file_label);
    // A template by name: assets/templates/NAME.json, holding one object description.
    std::unique_ptr<SceneObject> load_template(const std::string& name);

private:
    Engine& engine_;
};

}  // namespace tf

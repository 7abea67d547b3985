// Loaders of the looks' shared assets: textures, materials and meshes.
#include <filesystem>
#include <stdexcept>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/looks/Colour.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/Texture.h"

namespace tf {

// Only the last extension goes: "a/Rock.v2.json" gives "Rock.v2". The loaders below use the name
// to generate an asset that has no file.
std::string asset_name(const std::string& path) { return std::filesystem::path(path).stem().string(); }

namespace {

// The file an asset path names: the path itself, or with one of the extensions added.
std::string existing(Assets& a, const std::string& path, std::initializer_list<const char*> exts) {
    // An empty result covers both a path that does not resolve and one with no file, and the
    // loaders then generate the asset from its name. The path returned is still an asset path, to
    // be resolved again before opening.
    std::filesystem::path full = a.resolve(path);
    if (full.empty()) return {};
    // With an error code the file checks report false instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(full, ec)) return path;
    // The order of the extensions is their precedence: with .json listed first, Rock.json wins
    // over Rock.png.
    for (const char* e : exts)
        if (std::filesystem::is_regular_file(a.resolve(path + e), ec)) return path + e;
    return {};
}

bool is_json(const std::string& file) { return std::filesystem::path(file).extension() == ".json"; }

std::shared_ptr<Texture> load_image(Assets& a, const std::string& file) {
    int w = 0, h = 0, n = 0;
    std::string full = a.resolve(file).string();
    // The final 4 makes stb_image deliver RGBA whatever the file holds, so the buffer is w * h * 4
    // bytes; n only receives the file's own channel count.
    stbi_uc* px = stbi_load(full.c_str(), &w, &h, &n, 4);
    if (!px) throw SceneError(file, "", std::string("cannot read the image: ") + stbi_failure_reason());
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    // The cast comes first so that the whole product is computed as size_t, not int.
    t->rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return t;
}

// Rethrows a generator's error as a SceneError that names the file. Text before ": " is a pointer
// within the description and is added to the caller's: "/size: too big" under "/texture" becomes
// "too big" at "/texture/size".
std::shared_ptr<Texture> texture_from_json(const nlohmann::json& d, const std::string& file, const std::string& pointer) {
    try {
        return generate_texture(d, file);
    } catch (const std::invalid_argument& e) {
        std::string m = e.what();
        auto colon = m.find(": ");
        throw SceneError(file, pointer + m.substr(0, colon), colon == std::string::npos ? m : m.substr(colon + 2));
    }
}

std::shared_ptr<void> load_texture(Assets& a, const std::string& path) {
    std::string file = existing(a, path, {".json", ".png", ".jpg", ".tga"});
    std::shared_ptr<Texture> t;
    if (file.empty()) t = generate_named_texture(asset_name(path));
    else if (is_json(file)) t = texture_from_json(a.read_json(file), file, "");
    else t = load_image(a, file);
    // Keeps the path as asked for, without the extension that was found, because asset fields show
    // this text and load from it again.
    t->path = path;
    return t;
}

// A texture in a material file: an asset path, or an inline description.
std::shared_ptr<Texture> material_texture(Assets& a, const nlohmann::json& j, const std::string& file,
                                          const std::string& pointer) {
    // An explicit null means no texture.
    if (j.is_null()) return nullptr;
    if (j.is_string()) {
        std::string why;
        // Resolved here first so that a bad path is reported at its place in the material file.
        if (a.resolve(j.get<std::string>(), &why).empty()) throw SceneError(file, pointer, why);
        return a.get<Texture>("texture", j.get<std::string>());
    }
    if (j.is_object()) {
        auto t = texture_from_json(j, file, pointer);
        // An inline texture has no path of its own, so it gets one from its place, such as
        // "materials/Rock.json#/texture".
        t->path = file + "#" + pointer;
        return t;
    }
    throw SceneError(file, pointer, "expected a texture path or description, got " + json_kind(j));
}

// Reads a material file key by key over the defaults of a new Material, or makes a material from
// the name when there is no file.
std::shared_ptr<void> load_material(Assets& a, const std::string& path) {
    auto m = std::make_shared<Material>();
    m->path = path;
    std::string file = existing(a, path, {".json"});
    // For example "materials/Red" takes the named red, while "materials/Bark" asks for
    // "textures/Bark", which load_texture generates if it has no file either.
    if (file.empty()) {
        // Generated: a colour word in the name tints it; otherwise white with a texture from the name.
        if (auto c = named_colour(asset_name(path))) m->colour = *c;
        else m->set_main_texture(a.get<Texture>("texture", "textures/" + asset_name(path)));
        return m;
    }
    nlohmann::json d = a.read_json(file);
    if (!d.is_object()) throw SceneError(file, "", "expected a material object");
    // nlohmann::json walks keys in sorted order, not file order: if both spellings are present,
    // "color" is applied first and "colour" then replaces it.
    for (auto it = d.begin(); it != d.end(); ++it) {
        const std::string& k = it.key();
        const std::string ptr = "/" + k;
        const auto& v = it.value();
        if (k == "colour" || k == "color") {
            auto c = parse_colour(v);
            if (!c) throw SceneError(file, ptr, "expected a colour (\"#rrggbb\", [r,g,b,a] or a name)");
            m->colour = *c;
        } else if (k == "texture" || k == "_MainTex" || k == "_BaseMap") {
            m->set_main_texture(material_texture(a, v, file, ptr));
        } else if (k == "textures") {
            if (!v.is_object()) throw SceneError(file, ptr, "expected {\"_Property\": texture, ...}");
            for (auto t = v.begin(); t != v.end(); ++t)
                m->set_texture(t.key(), material_texture(a, t.value(), file, ptr + "/" + t.key()));
        } else if (k == "colours" || k == "colors") {
            if (!v.is_object()) throw SceneError(file, ptr, "expected {\"name\": colour, ...}");
            for (auto c = v.begin(); c != v.end(); ++c) {
                auto col = parse_colour(c.value());
                if (!col) throw SceneError(file, ptr + "/" + c.key(), "expected a colour");
                m->set_colour_property(c.key(), *col);
            }
        } else if (k == "transparent" || k == "unlit") {
            // Both flags share this branch; the conditional below yields the member itself, so it
            // can be assigned to.
            if (!v.is_boolean()) throw SceneError(file, ptr, "expected true or false");
            (k == "transparent" ? m->transparent : m->unlit) = v.get<bool>();
        } else if (k == "tiling") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                throw SceneError(file, ptr, "expected [x, y]");
            m->tiling = {v[0].get<float>(), v[1].get<float>()};
        } else {
            // Unknown keys are errors, so a misspelt key stops the load instead of being ignored.
            throw SceneError(file, ptr, "unknown material key '" + k +
                                            "' (colour, texture, textures, colours, transparent, unlit, tiling)");
        }
    }
    return m;
}

// Builds the mesh from its file, or from the bare name when there is none, and turns description
// errors into SceneErrors.
std::shared_ptr<void> load_mesh(Assets& a, const std::string& path) {
    std::string file = existing(a, path, {".json"});
    try {
        // Passed to the description reader to fetch a height grid by path. Its error starts with
        // "/heights: " so that the handler below can split off the pointer.
        auto heights = [&a](const std::string& p) {
            std::string why;
            if (a.resolve(p, &why).empty()) throw std::invalid_argument("/heights: " + why);
            return a.get<const HeightGrid>("heights", p);
        };
        std::shared_ptr<Mesh> m = file.empty() ? Mesh::from_description(asset_name(path))
                                               : Mesh::from_description(a.read_json(file), heights);
        m->path = path;
        return m;
    } catch (const std::invalid_argument& e) {
        std::string msg = e.what();
        auto colon = msg.find(": ");
        // Without ": " the whole text is the message and the pointer stays empty. With no file,
        // the asset path stands in for the file name.
        throw SceneError(file.empty() ? path : file, colon == std::string::npos ? "" : msg.substr(0, colon),
                         colon == std::string::npos ? msg : msg.substr(colon + 2));
    }
}

// Initialising this constant performs the registration, so no explicit call is needed. The kind
// names must match those passed to Assets::get and ctx.asset.
[[maybe_unused]] const bool looks_assets_registered = [] {
    Assets::register_kind("texture", load_texture);
    Assets::register_kind("material", load_material);
    Assets::register_kind("mesh", load_mesh);
    return true;
}();

}  // namespace

// A mesh field accepts null, an inline description with a "shape" key, or a reference to a mesh
// asset.
void FieldTraits<std::shared_ptr<Mesh>>::read(std::shared_ptr<Mesh>& out, const json& j, LoadContext& ctx,
                                              const std::string& ptr) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // Objects without "shape", such as {"asset": "..."}, go on to the asset lookup at the end.
    if (j.is_object() && j.contains("shape")) {
        // Ignores the path it is given and passes the JSON value itself, so the context gets the
        // exact pointer of "heights".
        auto heights = [&](const std::string&) {
            return std::static_pointer_cast<const HeightGrid>(ctx.asset("heights", j["heights"], ptr + "/heights"));
        };
        try {
            out = Mesh::from_description(j, heights, true);
            // An inline mesh has no asset path, so path holds the shape's name, or "mesh" when the
            // shape is not text.
            out->path = j["shape"].is_string() ? j["shape"].get<std::string>() : "mesh";
        } catch (const std::invalid_argument& e) {
            std::string msg = e.what();
            auto colon = msg.find(": ");
            // The description's pointer is relative to this field, so the field's own pointer goes
            // in front.
            ctx.fail(ptr + (colon == std::string::npos ? "" : msg.substr(0, colon)),
                     colon == std::string::npos ? msg : msg.substr(colon + 2));
        }
        return;
    }
    out = std::static_pointer_cast<Mesh>(ctx.asset("mesh", j, ptr));
}

// Takes none or a path as text; an inline description cannot be set this way. On failure it
// returns false and leaves the old mesh in place.
bool FieldTraits<std::shared_ptr<Mesh>>::set(std::shared_ptr<Mesh>& out, const Value& v) {
    return set_asset_by_path(out, v, "mesh");
}

}  // namespace tf

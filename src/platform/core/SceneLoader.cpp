/*
 * Turns scene and template JSON into trees of SceneObjects that no world owns yet. The text is
 * parsed into nodes, which ObjectReader walks recursively, creating objects and components.
 * FileContext travels along to report errors by file and JSON pointer, look up assets and queue
 * references. A reference may name an object further down the file, so the queue is worked off
 * after the roots are listed in the context. Templates are fetched through Assets, whose
 * "template" kind leads back into load_template, so templates can nest; a shared stack of names
 * catches cycles.
 */
#include "platform/core/SceneLoader.h"

#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/core/Cloner.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonEvents.h"
#include "platform/core/Reflection.h"

namespace tf {
namespace {

using Node = JsonEvents::Node;

// The map is built on first use, so sections can be registered during static initialization in
// whatever order that runs. Being ordered, it also makes sections run by key, whatever their order
// in the file.
std::map<std::string, SceneLoader::Section>& sections() {
    static std::map<std::string, SceneLoader::Section> s;
    return s;
}

// Templates being read, innermost last: a template that (indirectly) contains itself is an error.
std::vector<std::string>& template_stack() {
    // Shared by all loaders on purpose: a nested template arrives through Assets with a fresh
    // SceneLoader, which could not see the outer names if they were kept in a member.
    static std::vector<std::string> s;
    return s;
}

// In a JSON pointer '/' separates steps and '~' starts an escape, so a key holding either must be
// rewritten. The key "a/b~c" becomes "a~1b~0c". Going through the source once keeps the added '~'
// from being escaped again.
void append_escaped(std::string& out, std::string_view key) {
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
}

std::string escape_pointer(std::string_view key) {
    std::string out;
    append_escaped(out, key);
    return out;
}

// The state of reading one file, handed as a LoadContext to field readers and section callbacks.
// Whoever creates it must fill `roots` before calling resolve(), because paths are looked up
// there.
class FileContext : public LoadContext {
public:
    FileContext(Engine& e, std::string file, bool is_template) : engine(e), file(std::move(file)), is_template(is_template) {}

    [[noreturn]] void fail(const std::string& pointer, const std::string& what) override {
        // An empty pointer means the whole document and is shown as "/".
        throw SceneError(file, pointer.empty() ? "/" : pointer, what);
    }

    void defer_object(const json& j, const std::string& pointer, std::function<void(SceneObject*)> assign) override {
        // The shape is checked first because target_of reads the keys without checking them. The
        // queue keeps copies of the names, so the JSON value need not outlive this call.
        check_ref_shape(j, pointer, false);
        objects.push_back({target_of(j), pointer, std::move(assign)});
    }

    void defer_component(const json& j, const std::string& pointer, std::function<bool(Component*)> accepts,
                         const char* expected, std::function<void(Component*)> assign) override {
        check_ref_shape(j, pointer, true);
        components.push_back({target_of(j), pointer, std::move(accepts), expected, std::move(assign)});
    }

    std::shared_ptr<void> asset(const std::string& kind, const json& j, const std::string& pointer) override {
        const json* path = &j;
        // Both "path" and {"asset": "path"} are accepted.
        if (j.is_object() && j.contains("asset")) path = &j["asset"];
        if (!path->is_string()) fail(pointer, "expected an asset path (text), got " + json_kind(j));
        const std::string& p = path->get_ref<const std::string&>();
        // A level names the same few meshes and materials hundreds of times; checking the path and
        // finding the asset once per file is enough, as both depend on the path alone.
        seen_key_.assign(kind).append(1, '\0').append(p);
        // The zero byte between kind and path keeps pairs apart that would otherwise join to the
        // same text, such as "ab" + "c" and "a" + "bc".
        if (auto it = seen_.find(seen_key_); it != seen_.end()) return it->second;
        std::string why;
        if (engine.assets().resolve(p, &why).empty()) fail(pointer, why);
        try {
            auto a = engine.assets().get(kind, p);
            seen_.emplace(seen_key_, a);
            return a;
        } catch (const SceneError& e) {
            // Rethrown so that the error names the file and pointer that asked for the asset; the
            // inner message stays in the text.
            throw SceneError(file, pointer, "asset '" + p + "': " + e.what());
        }
    }

    void check_ref_shape(const json& j, const std::string& pointer, bool component) {
        // Null is a valid reference; resolve() later assigns nullptr for it.
        if (j.is_null()) return;
        if (!j.is_object()) fail(pointer, std::string("expected a reference {\"ref\": \"Path\"}") +
                                              (component ? "" : " or {\"template\": \"name\"}") + " or null, got " + json_kind(j));
        bool has_ref = j.contains("ref"), has_tpl = j.contains("template");
        // Equal flags mean that both keys or neither are present, and both cases are errors. A
        // component reference also refuses "template", which leaves "ref" as its one valid form.
        if (has_ref == has_tpl || (component && has_tpl))
            fail(pointer, component ? "a component reference needs \"ref\"" : "a reference needs exactly one of \"ref\" or \"template\"");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "ref" && it.key() != "template" && !(component && it.key() == "component"))
                fail(pointer + "/" + escape_pointer(it.key()), "unknown key in a reference");
        if (has_ref && !j["ref"].is_string()) fail(pointer + "/ref", "expected a path (text), got " + json_kind(j["ref"]));
        if (has_tpl && !j["template"].is_string()) fail(pointer + "/template", "expected a template name (text)");
        if (component && j.contains("component") && !j["component"].is_string())
            fail(pointer + "/component", "expected a component class name (text)");
    }

    // Paths start at different places. In a template they start below its single root, so
    // "Arm/Hand" looks for Arm among the root's children and an empty path is the root itself. In
    // a scene the first part names a root: "A/B/C" looks for "B/C" under root "A".
    SceneObject* find(const std::string& path) const {
        if (is_template) {
            if (roots.empty()) return nullptr;
            return roots.front()->find_child(path);
        }
        auto slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (SceneObject* r : roots) {
            if (r->name != head) continue;
            if (slash == std::string::npos) return r;
            // Roots may share a name, so a miss under one goes on to the next root of that name
            // instead of giving up.
            if (SceneObject* o = r->find_child(path.substr(slash + 1))) return o;
        }
        return nullptr;
    }

    // Runs once the whole tree exists. Objects are assigned before components, each group in the
    // order it was queued, and the first reference that cannot be met throws and ends the load.
    void resolve() {
        for (auto& d : objects) {
            if (d.to.null) {
                d.assign(nullptr);
                continue;
            }
            if (d.to.is_template) {
                auto proto = engine.assets().get<SceneObject>("template", d.to.path);
                // The field gets the object that Assets returned, not a clone as in
                // ObjectReader::read.
                d.assign(proto.get());
                continue;
            }
            const std::string& path = d.to.path;
            SceneObject* o = find(path);
            if (!o) fail(d.pointer + "/ref", "dangling reference: no object at '" + path + "'");
            d.assign(o);
        }
        for (auto& d : components) {
            if (d.to.null) {
                d.assign(nullptr);
                continue;
            }
            const std::string& path = d.to.path;
            SceneObject* o = find(path);
            if (!o) fail(d.pointer + "/ref", "dangling reference: no object at '" + path + "'");
            // Stays null when the reference names no class; then the field's own `accepts` test
            // alone decides.
            const TypeInfo* wanted = nullptr;
            if (d.to.has_component) {
                wanted = TypeRegistry::get().find(d.to.component);
                if (!wanted) fail(d.pointer + "/component", "unknown component class '" + d.to.component + "'");
            }
            Component* found = nullptr;
            // The first match in component order wins, and is_a lets a derived class stand in for
            // the named one.
            for (const auto& c : o->components())
                if ((!wanted || c->type().is_a(*wanted)) && d.accepts(c.get())) {
                    found = c.get();
                    break;
                }
            if (!found)
                fail(d.pointer + "/ref", "object '" + path + "' has no component " +
                                             (wanted ? wanted->name : std::string("of the field's type")) + " that the field accepts");
            d.assign(found);
        }
    }

    // What a checked reference names: nothing, a template, or an object (and maybe its component).
    struct Target {
        bool null = false, is_template = false, has_component = false;
        std::string path, component;
    };
    // Expects JSON that has passed check_ref_shape: one of "ref" and "template" must be there and
    // hold text.
    static Target target_of(const json& j) {
        Target t;
        if (j.is_null()) {
            t.null = true;
            return t;
        }
        t.is_template = j.contains("template");
        t.path = j[t.is_template ? "template" : "ref"].get<std::string>();
        if (j.contains("component")) {
            t.has_component = true;
            t.component = j["component"].get<std::string>();
        }
        return t;
    }

    struct DeferredObject {
        Target to;
        std::string pointer;
        std::function<void(SceneObject*)> assign;
    };
    struct DeferredComponent {
        Target to;
        std::string pointer;
        std::function<bool(Component*)> accepts;
        const char* expected;
        std::function<void(Component*)> assign;
    };

    Engine& engine;
    std::string file;
    bool is_template;
    // Keeps each asset found through asset() alive at least as long as this context.
    std::unordered_map<std::string, std::shared_ptr<void>> seen_;
    // A member instead of a local so that repeated lookups can reuse its buffer.
    std::string seen_key_;
    // Borrowed pointers; the loading function owns the objects and must keep them alive until
    // resolve() is done.
    std::vector<SceneObject*> roots;
    std::vector<DeferredObject> objects;
    std::vector<DeferredComponent> components;
};

}  // namespace

// Builds objects from their descriptions. A friend of SceneObject and Component.
class ObjectReader {
public:
    explicit ObjectReader(FileContext& ctx) : ctx_(ctx) {}

    // Reads the object description at `pointer` (a JSON pointer into the file).
    std::unique_ptr<SceneObject> read(Node j, const std::string& pointer) {
        const Step step(at_, pointer);
        return read(j);
    }

private:
    // The pointer of the description being read: one text for the whole walk, grown and cut
    // back level by level, so a deep file does not keep a pointer per level alive.
    struct Step {
        // The old length is noted before the suffix goes on, and the destructor cuts back to it,
        // also when an exception passes. With "/objects/2" (length 10), adding "/children/0" gives
        // length 21, and leaving restores 10.
        Step(std::string& at, std::string_view suffix) : at(at), keep(at.size()) { at += suffix; }
        ~Step() { at.resize(keep); }
        std::string& at;
        std::size_t keep;
    };
    // The same for one key of an object, escaped as a JSON pointer needs.
    struct KeyStep {
        KeyStep(std::string& at, std::string_view key) : at(at), keep(at.size()) {
            at += '/';
            append_escaped(at, key);
        }
        ~KeyStep() { at.resize(keep); }
        std::string& at;
        std::size_t keep;
    };

    std::unique_ptr<SceneObject> read(Node j) {
        if (!j.is_object()) ctx_.fail(at_, "expected an object description {...}, got " + j.kind_name());
        // Each level costs stack in this reader and in every walk of the tree later.
        if (depth_ == kMaxSceneDepth)
            ctx_.fail(at_, "objects are nested more than " + std::to_string(kMaxSceneDepth) + " levels deep");
        // Counted after the check, so a refused level leaves the counter alone. Depth starts at 0,
        // so 64 nested levels pass and the 65th fails. Leave takes the level off again on return
        // and on a throw.
        ++depth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        std::unique_ptr<SceneObject> o;
        if (const Node t = j.find("template")) {
            if (!t.is_string()) ctx_.fail(at_ + "/template", "expected a template name (text), got " + t.kind_name());
            std::shared_ptr<SceneObject> proto;
            try {
                proto = ctx_.engine.assets().get<SceneObject>("template", std::string(t.text()));
            } catch (const SceneError& e) {
                // An error without a file gets this description's position. One that names a file
                // already points at the fault inside a template, so it passes through unchanged.
                if (e.file.empty()) ctx_.fail(at_ + "/template", e.problem);
                throw;
            }
            // The prototype is shared by every use of the template, so overrides go to a clone.
            // The remaining keys of this description are then laid over the copy.
            o = Cloner::clone(*proto);
            fill(*o, j, true);
        } else {
            // "Object" remains the name when the description gives none.
            o = std::make_unique<SceneObject>("Object");
            fill(*o, j, false);
        }
        return o;
    }

    // Collects the members first and applies them afterwards, so their order in the file does not
    // matter. A missing key leaves what the object has: the defaults for a new one, the template's
    // value when `merging`.
    void fill(SceneObject& o, Node j, bool merging) {
        static constexpr std::string_view known[] = {"name",     "tag",        "layer",    "active",  "position",
                                                     "rotation", "scale",      "components", "children", "template"};
        Node name, tag, layer, active, position, rotation, scale, components, children;
        // Runs parallel to `known`, so a key added to one needs its slot at the same index in the
        // other. The null entry is "template", which is allowed here but was dealt with in read().
        Node* slots[] = {&name, &tag, &layer, &active, &position, &rotation, &scale, &components, &children, nullptr};
        j.each_member([&](std::string_view key, Node value) {
            for (std::size_t k = 0; k < std::size(known); ++k)
                if (key == known[k]) {
                    if (slots[k]) *slots[k] = value;
                    return;
                }
            ctx_.fail(at_ + "/" + escape_pointer(key), "unknown key '" + std::string(key) + "' in an object description");
        });
        if (name) o.name = text(name, at_ + "/name");
        // '/' separates the parts of a path, so find_child could never match a name containing
        // one.
        if (o.name.find('/') != std::string::npos) ctx_.fail(at_ + "/name", "object names cannot contain '/'");
        if (tag) o.tag = text(tag, at_ + "/tag");
        if (layer) {
            long long l = 0;
            // Checked here because set_layer would quietly clamp: 40 would become 31 instead of an
            // error in the file.
            if (!layer.integer_in(0, 31, l))
                ctx_.fail(at_ + "/layer", "expected a layer number from 0 to 31, got " + layer.to_json().dump());
            o.set_layer(static_cast<int>(l));
        }
        if (active) {
            if (!active.is_boolean()) ctx_.fail(at_ + "/active", "expected true or false, got " + active.kind_name());
            // Sets the flag directly: the object is not in a world yet, so there is nothing for
            // the engine to activate.
            o.active_self_ = active.boolean();
        }
        if (position) o.local_position = read_vec<3>(position.to_json(), ctx_, at_ + "/position");
        if (rotation) FieldTraits<glm::quat>::read(o.local_rotation, rotation.to_json(), ctx_, at_ + "/rotation");
        if (scale) o.local_scale = read_vec<3>(scale.to_json(), ctx_, at_ + "/scale");

        if (components) {
            if (!components.is_array())
                ctx_.fail(at_ + "/components", "expected a list of components, got " + components.kind_name());
            components.each_element([&](std::size_t i, Node c) {
                const Step step(at_, "/components/" + std::to_string(i));
                read_component(o, c, merging);
            });
        }
        if (children) {
            if (!children.is_array()) ctx_.fail(at_ + "/children", "expected a list of objects, got " + children.kind_name());
            children.each_element([&](std::size_t i, Node cj) {
                const Step step(at_, "/children/" + std::to_string(i));
                // In a template copy, a child description with the name of an existing direct
                // child edits that child. One with its own "template", or with no matching name,
                // is added as a new child.
                if (merging && cj.is_object() && !cj.find("template")) {
                    const Node n = cj.find("name");
                    // find_child takes a path, so the result is checked for being a direct child.
                    // "Arm/Hand" may find a grandchild, and an empty name finds `o` itself;
                    // neither may be merged into here.
                    if (n && n.is_string())
                        if (SceneObject* existing = o.find_child(std::string(n.text())))
                            if (existing->parent_ == &o) {
                                fill(*existing, cj, true);
                                return;
                            }
                }
                auto child = read(cj);
                // children_ owns the child, while parent_ is a plain pointer back.
                child->parent_ = &o;
                o.children_.push_back(std::move(child));
            });
        }
    }

    // Finds or creates the component, then hands each key to the reader of the field with that
    // name. Fields not mentioned keep their value, which for a template copy is the template's.
    void read_component(SceneObject& o, Node cj, bool merging) {
        if (!cj.is_object()) ctx_.fail(at_, "expected a component {\"type\": ...}, got " + cj.kind_name());
        const Node type_name = cj.find("type");
        if (!type_name || !type_name.is_string()) ctx_.fail(at_ + "/type", "a component needs \"type\": its class name");
        std::string cls(type_name.text());
        const TypeInfo* type = TypeRegistry::get().find(cls);
        if (!type) ctx_.fail(at_ + "/type", "unknown component class '" + cls + "'");
        Component* c = nullptr;
        if (merging) {
            // In a template copy, a component of a class the object already has overrides its fields.
            for (const auto& existing : o.components_)
                if (&existing->type() == type && !overridden_.count(existing.get())) {
                    c = existing.get();
                    overridden_.insert(c);
                    break;
                }
        }
        if (!c) {
            // Some registered classes have no factory, so knowing the name is not enough to create
            // one.
            if (!type->make) ctx_.fail(at_ + "/type", "component class '" + cls + "' cannot be created from scene data");
            auto made = type->make();
            // Class and owner are set before label_handles and the field readers see the
            // component. Unlike SceneObject::attach, this makes no engine calls.
            made->type_ = type;
            made->object_ = &o;
            type->label_handles(*made);
            c = made.get();
            o.components_.push_back(std::move(made));
        }
        cj.each_member([&](std::string_view key, Node value) {
            if (key == "type") return;
            // From here at_ names the key itself, so errors and queued references point at the
            // exact field.
            const KeyStep step(at_, key);
            if (key == "enabled") {
                if (!value.is_boolean()) ctx_.fail(at_, "expected true or false, got " + value.kind_name());
                c->enabled_ = value.boolean();
                return;
            }
            const FieldInfo* f = type->field(key);
            if (!f) ctx_.fail(at_, "unknown field '" + std::string(key) + "' of " + cls);
            f->read(*c, value.to_json(), ctx_, at_);
        });
    }

    std::string text(Node j, const std::string& where) {
        if (!j.is_string()) ctx_.fail(where, "expected a text, got " + j.kind_name());
        return std::string(j.text());
    }

    FileContext& ctx_;
    // Components already overridden during this read. Two entries of one class thus reach the
    // first and second component of that class in the template, instead of both changing the
    // first.
    std::set<const Component*> overridden_;
    std::string at_;
    int depth_ = 0;
};

// Registering a key again replaces the earlier section.
void SceneLoader::register_section(const std::string& key, Section section) { sections()[key] = std::move(section); }

SceneLoader::SceneLoader(Engine& engine) : engine_(engine) {}

SceneLoader::Result SceneLoader::load_scene_file(const std::string& relative) {
    return load_scene_text(engine_.assets().read_text(relative), relative);
}

SceneLoader::Result SceneLoader::load_scene_json(const json& doc, const std::string& file_label) {
    // Written out as text and parsed again, so a ready document goes through the same reader and
    // checks as a file.
    return load_scene_text(doc.dump(), file_label);
}

SceneLoader::Result SceneLoader::load_scene_text(const std::string& text, const std::string& file_label) {
    const JsonEvents events = JsonEvents::parse(text, file_label);
    const Node doc = events.root();
    FileContext ctx(engine_, file_label, false);
    if (!doc.is_object()) ctx.fail("", "a scene file holds an object {\"objects\": [...]}, got " + doc.kind_name());
    Result result;
    // Runs before anything is built, so a misspelled section fails early. "name" is accepted but
    // not used here.
    doc.each_member([&](std::string_view key, Node) {
        if (key != "objects" && key != "name" && !sections().count(std::string(key)))
            ctx.fail("/" + escape_pointer(key), "unknown scene section '" + std::string(key) + "'");
    });
    if (const Node objs = doc.find("objects")) {
        if (!objs.is_array()) ctx.fail("/objects", "expected a list of objects, got " + objs.kind_name());
        ObjectReader reader(ctx);
        objs.each_element([&](std::size_t i, Node o) {
            // The result owns the root and the context borrows it. The plain pointer stays valid
            // when the vector grows, since that moves the owning pointers and not the objects.
            result.roots.push_back(reader.read(o, "/objects/" + std::to_string(i)));
            ctx.roots.push_back(result.roots.back().get());
        });
    }
    for (auto& [key, section] : sections()) {
        const Node v = doc.find(key);
        // This value ends with the loop step and `ctx` with the function, so the function a
        // section returns must copy what it needs from them. An empty function means there is
        // nothing to apply.
        const json value = v ? v.to_json() : json();
        if (auto apply = section(v ? &value : nullptr, ctx, "/" + escape_pointer(key))) result.apply.push_back(std::move(apply));
    }
    // Comes after the sections because they receive the context too and may queue references of
    // their own. If it throws, `result` is destroyed along with every object read.
    ctx.resolve();
    return result;
}

std::unique_ptr<SceneObject> SceneLoader::load_template(const std::string& name) {
    auto& stack = template_stack();
    std::string file = "templates/" + name + ".json";
    // If a contains b and b contains a, the stack holds a and b when a is asked for again, and the
    // message reads "a -> b -> a".
    for (const auto& s : stack)
        if (s == name) {
            std::string chain;
            for (const auto& t : stack) chain += t + " -> ";
            throw SceneError(file, "/", "reference cycle in templates: " + chain + name);
        }
    stack.push_back(name);
    // Takes the name off on every way out, including a throw; a name left behind would make the
    // next load of this template look like a cycle.
    struct Pop {
        ~Pop() { template_stack().pop_back(); }
    } pop;
    const JsonEvents events = JsonEvents::parse(engine_.assets().read_text(file), file);
    FileContext ctx(engine_, file, true);
    ObjectReader reader(ctx);
    // The root description is the whole document, so its pointer is empty and its first child is
    // "/children/0".
    auto root = reader.read(events.root(), "");
    ctx.roots.push_back(root.get());
    ctx.resolve();
    return root;
}

namespace {
// The constant exists for its initializer, which registers the "template" kind at program start.
// Without it, neither "template" keys nor template references could be loaded through Assets.
[[maybe_unused]] const bool template_kind = [] {
    Assets::register_kind("template", [](Assets&, const std::string& name) -> std::shared_ptr<void> {
        SceneLoader loader(engine());
        // The shared pointer is made as SceneObject before it turns into void, so it still deletes
        // the object with the right type.
        return std::shared_ptr<SceneObject>(loader.load_template(name));
    });
    return true;
}();
}  // namespace

}  // namespace tf

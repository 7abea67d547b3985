/*
 * Keeps a scene's fog, sky material and ambient colour in one engine module, reads them from scene
 * data and lets scenario scripts query them. The section readers check the JSON first and return a
 * closure; the module changes only when that closure runs, so a section that fails to read leaves
 * the current looks as they were. The registration at the end of the file runs during static
 * initialisation and ties the module, the two sections and the scenario words to the engine.
 * Scenario queries about materials share one resolver, which turns a REF into a material.
 */
#include "platform/looks/SceneLooks.h"

#include "platform/app/Scenario.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneLoader.h"
#include "platform/looks/Colour.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Light.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEmitter.h"

namespace tf {

// Makes a new material on each call, so a caller may recolour the result, as read_sky does,
// without touching another scene's sky.
std::shared_ptr<Material> SceneLooks::default_sky() {
    auto m = std::make_shared<Material>();
    m->path = "default sky";
    m->unlit = true;
    m->set_colour_property("top", {0.23f, 0.44f, 0.80f, 1.0f});
    m->set_colour_property("horizon", {0.78f, 0.86f, 0.95f, 1.0f});
    m->set_colour_property("bottom", {0.42f, 0.40f, 0.38f, 1.0f});
    return m;
}

// The ambient here matches the starting value in read_sky, so a scene without an ambient key looks
// the same as a freshly reset module. Change both together.
void SceneLooks::reset() {
    fog = Fog{};
    sky = default_sky();
    ambient = {0.35f, 0.38f, 0.42f, 1.0f};
}

SceneLooks& scene_looks() { return scene_looks(engine()); }

// Throws when the module is absent, unlike the section closures, which then quietly do nothing.
SceneLooks& scene_looks(Engine& e) {
    auto* s = e.system<SceneLooks>();
    if (!s) throw std::logic_error("the scene looks module is not registered");
    return *s;
}

namespace {

// Relies on ctx.fail throwing: the optional is dereferenced straight after it.
glm::vec4 colour_at(const json& j, LoadContext& ctx, const std::string& ptr) {
    auto c = parse_colour(j);
    if (!c) ctx.fail(ptr, "expected a colour (\"#rrggbb\", [r,g,b,a] or a name), got " + json_kind(j));
    return *c;
}

float number_at(const json& j, LoadContext& ctx, const std::string& ptr, float lo) {
    if (!j.is_number()) ctx.fail(ptr, "expected a number, got " + json_kind(j));
    float v = j.get<float>();
    // Written as a negated comparison so that NaN is refused too; v < lo would let it through.
    if (!(v >= lo)) ctx.fail(ptr, "must be at least " + std::to_string(lo));
    return v;
}

// With v null the closure puts back a default Fog, replacing whatever was set before. A fog object
// switches fog on by being there, so {"density": 0.02} is enough; "enabled": false keeps the
// settings but leaves it off.
std::function<void()> read_fog(const json* v, LoadContext& ctx, const std::string& ptr) {
    Fog fog;
    if (v) {
        if (!v->is_object()) ctx.fail(ptr, "expected a fog object {\"colour\": ..., \"density\": ...}");
        fog.enabled = true;
        for (auto it = v->begin(); it != v->end(); ++it) {
            const std::string& k = it.key();
            const std::string p = ptr + "/" + k;
            if (k == "enabled") {
                if (!it->is_boolean()) ctx.fail(p, "expected true or false");
                fog.enabled = it->get<bool>();
            } else if (k == "colour" || k == "color") fog.colour = colour_at(*it, ctx, p);
            else if (k == "density") fog.density = number_at(*it, ctx, p, 0.0f);
            else if (k == "start") fog.start = number_at(*it, ctx, p, 0.0f);
            else if (k == "end") fog.end = number_at(*it, ctx, p, 0.0f);
            else if (k == "mode") {
                // A value that isn't text becomes an empty string, which matches no mode and so
                // ends in the same failure as a misspelt one.
                std::string m = it->is_string() ? it->get<std::string>() : "";
                if (m == "linear") fog.mode = Fog::Mode::linear;
                else if (m == "exp") fog.mode = Fog::Mode::exp;
                else if (m == "exp2") fog.mode = Fog::Mode::exp2;
                else ctx.fail(p, "expected \"linear\", \"exp\" or \"exp2\"");
            } else ctx.fail(p, "unknown fog key '" + k + "' (enabled, colour, density, start, end, mode)");
        }
        // Checked after the loop because keys can come in any order, and a key left out keeps its
        // default. Equal distances fail as well: start 10 with end 10 leaves no range to fade
        // over. The other modes skip this check.
        if (fog.mode == Fog::Mode::linear && fog.end <= fog.start) ctx.fail(ptr + "/end", "must be beyond start");
    }
    // Captures the fog by value and looks the engine up when run, so it holds no pointer that
    // could go stale in between.
    return [fog] {
        if (Engine* e = engine_if_running())
            if (auto* s = e->system<SceneLooks>()) s->fog = fog;
    };
}

std::function<void()> read_sky(const json* v, LoadContext& ctx, const std::string& ptr) {
    std::shared_ptr<Material> sky;
    glm::vec4 ambient{0.35f, 0.38f, 0.42f, 1.0f};
    if (!v) {
        sky = SceneLooks::default_sky();
    } else if (v->is_string()) {
        sky = std::static_pointer_cast<Material>(ctx.asset("material", *v, ptr));
    } else if (v->is_object()) {
        if (v->contains("material")) {
            sky = std::static_pointer_cast<Material>(ctx.asset("material", (*v)["material"], ptr + "/material"));
        } else {
            // An inline gradient belongs to this scene only: a fresh material every load.
            sky = SceneLooks::default_sky();
            // This path is what the "sky" scenario subject reports, so an inline sky reads as
            // "gradient" even when it gives only an ambient colour.
            sky->path = "gradient";
        }
        for (auto it = v->begin(); it != v->end(); ++it) {
            const std::string& k = it.key();
            const std::string p = ptr + "/" + k;
            if (k == "material") continue;
            if (k == "top" || k == "horizon" || k == "bottom") {
                // A material asset can be shared with renderers, so writing gradient colours into
                // it would recolour them too.
                if (v->contains("material")) ctx.fail(p, "give either a sky material or gradient colours, not both");
                sky->set_colour_property(k, colour_at(*it, ctx, p));
            } else if (k == "ambient") {
                ambient = colour_at(*it, ctx, p);
            } else {
                ctx.fail(p, "unknown sky key '" + k + "' (material, top, horizon, bottom, ambient)");
            }
        }
    } else {
        ctx.fail(ptr, "expected a sky material path or {\"top\": ..., \"horizon\": ..., \"bottom\": ...}, got " + json_kind(*v));
    }
    // The captured pointer keeps the material alive until the closure runs.
    return [sky, ambient] {
        if (Engine* e = engine_if_running())
            if (auto* s = e->system<SceneLooks>()) {
                s->sky = sky;
                s->ambient = ambient;
            }
    };
}

// The material a scenario REF names: a renderer (or any component with a "material" field), an
// object with such a component, or a material field's value (its asset path).
std::shared_ptr<Material> material_of(ScenarioContext& ctx, const std::string& ref) {
    Value v = ctx.resolve(ref);
    // Answers in two ways: a MeshRenderer's material is returned directly, while any other
    // component's field value is stored in v and nullptr returned, so that the checks at the end
    // treat it like a REF that named the field itself.
    auto from_component = [&](Component* c) -> std::shared_ptr<Material> {
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) return r->material;
        if (const FieldInfo* f = c->type().field("material")) v = f->get(*c);
        else throw ScenarioFailure(ref + " has no material");
        return nullptr;
    };
    if (v.is_component()) {
        if (auto m = from_component(v.component())) return m;
    } else if (v.is_object()) {
        SceneObject* o = v.object();
        // A renderer wins over other components; failing that, the first living component with a
        // "material" field is used.
        Component* holder = o->get_component<MeshRenderer>();
        if (!holder)
            for (const auto& c : o->components())
                if (!c->destroyed() && c->type().field("material")) {
                    holder = c.get();
                    break;
                }
        if (!holder) throw ScenarioFailure(ref + " has no component with a material");
        if (auto m = from_component(holder)) return m;
    }
    if (v.is_none()) return nullptr;
    if (!v.is_text()) throw ScenarioFailure(ref + " is not a material, a renderer or an object (it is " + v.kind_name() + ")");
    Engine& e = ctx.engine();
    // Tested before get so that a query reports a material that isn't loaded instead of asking the
    // asset store for it.
    if (!e.assets().loaded("material", v.text())) throw ScenarioFailure("no material '" + v.text() + "' is loaded");
    return e.assets().get<Material>("material", v.text());
}

}  // namespace

void SceneLooks::on_scene_loaded() {
    // Reserving here keeps the first Play from allocating. An unapplied "explosion" preset, for
    // example, needs 2 + 80 = 82 places, capped by max_particles. Emitters made later reserve on
    // activation if they have no room yet.
    for (ParticleEmitter* p : engine_.find_all<ParticleEmitter>(true)) p->reserve_particles();
}

namespace {

// Nothing reads this flag; its initialiser exists for the registrations it performs.
[[maybe_unused]] const bool scene_looks_registered = [] {
    register_engine_module("looks", [](Engine& e) {
        auto s = std::make_unique<SceneLooks>(e);
        // Gives the module a sky before any scene has loaded.
        s->reset();
        return s;
    });
    SceneLoader::register_section("fog", read_fog);
    SceneLoader::register_section("sky", read_sky);

    ScenarioRunner::register_subject("material", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScenarioFailure("usage: material REF");
        auto m = material_of(ctx, a[0]);
        return m ? Value(m->path) : Value();
    });
    ScenarioRunner::register_subject("texture", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 2) throw ScenarioFailure("usage: texture REF PROPERTY (e.g. texture Rock _BaseMap)");
        auto m = material_of(ctx, a[0]);
        // A missing material is a failure, whereas a property with no texture answers with an
        // empty Value.
        if (!m) throw ScenarioFailure(a[0] + " holds no material");
        auto t = m->texture(ScenarioContext::unquote(a[1]));
        return t ? Value(t->path) : Value();
    });
    // Sets a texture on a material as level code does (for scripts that test sharing and loads).
    ScenarioRunner::register_command("texture.set", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 3) throw ScenarioFailure("usage: texture.set REF PROPERTY \"textures/NAME\"");
        auto m = material_of(ctx, a[0]);
        if (!m) throw ScenarioFailure(a[0] + " holds no material");
        std::string path = ScenarioContext::unquote(a[2]);
        std::string why;
        if (ctx.engine().assets().resolve(path, &why).empty()) throw ScenarioFailure(why);
        try {
            // The texture is fetched before set_texture is entered, so a failed load leaves the
            // material unchanged. A successful one shows on every holder of that material.
            m->set_texture(ScenarioContext::unquote(a[1]), ctx.engine().assets().get<Texture>("texture", path));
        } catch (const SceneError& e) {
            throw ScenarioFailure(std::string("texture '") + path + "': " + e.what());
        }
    });
    ScenarioRunner::register_subject("fog", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        const Fog& f = scene_looks(ctx.engine()).fog;
        std::string what = a.empty() ? "colour" : a[0];
        if (what == "colour" || what == "color") return Value(f.colour);
        if (what == "density") return Value(f.density);
        if (what == "enabled") return Value(f.enabled);
        throw ScenarioFailure("usage: fog [colour|density|enabled]");
    });
    ScenarioRunner::register_subject("sky", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        const auto& sky = scene_looks(ctx.engine()).sky;
        if (a.empty()) return sky ? Value(sky->path) : Value();
        if (!sky) return Value();
        if (a.size() == 1) return Value(sky->colour_property(a[0]));  // "sky top" etc.
        throw ScenarioFailure("usage: sky [top|horizon|bottom]");
    });
    ScenarioRunner::register_subject("camera", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (!a.empty()) throw ScenarioFailure("usage: camera");
        Camera* c = Camera::active(ctx.engine());
        return c ? Value(c->object().path()) : Value();
    });
    ScenarioRunner::register_subject("sun", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (!a.empty()) throw ScenarioFailure("usage: sun");
        Light* l = Light::sun(ctx.engine());
        return l ? Value(l->object().path()) : Value();
    });
    ScenarioRunner::register_subject("particles", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScenarioFailure("usage: particles REF");
        Value v = ctx.resolve(a[0]);
        auto* p = dynamic_cast<ParticleEmitter*>(v.component());
        if (!p && v.is_object()) p = v.object()->get_component<ParticleEmitter>();
        if (!p) throw ScenarioFailure(a[0] + " is not a particle emitter or an object with one");
        // Calling particles() also makes the moves owed so far. They are made in the same order as
        // they would be later, so counting doesn't alter the simulation.
        return Value(static_cast<long long>(p->particles().size()));
    });
    return true;
}();

}  // namespace
}  // namespace tf

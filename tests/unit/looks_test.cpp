// Scene looks: procedural meshes, textures, materials, colour parsing, camera and sun choice,
// particles.
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "EngineFixture.h"

#include "platform/core/Engine.h"
#include "platform/core/HeightGrid.h"
#include "platform/core/SceneLoader.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Colour.h"
#include "platform/looks/Light.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEmitter.h"
#include "platform/looks/SceneLooks.h"
#include "platform/looks/Texture.h"
#include "platform/physics/HeightFieldCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace tf {
namespace {

class LooksTest : public EngineFixture {
protected:
    LooksTest() : EngineFixture("media") {}
};

// Every primitive is well formed and its triangles face the way its normals say, so the drawing
// backend's face culling keeps the outside.
TEST(Mesh, PrimitivesAreSoundAndFaceOutwards) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    };
    const Case cases[] = {
        {"box", Mesh::box({2, 1, 3})},
        {"plane", Mesh::plane({4, 4}, 3)},
        {"cylinder", Mesh::cylinder(0.5f, 2.0f, 12)},
        {"sphere", Mesh::sphere(1.0f, 12, 8)},
        {"ribbon", Mesh::ribbon({{0, 0, 0}, {0, 0, 10}, {5, 1, 20}, {5, 1, 20}}, 4.0f)},
        {"height_field", Mesh::height_field({0, 1, 0, 0, 2, 0}, 3, 2, {20, 10})},
        {"shadow", Mesh::shadow({2, 4}, 12)},
    };
    for (const auto& c : cases) {
        const Mesh& m = *c.mesh;
        EXPECT_EQ(m.check(), "") << c.name;
        ASSERT_GT(m.triangle_count(), 0u) << c.name;
        ASSERT_EQ(m.normals.size(), m.positions.size()) << c.name;
        ASSERT_EQ(m.uvs.size(), m.positions.size()) << c.name;
        int wrong = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], d = m.positions[m.indices[i + 2]];
            glm::vec3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-8f) continue;  // sphere poles
            glm::vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            if (glm::dot(face, n) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.name << ": triangles wound against their normals";
    }
    // Flat ground faces up.
    auto ground = Mesh::plane({4, 4}, 2);
    for (const auto& n : ground->normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
    auto box = Mesh::box({2, 1, 3});
    EXPECT_EQ(box->bounds_max(), glm::vec3(1, 0.5f, 1.5f));
}

TEST(Mesh, DescriptionsRefuseBadData) {
    struct Case {
        nlohmann::json d;
        const char* error_start;
    };
    const Case cases[] = {
        {{{"shape", "donut"}}, "/shape: unknown shape 'donut'"},
        {{{"shape", "ribbon"}, {"points", {{0, 0, 0}}}}, "/points:"},
        {{{"shape", "ribbon"}, {"points", {{0, 0, 0}, {1, 2}}}}, "/points/1: expected [x, y, z]"},
        {{{"shape", "height_field"}, {"columns", 3}, {"rows", 3}, {"heights", {0, 1}}}, "/heights: expected columns x rows"},
        {{{"shape", "sphere"}, {"segments", 100000}}, "/segments: must be between"},
        {{{"shape", "box"}, {"size", "big"}}, "/size: expected [x, y, z]"},
        {{{"shape", "parts"}, {"parts", nlohmann::json::array()}}, "/parts: expected a list of parts"},
        {{{"shape", "parts"}, {"parts", {{{"shape", "torus"}}}}}, "/parts/0/shape: unknown part shape 'torus'"},
        {{{"shape", "parts"}, {"parts", {{{"shape", "box"}}, {{"shape", "box"}, {"colour", "#zz0000"}}}}},
         "/parts/1/colour: expected a colour"},
        {{{"shape", "parts"}, {"parts", {{{"shape", "box"}, {"radius_bottom", 1}}}}}, "/parts/0/radius_bottom: unknown part key"},
        {{{"shape", "parts"}, {"parts", {{{"shape", "sphere"}, {"jitter", 2}}}}}, "/parts/0/jitter: must be between"},
    };
    for (const auto& c : cases) {
        try {
            Mesh::from_description(c.d);
            ADD_FAILURE() << c.d.dump() << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error_start, 0), 0u) << e.what();
        }
    }
    // A ribbon of one distinct point has no direction: an empty mesh, not a crash.
    EXPECT_TRUE(Mesh::ribbon({{1, 1, 1}, {1, 1, 1}}, 2.0f)->positions.empty());
}

// A model from parts: each part lands where it is placed, in its colour, with one normal per
// triangle (the facets) pointing out of the part even when a negative scale mirrors it; a
// jittered sphere stays closed (its seam and poles move together) and repeats exactly.
TEST(Mesh, PartsAreFlatShadedPlacedAndFaceOutwards) {
    const nlohmann::json parts = nlohmann::json::parse(R"([
        {"shape": "box", "size": [2, 1, 1], "position": [0, 5, 0], "rotation": [0, 90, 0], "colour": "#ff0000",
         "top": [0.5, 0.5]},
        {"shape": "cylinder", "radius": 1, "height": 2, "radius_top": 0, "position": [10, 0, 0], "segments": 6},
        {"shape": "sphere", "radius": 1, "position": [-10, 0, 0], "scale": [-1, 1, 1], "jitter": 0.3, "seed": 4,
         "colour": [0, 0, 1, 0.5]}
    ])");
    const std::shared_ptr<Mesh> m = Mesh::from_parts(parts);
    ASSERT_EQ(m->check(), "");
    ASSERT_EQ(m->colours.size(), m->positions.size());
    const glm::vec3 centres[] = {{0, 5, 0}, {10, 0, 0}, {-10, 0, 0}};
    int inward = 0, smooth = 0, red = 0, blue = 0;
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        const glm::vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]], c = m->positions[m->indices[i + 2]];
        const glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
        for (int k = 0; k < 3; ++k)
            if (glm::dot(m->normals[m->indices[i + k]], face) < 0.999f) ++smooth;
        const glm::vec3 mid = (a + b + c) / 3.0f;
        const glm::vec3* centre = &centres[0];
        for (const auto& cc : centres)
            if (glm::distance(mid, cc) < glm::distance(mid, *centre)) centre = &cc;
        if (glm::dot(face, mid - *centre) <= 0.0f) ++inward;
        const glm::vec4 col = m->colours[m->indices[i]];
        red += col == glm::vec4(1, 0, 0, 1);
        blue += col == glm::vec4(0, 0, 1, 0.5f);
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(smooth, 0);
    EXPECT_EQ(red, 12);  // the box's twelve triangles
    EXPECT_GT(blue, 0);
    // The box turned a quarter: its 2 m length now lies along Z; its top face is half as big.
    float top_x = 0.0f, bottom_z = 0.0f;
    for (std::size_t v = 0; v < m->positions.size(); ++v) {
        if (m->colours[v] != glm::vec4(1, 0, 0, 1)) continue;
        const glm::vec3 p = m->positions[v];
        if (p.y > 5.4f) top_x = std::max(top_x, std::abs(p.z));
        else bottom_z = std::max(bottom_z, std::abs(p.z));
    }
    EXPECT_NEAR(bottom_z, 1.0f, 1e-4f);
    EXPECT_NEAR(top_x, 0.5f, 1e-4f);
    // Closed: every edge of the jittered sphere is shared by two of its triangles.
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    auto key = [](glm::vec3 p) {
        return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
                               static_cast<int>(std::lround(p.z * 1e4f)));
    };
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        if (m->colours[m->indices[i]] != glm::vec4(0, 0, 1, 0.5f)) continue;
        for (int k = 0; k < 3; ++k) {
            auto p = key(m->positions[m->indices[i + k]]), q = key(m->positions[m->indices[i + (k + 1) % 3]]);
            ++edges[p < q ? std::make_pair(p, q) : std::make_pair(q, p)];
        }
    }
    int open = 0;
    for (const auto& [edge, count] : edges) open += count != 2;
    EXPECT_EQ(open, 0);
    EXPECT_EQ(Mesh::from_parts(parts)->positions, m->positions);
}

TEST(Texture, PatternsAreDeterministicAndUseTheirColours) {
    nlohmann::json d = {{"pattern", "checks"}, {"size", 8}, {"colours", {"#ff0000", "#0000ff"}}, {"scale", 2}};
    auto a = generate_texture(d, "a");
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(a->rgba.size(), 8u * 8u * 4u);
    EXPECT_EQ(a->pixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(a->pixel(4, 0), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(a->pixel(4, 4), glm::vec4(1, 0, 0, 1));

    nlohmann::json n = {{"pattern", "noise"}, {"size", 32}, {"colours", {"black", "white"}}, {"seed", 3}};
    auto n1 = generate_texture(n, "x"), n2 = generate_texture(n, "x");
    EXPECT_EQ(n1->rgba, n2->rgba);
    n["seed"] = 4;
    EXPECT_NE(generate_texture(n, "x")->rgba, n1->rgba);
    // Noise spreads between its colours rather than sitting at one.
    float lo = 1, hi = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) lo = std::min(lo, n1->pixel(x, y).r), hi = std::max(hi, n1->pixel(x, y).r);
    EXPECT_GT(hi - lo, 0.3f);

    // Names choose pattern and colours; unknown words still give a texture.
    auto named = generate_named_texture("stripes_red_white");
    EXPECT_LT(glm::distance(named->pixel(0, 0), *named_colour("red")), 0.01f);  // 8-bit pixels
    EXPECT_GT(generate_named_texture("zzz")->width, 0);
}

TEST(Texture, BadDescriptionsNameTheKey) {
    struct Case {
        nlohmann::json d;
        const char* error_start;
    };
    const Case cases[] = {
        {{{"pattern", "zigzag"}}, "/pattern: unknown pattern"},
        {{{"size", 100000}}, "/size: each side must be 1 to 2048"},
        {{{"size", -1}}, "/size:"},
        {{{"colours", {"#12"}}}, "/colours/0: expected a colour"},
        {{{"colours", nlohmann::json::array()}}, "/colours: expected a list"},
        {{{"scale", 0}}, "/scale:"},
        {{{"colour", "red"}}, "/colour: unknown key"},
    };
    for (const auto& c : cases) {
        try {
            generate_texture(c.d, "t");
            ADD_FAILURE() << c.d.dump() << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error_start, 0), 0u) << e.what();
        }
    }
}

TEST(Colour, ParsesHexListsAndNames) {
    EXPECT_EQ(parse_colour("#ff000080").value(), glm::vec4(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(parse_colour("#00ff00").value(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(parse_colour(nlohmann::json::array({0.5, 0.25, 0})).value(), glm::vec4(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(parse_colour("White").value(), glm::vec4(1));
    for (const char* bad : {"#ff00", "#gg0000", "", "mauve-ish"}) EXPECT_FALSE(parse_colour(bad)) << bad;
    EXPECT_FALSE(parse_colour(nlohmann::json::array({1, "x", 0})));
    EXPECT_FALSE(parse_colour(3));
}

TEST(Material, BaseMapAndMainTexAreTheMainSlot) {
    Material m;
    auto t1 = std::make_shared<Texture>(2, 2), t2 = std::make_shared<Texture>(4, 4);
    auto v0 = m.version;
    m.set_texture("_BaseMap", t1);
    EXPECT_EQ(m.main_texture(), t1);
    EXPECT_EQ(m.texture("_MainTex"), t1);
    m.set_main_texture(t2);
    EXPECT_EQ(m.texture("_BaseMap"), t2);
    m.set_texture("_DetailMap", t1);
    EXPECT_EQ(m.texture("_DetailMap"), t1);
    EXPECT_EQ(m.main_texture(), t2);
    EXPECT_EQ(m.textures().size(), 1u);
    m.set_texture("_DetailMap", nullptr);
    EXPECT_FALSE(m.has_texture("_DetailMap"));
    EXPECT_GT(m.version, v0 + 3);  // every change tells the backend to re-read
}

TEST_F(LooksTest, SharedMaterialsAreOneObjectForTheRun) {
    auto a = engine.assets().get<Material>("material", "materials/Rock");
    auto b = engine.assets().get<Material>("material", "materials/Rock");
    EXPECT_EQ(a, b);
    ASSERT_TRUE(a->main_texture());
    EXPECT_EQ(a->main_texture()->path, "textures/rock_a");
    EXPECT_EQ(a->main_texture()->width, 32);
    // No file: generated, tinted by a colour word in its name.
    auto g = engine.assets().get<Material>("material", "materials/red");
    EXPECT_EQ(g->colour, *named_colour("red"));

    engine.set_build({{"Looks", "scenes/looks.json"}, {"Plain", "scenes/plain.json"}});
    ASSERT_TRUE(engine.load_scene_now("Looks"));
    auto t = engine.assets().get<Texture>("texture", "textures/rock_b");
    engine.find_object("Ground")->get_component<MeshRenderer>()->material->set_texture("_BaseMap", t);
    ASSERT_TRUE(engine.load_scene_now("Plain"));
    auto* r = engine.find_object("Rock2")->get_component<MeshRenderer>();
    EXPECT_EQ(r->material, a);
    EXPECT_EQ(r->material->main_texture(), t);
    EXPECT_FALSE(scene_looks(engine).fog.enabled);
}

// A scene holds every level and plays one: the roads and grounds of the others are checked at the
// load but built when their level is first shown, in the call that shows it.
TEST_F(LooksTest, HiddenRoadsAndGroundsAreBuiltWhenFirstShown) {
    engine.set_build({{"Inactive", "scenes/inactive_level.json"}});
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Inactive", &error)) << error;
    auto renderer = [&](const char* path) { return engine.find_object(path)->get_component<MeshRenderer>(); };
    EXPECT_EQ(renderer("Shown")->mesh->vertex_count(), 4u);
    const MeshRenderer* road = renderer("Level/Road");
    const MeshRenderer* ground = renderer("Level/Ground");
    EXPECT_EQ(road->mesh->vertex_count(), 0u);
    EXPECT_EQ(ground->mesh->vertex_count(), 0u);
    EXPECT_EQ(ground->mesh->path, "height_field");

    engine.find_object("Level")->set_active(true);
    EXPECT_TRUE(road->drawn());
    EXPECT_TRUE(ground->drawn());
    EXPECT_EQ(road->mesh->vertex_count(), 6u);
    EXPECT_EQ(road->mesh->check(), "");
    EXPECT_EQ(ground->mesh->vertex_count(), 6u);
    EXPECT_FLOAT_EQ(ground->mesh->bounds_max().y, 2.0f);

    // What waits is only the building: a bad description on a hidden object still fails the load.
    const std::string bad = R"({"objects": [{"name": "L", "active": false, "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "ribbon", "points": [[0, 0, 0], [0, 0]]}}]}]})";
    try {
        SceneLoader(engine).load_scene_text(bad, "scenes/bad_road.json");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.pointer, "/objects/0/components/0/mesh/points/1") << e.what();
    }
}

// A level's drawn ground and its collider name one heights file: it is read once and both use it.
TEST_F(LooksTest, OneHeightsFileFeedsTheDrawnFieldAndItsCollider) {
    engine.set_build({{"Terrain", "scenes/terrain.json"}, {"BadHeights", "scenes/bad_heights.json"}});
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Terrain", &error)) << error;
    auto grid = engine.assets().get<const HeightGrid>("heights", "heights/hill");
    const auto* collider = engine.find_object("Hill/Ground")->get_component<HeightFieldCollider>();
    EXPECT_EQ(collider->heights.grid(), grid);
    const Mesh& drawn = *engine.find_object("Hill")->get_component<MeshRenderer>()->mesh;
    EXPECT_EQ(drawn.vertex_count(), 6u);
    EXPECT_FLOAT_EQ(drawn.bounds_max().y, 2.0f);
    // The collider's peak (row 1, column 1) lies where the drawn one does: at the middle of the far edge.
    engine.run_frame(1.0f / 60.0f);
    auto hit = physics().raycast({0, 10, 4.9f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.99f, 1e-2f);
    EXPECT_EQ(collider->columns, 3);

    // A bad file fails the scene that names it, with the scene's pointer and the file's own.
    EXPECT_FALSE(engine.load_scene_now("BadHeights", &error));
    EXPECT_NE(error.find("scenes/bad_heights.json at /objects/0/components/0/heights: asset 'heights/bad': "
                         "heights/bad.json at /heights/1: expected a row of 3 heights, got 2"),
              std::string::npos)
        << error;
}

TEST(HeightGrid, BadFilesSayWhereAndWhat) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {R"([1, 2])", "h.json at /: expected {\"columns\": C, \"rows\": R, \"heights\": [[...], ...]}"},
        {R"({"columns": 2, "rows": 2, "heights": [[0, 0], [0, 0]], "scale": 2})",
         "h.json at /scale: unknown key 'scale' (columns, rows, heights)"},
        {R"({"rows": 2, "heights": []})", "h.json at /columns: expected a whole number from 2 to 4096"},
        {R"({"columns": 2, "rows": 1.5, "heights": []})", "h.json at /rows: expected a whole number from 2 to 4096"},
        {R"({"columns": 2, "rows": 2, "heights": [[0, 0]]})", "h.json at /heights: expected 2 rows, got 1"},
        {R"({"columns": 2, "rows": 2, "heights": [[0, 0], 7]})", "h.json at /heights/1: expected a row of 2 heights, got an integer"},
        {R"({"columns": 2, "rows": 2, "heights": [[0, 0], [0, "high"]]})", "h.json at /heights/1/1: expected a number, got a text"},
    };
    for (const Case& c : cases) {
        try {
            HeightGrid::from_json(json::parse(c.file), "h.json");
            ADD_FAILURE() << "accepted " << c.file;
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.file;
        }
    }
    auto good = HeightGrid::from_json(json::parse(R"({"columns": 2, "rows": 2, "heights": [[0, 1], [2, 3]]})"), "h.json");
    EXPECT_EQ(good->heights, (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(LooksTest, ActiveCameraIsTheEnabledOneWithHighestDepth) {
    auto cam = [&](const char* name, float depth) {
        auto* c = engine.create_object(name)->add_component<Camera>();
        c->depth = depth;
        return c;
    };
    EXPECT_EQ(Camera::active(engine), nullptr);
    Camera* a = cam("A", 0);
    Camera* b = cam("B", 3);
    Camera* b2 = cam("B2", 3);
    EXPECT_EQ(Camera::active(engine), b);  // first among equals
    b->object().set_active(false);
    EXPECT_EQ(Camera::active(engine), b2);
    b2->set_enabled(false);
    EXPECT_EQ(Camera::active(engine), a);

    glm::mat4 p = a->projection_matrix(16.0f / 9.0f);
    glm::vec4 ahead = p * a->view_matrix() * glm::vec4(0, 0, 10, 1);
    EXPECT_GT(ahead.w, 0.0f);  // +Z is in front of an unturned camera
    EXPECT_NEAR(ahead.x / ahead.w, 0.0f, 1e-5f);

    auto* dim = engine.create_object("Dim")->add_component<Light>();
    dim->intensity = 0.3f;
    auto* bright = engine.create_object("Bright")->add_component<Light>();
    bright->intensity = 1.5f;
    engine.create_object("Lamp")->add_component<Light>()->kind = Light::Kind::point;
    EXPECT_EQ(Light::sun(engine), bright);
}

TEST_F(LooksTest, ParticlesRepeatWithTheSeedAndRespectTheCap) {
    auto run = [&](std::uint32_t seed) {
        engine.time.seed(seed);
        auto* p = engine.create_object("Fx")->add_component<ParticleEmitter>();
        p->preset = "fireworks";
        p->max_particles = 50;
        p->object().set_active(false);
        p->object().set_active(true);
        EXPECT_EQ(p->particles().size(), 50u);  // the burst of 120 stops at the cap
        for (int i = 0; i < 10; ++i) engine.run_frame(1.0f / 60);
        std::vector<glm::vec3> out;
        for (const auto& q : p->particles()) out.push_back(q.position);
        engine.destroy(&p->object());
        engine.run_frame(1.0f / 60);
        return out;
    };
    auto first = run(9);
    EXPECT_EQ(first, run(9));
    EXPECT_NE(first, run(10));

    // An unknown preset is refused and leaves the tuning alone.
    auto* p = engine.create_object("Odd")->add_component<ParticleEmitter>();
    p->apply_preset("glitter");
    EXPECT_EQ(p->rate, 20.0f);
}

// Moves are made when the particles are looked at: an emitter looked at every frame and one looked
// at only now and then (past a full list of owed moves, with the frame time changing on the way)
// hold the very same particles, and a falling particle stands where the frame-by-frame sum puts it.
TEST_F(LooksTest, ParticlesLookedAtSeldomStandWhereWatchedOnesDo) {
    auto run = [&](int look_every) {
        engine.time.seed(4);
        auto* p = engine.create_object("Fx")->add_component<ParticleEmitter>();
        p->rate = 30.0f;
        p->lifetime = 12.0f;
        p->lifetime_spread = 0.0f;
        p->gravity = 9.8f;
        p->speed = 5.0f;
        p->object().set_active(false);
        p->object().set_active(true);
        for (int i = 0; i < 700; ++i) {
            engine.run_frame(i % 3 == 0 ? 1.0f / 30 : 1.0f / 60);
            if (look_every > 0 && i % look_every == 0) p->particles();
        }
        std::vector<Particle> out = p->particles();
        engine.destroy(&p->object());
        engine.run_frame(1.0f / 60);
        return out;
    };
    const std::vector<Particle> watched = run(1), seldom = run(97), once = run(0);
    ASSERT_GT(watched.size(), 100u);
    ASSERT_EQ(watched.size(), seldom.size());
    ASSERT_EQ(watched.size(), once.size());
    for (std::size_t i = 0; i < watched.size(); ++i) {
        EXPECT_EQ(watched[i].position, seldom[i].position) << i;
        EXPECT_EQ(watched[i].position, once[i].position) << i;
        EXPECT_EQ(watched[i].velocity, once[i].velocity) << i;
    }
    // The oldest has fallen: it set off upwards at up to 5 m/s and lost 9.8 m/s each second of its age.
    const Particle& oldest = once.front();
    EXPECT_NEAR(oldest.velocity.y, 2.5f - 9.8f * oldest.age, 2.6f);
    EXPECT_LT(oldest.position.y, -100.0f);
}

// Sized as the scene loads, an effect holds all it shows without growing its list, so a pooled
// impact or a wreck's fire first played in the middle of a ride allocates nothing.
TEST_F(LooksTest, ParticleListsSizedAheadHoldEveryPreset) {
    for (const char* preset : {"explosion", "fire", "smoke", "rain", "snow", "confetti", "fireworks", "sparks",
                               "muzzle_flash", "dust"}) {
        SceneObject* o = engine.create_object(preset);
        o->set_active(false);
        auto* p = o->add_component<ParticleEmitter>();
        p->preset = preset;
        p->reserve_particles();
        const std::size_t room = p->particles().capacity();
        o->set_active(true);
        for (int i = 0; i < 240; ++i) {
            if (i == 120) {  // hidden and shown again, as a pooled effect
                o->set_active(false);
                o->set_active(true);
            }
            engine.run_frame(1.0f / 60);
        }
        EXPECT_EQ(p->particles().capacity(), room) << preset;
        EXPECT_LE(room, 500u) << preset;
        engine.destroy(o);
    }
}

}  // namespace
}  // namespace tf

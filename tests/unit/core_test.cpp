// Engine core units: transforms, handles, randomness, values and the scenario tokenizer.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/PreferenceStore.h"
#include "platform/app/Runner.h"
#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/testkit/Probe.h"
#include "TestUtil.h"

namespace tf {
namespace {

using test::near;

class CoreTest : public EngineFixture {
protected:
    CoreTest() : EngineFixture("core") {}
};

TEST(EulerAngles, RoundTripAndAxisOrder) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;  // where +Z ends up
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // yaw right turns forward to +X
        {{-90, 0, 0}, {0, 1, 0}},   // pitch up
        {{0, 0, 90}, {0, 0, 1}},    // roll keeps forward
        {{30, 45, 10}, glm::vec3(0)},
    };
    for (const auto& c : cases) {
        glm::quat q = euler_to_quat(c.euler);
        if (c.forward != glm::vec3(0)) {
            EXPECT_TRUE(near(q * glm::vec3(0, 0, 1), c.forward)) << c.euler.x << "," << c.euler.y;
        }
        glm::quat back = euler_to_quat(quat_to_euler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f);
    }
    glm::vec3 e = quat_to_euler(euler_to_quat({-10, 370, 0}));
    EXPECT_TRUE(near(e, {350, 10, 0}, 1e-2f)) << e.x << "," << e.y << "," << e.z;
}

TEST_F(CoreTest, ReparentingKeepsWorldPoseAndLookAtFaces) {
    SceneObject* a = engine.create_object("A");
    a->local_position = {10, 0, 0};
    a->set_euler_angles({0, 90, 0});
    a->local_scale = glm::vec3(2.0f);
    SceneObject* b = engine.create_object("B");
    b->set_position({10, 0, 5});
    b->set_parent(a);
    EXPECT_TRUE(near(b->position(), {10, 0, 5}));
    EXPECT_TRUE(near(b->lossy_scale(), {1, 1, 1}));
    EXPECT_TRUE(near(b->local_position, {-2.5f, 0, 0}));
    EXPECT_EQ(a->child_count(), 1u);
    b->set_parent(nullptr);
    EXPECT_TRUE(near(b->position(), {10, 0, 5}));
    // Moving under one's own child would make a cycle: refused.
    b->set_parent(a);
    a->set_parent(b);
    EXPECT_EQ(a->parent(), nullptr);

    SceneObject* c = engine.create_object("C");
    c->look_at({0, 0, -10});
    EXPECT_TRUE(near(c->forward(), {0, 0, -1}));
    c->look_at({5, 5, 0});
    EXPECT_TRUE(near(c->forward(), glm::normalize(glm::vec3(5, 5, 0))));
}

TEST_F(CoreTest, HandlesEmptyWhenTargetsAreDestroyed) {
    SceneObject* o = engine.create_object("Target");
    Probe* p = o->add_component<Probe>();
    Ref<SceneObject> obj = o;
    Ref<Probe> comp = p;
    Ref<Component> base = comp;
    Ref<Probe> down = ref_cast<Probe>(base);
    EXPECT_TRUE(obj && comp && base && down);
    EXPECT_EQ(down.get(), p);
    engine.destroy(o);
    EXPECT_TRUE(obj.exists());  // destruction waits for the end of the frame
    engine.run_frame(1.0f / 60);
    EXPECT_FALSE(obj.exists());
    EXPECT_FALSE(comp.exists());
    EXPECT_FALSE(base.exists());
    EXPECT_TRUE(comp == nullptr);
    Ref<Probe> labelled = Ref<Probe>::labelled("Test.field");
    labelled = comp;
    try {
        labelled->Ping();
        FAIL() << "no fault";
    } catch (const HandleFault& f) {
        EXPECT_NE(std::string(f.what()).find("'Test.field'"), std::string::npos);
    }
}

// Destroyed objects leave their lists in one sweep at the end of the frame: the survivors keep
// their order, and the destroyed ones are not found any more, roots and children alike.
TEST_F(CoreTest, DestroyingManySiblingsKeepsTheOthersInOrder) {
    SceneObject* parent = engine.create_object("Parent");
    std::vector<SceneObject*> roots, children;
    for (int i = 0; i < 6; ++i) {
        roots.push_back(engine.create_object("R" + std::to_string(i)));
        children.push_back(engine.create_object("C" + std::to_string(i), parent));
    }
    children[3]->add_component<Probe>()->target = roots[5];  // a destroyed child holding a destroyed root
    for (int i = 0; i < 6; i += 2) engine.destroy(roots[i]);
    for (int i : {5, 0, 3}) engine.destroy(children[i]);
    engine.destroy(roots[5]);
    engine.run_frame(1.0f / 60);

    std::vector<std::string> root_names, child_names;
    for (const auto& r : engine.roots()) root_names.push_back(r->name);
    for (const auto& c : parent->children()) child_names.push_back(c->name);
    EXPECT_EQ(root_names, (std::vector<std::string>{"Parent", "R1", "R3"}));
    EXPECT_EQ(child_names, (std::vector<std::string>{"C1", "C2", "C4"}));
    EXPECT_EQ(engine.find_object("R2"), nullptr);
    EXPECT_EQ(engine.find_object("Parent/C3"), nullptr);
    EXPECT_EQ(engine.find_object("Parent/C4"), parent->children().back().get());
}

// Components with only some of the per-frame hooks: the frame leaves out the empty ones, and the
// rest keep their calls in creation order, also across a switch off and on.
struct FrameHooks : Component {
    std::string* journal = nullptr;
    std::string name;
    void note(const char* what) { *journal += name + "." + what + " "; }
};
struct FrameOnly : FrameHooks {
    void on_frame() override { note("frame"); }
};
struct LateOnly : FrameHooks {
    void on_late_frame() override { note("late"); }
};
struct BothHooks : FrameHooks {
    void on_frame() override { note("frame"); }
    void on_late_frame() override { note("late"); }
};

TEST_F(CoreTest, FrameCallsSkipEmptyHooksAndKeepTheirOrder) {
    std::string journal;
    SceneObject* o = engine.create_object("Hooks");
    auto add = [&](FrameHooks* c, const char* name) {
        c->journal = &journal;
        c->name = name;
        return c;
    };
    add(o->add_component<FrameOnly>(), "a");
    add(o->add_component<FrameHooks>(), "b");  // neither hook
    add(o->add_component<LateOnly>(), "c");
    FrameHooks* d = add(o->add_component<BothHooks>(), "d");
    const std::string each = "a.frame d.frame c.late d.late ";
    for (int i = 0; i < 3; ++i) {
        journal.clear();
        engine.run_frame(1.0f / 60);
        EXPECT_EQ(journal, each) << "frame " << i;
    }
    d->set_enabled(false);
    add(o->add_component<BothHooks>(), "e");  // created between frames: called from the next one on
    journal.clear();
    engine.run_frame(1.0f / 60);
    EXPECT_EQ(journal, "a.frame e.frame c.late e.late ");
    d->set_enabled(true);
    journal.clear();
    engine.run_frame(1.0f / 60);
    EXPECT_EQ(journal, "a.frame d.frame e.frame c.late d.late e.late ");
}

// Inside a settled span each object's matrix is checked once; a move made after the span is seen.
// Sequences whose frames hold state of many sizes (inside the frame pool's classes and past
// them) and end at different frames, so that freed frames are handed out again while others still
// run: each must read back only what it wrote.
struct FrameKeeper : Component {
    int finished = 0, damaged = 0;
    template <std::size_t N>
    Sequence hold(int id, int frames) {
        std::array<unsigned char, N> mine;
        for (std::size_t i = 0; i < N; ++i) mine[i] = static_cast<unsigned char>(id * 31 + static_cast<int>(i));
        for (int f = 0; f < frames; ++f) {
            co_await next_frame();
            for (std::size_t i = 0; i < N; ++i)
                if (mine[i] != static_cast<unsigned char>(id * 31 + static_cast<int>(i))) {
                    ++damaged;
                    break;
                }
        }
        ++finished;
    }
};

TEST_F(CoreTest, SequenceFramesOfEverySizeKeepTheirOwnState) {
    auto* k = engine.create_object("Keeper")->add_component<FrameKeeper>();
    engine.run_frame(1.0f / 60);
    int started = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 8; ++i) {
            const int id = started++, frames = 1 + (id * 7) % 5;
            k->start_sequence(k->hold<8>(id, frames));
            k->start_sequence(k->hold<200>(id, frames + 1));
            k->start_sequence(k->hold<1000>(id, frames + 2));
            k->start_sequence(k->hold<5000>(id, frames));  // larger than any class: the heap's
        }
        engine.run_frame(1.0f / 60);  // some end in between, and the next round takes their frames
        engine.run_frame(1.0f / 60);
    }
    for (int f = 0; f < 10; ++f) engine.run_frame(1.0f / 60);
    EXPECT_EQ(k->finished, 4 * started);
    EXPECT_EQ(k->damaged, 0);
}

TEST_F(CoreTest, SettledTransformsSeeMovesMadeBeforeAndAfterTheSpan) {
    SceneObject* root = engine.create_object("Root");
    SceneObject* mid = engine.create_object("Mid", root);
    SceneObject* leaf = engine.create_object("Leaf", mid);
    leaf->local_position = {0, 0, 1};
    auto leaf_x = [&] { return leaf->world_matrix()[3].x; };
    EXPECT_FLOAT_EQ(leaf_x(), 0.0f);
    root->local_position.x = 2;
    {
        SceneObject::SettledTransforms settled;
        EXPECT_FLOAT_EQ(leaf_x(), 2.0f);
        EXPECT_FLOAT_EQ(mid->world_matrix()[3].x, 2.0f);
        SceneObject::SettledTransforms nested;
        EXPECT_FLOAT_EQ(leaf_x(), 2.0f);
    }
    mid->local_position.x = 3;
    {
        SceneObject::SettledTransforms settled;
        EXPECT_FLOAT_EQ(leaf_x(), 5.0f);
    }
    root->local_position.x = 0;
    EXPECT_FLOAT_EQ(leaf_x(), 3.0f);
    // The stamp stands while nothing moves, and a move anywhere above the leaf gives it a new one.
    const std::uint64_t still = leaf->world_stamp();
    EXPECT_EQ(leaf->world_stamp(), still);
    root->local_position.y = 1;
    EXPECT_NE(leaf->world_stamp(), still);
    EXPECT_FLOAT_EQ(leaf->world_matrix()[3].y, 1.0f);
}

// Lookups by type remember what they found; adding or removing a system, or another engine,
// must not be answered from that memory.
TEST_F(CoreTest, SystemLookupsFollowTheListOfSystems) {
    struct Marker : EngineSystem {};
    Marker marker;
    EXPECT_EQ(engine.system<Marker>(), nullptr);
    engine.add_system(&marker);
    EXPECT_EQ(engine.system<Marker>(), &marker);
    {
        Engine other(std::string(TRAILFIRE_TEST_FIXTURES "/physics"));
        EXPECT_EQ(other.system<Marker>(), nullptr);
        EXPECT_NE(other.system<PhysicsWorld>(), engine.system<PhysicsWorld>());
    }
    EXPECT_EQ(engine.system<Marker>(), &marker);
    engine.remove_system(&marker);
    EXPECT_EQ(engine.system<Marker>(), nullptr);
}

TEST_F(CoreTest, DestroyedComponentLeavesItsObject) {
    SceneObject* o = engine.create_object("Holder");
    Probe* a = o->add_component<Probe>();
    Probe* b = o->add_component<Probe>();
    a->label = "a";
    b->label = "b";
    engine.destroy(a);
    engine.run_frame(1.0f / 60);
    ASSERT_EQ(o->get_components<Probe>().size(), 1u);
    EXPECT_EQ(o->get_component<Probe>()->label, "b");
}

TEST(Randomness, SeededRangeIsDeterministicAndHalfOpen) {
    Time a, b;
    a.seed(7);
    b.seed(7);
    bool saw_min = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.random_range(2, 5);
        EXPECT_EQ(x, b.random_range(2, 5));
        EXPECT_GE(x, 2);
        EXPECT_LT(x, 5);
        saw_min = saw_min || x == 2;
    }
    EXPECT_TRUE(saw_min);
    EXPECT_EQ(a.random_range(3, 3), 3);
    EXPECT_EQ(a.random_range(4, 1), 4);
}

TEST(Values, EqualityAcrossKinds) {
    EXPECT_TRUE(values_equal(Value(3), Value(3.0)));
    EXPECT_TRUE(values_equal(Value(true), Value(1)));
    EXPECT_FALSE(values_equal(Value("3"), Value(3)));
    EXPECT_TRUE(values_equal(Value(Ref<SceneObject>()), Value()));
    EXPECT_TRUE(values_equal(Value(ValueList{Value(1), Value("a")}), Value(ValueList{Value(1.0), Value("a")})));
}

TEST(ScenarioTokens, QuotesCommentsAndReferences) {
    auto t = tokenize_scenario_line(R"(expect "Canvas/HUD Panel":Text.text == "a # b"  # comment)");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1], R"("Canvas/HUD Panel":Text.text)");
    EXPECT_EQ(t[3], R"("a # b")");
    EXPECT_THROW(tokenize_scenario_line(R"(expect "open)"), ScenarioFailure);
    EXPECT_EQ(ScenarioContext::unquote(R"("say \"hi\"")"), R"(say "hi")");
}

// A fault the game survives (caught and logged) must still fail the script that met it, unless the
// script expects it or is about faults.
TEST(ScenarioFaults, AnUnexpectedErrorLineFailsTheScript) {
    const std::filesystem::path dir = TRAILFIRE_TEST_FIXTURES "/core/scripts";
    std::ifstream in(dir / "fault.scn");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string faulty = ss.str();  // its last line (line 7) faults
    ASSERT_FALSE(faulty.empty());
    const std::string fault = faulty.substr(faulty.rfind('\n', faulty.size() - 2) + 1);
    const std::string expected = "expect log contains \"empty scene object handle\"\n";
    struct Case {
        const char* name;
        std::string script;
        bool passes;
        std::vector<std::string> message;  // parts of the failure message
    };
    const Case cases[] = {
        {"unexpected", faulty + "frames 1\n", false,
         {"fault.scn:7: call \"Parent\":Probe.", "1 error line", "Probe on 'Parent' (", "empty scene object handle",
          "during line 7 (call \"Parent\":Probe.", "), frame 3"}},
        {"expected", faulty + "frames 1\n" + expected, true, {}},
        {"until finds it", faulty + "until log contains \"empty scene object handle\" 1\n", true, {}},
        {"an expect does not cover a later fault", faulty + expected + "frames 1\n" + fault, false,
         {"fault.scn:10:", "during line 10", "1 error line"}},
        {"!contains covers nothing", faulty + "expect log !contains \"no such text\"\n", false, {"fault.scn:7:"}},
        {"a script about faults", "allow errors\n" + faulty, true, {}},
        {"allow errors is set-up", faulty + "allow errors\n", false, {"fault.scn:8: allow errors", "must come before 'start'"}},
        {"no fault", "assets \"..\"\nstart Lifecycle\nframes 2\n", true, {}},
    };
    ScenarioRunner runner{AppOptions{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        EXPECT_EQ(runner.run_text(c.script, "fault.scn", dir, message), c.passes) << message;
        for (const auto& part : c.message) EXPECT_NE(message.find(part), std::string::npos) << part << "\nin: " << message;
    }
}

// Diagnostics switched off hide lines from the log, not faults from the scripts.
TEST(ScenarioFaults, TheErrorWatchSeesErrorsWhileTheLogIsOff) {
    std::vector<std::string> seen;
    log::set_error_watch([&](std::string_view line) { seen.emplace_back(line); });
    log::set_enabled(false);
    log::warn("a warning");
    log::error("a fault {}", 1);
    log::set_enabled(true);
    log::set_error_watch(nullptr);
    log::error("after the watch");
    EXPECT_EQ(seen, std::vector<std::string>{"a fault 1"});
}

// The kept lines share one buffer: whichever limit is reached, the oldest go and the rest read
// back whole and in order, also after several rounds of dropping.
TEST(LogLines, KeepTheNewestInOrderPastEitherLimit) {
    struct Case {
        const char* name;
        std::vector<std::string> written;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"within both limits", {"ab", "", "cd"}, {"ab", "", "cd"}},
        {"past the line limit", {"1", "2", "3", "4", "5"}, {"3", "4", "5"}},
        {"past the text limit", {"aaaaa", "bbbbb", "ccccc", "dd"}, {"bbbbb", "ccccc", "dd"}},
        {"a line that needs most of the room", {"aa", "bb", "cc", "0123456789abc"}, {"cc", "0123456789abc"}},
        {"a line longer than the room keeps its start", {"aa", "0123456789abcdefXYZ"}, {"0123456789abcdef"}},
        {"rounds of dropping", {"a1", "b22", "c333", "d4444", "e55555", "f6", "g7"}, {"d4444", "e55555", "f6", "g7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::Lines lines(16, 4);
        for (const std::string& l : c.written) lines.add(l);
        std::vector<std::string> got;
        for (std::string_view l : lines) got.emplace_back(l);
        EXPECT_EQ(got, c.kept);
    }
}

TEST(ScenarioReferences, NthInstanceOfAClass) {
    struct Case {
        const char* line;
        bool passes;
        const char* message;
    };
    const Case cases[] = {
        {"expect Probe.label == \"P1\"", true, ""},
        {"expect Probe@1.label == \"P1\"", true, ""},
        {"expect Probe@2.label == \"P2\"", true, ""},
        {"expect Probe@3.label == \"C\"", true, ""},
        {"expect exists Probe@99 == false", true, ""},
        {"expect Probe@99.label == \"P1\"", false, "no living Probe@99"},
        {"expect Probe@0.label == \"P1\"", false, "'@' takes an instance number from 1"},
        {"expect Probe@.label == \"P1\"", false, "'@' takes an instance number from 1"},
    };
    ScenarioRunner runner{AppOptions{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string message;
        std::string script = "assets \"" TRAILFIRE_TEST_FIXTURES "/core\"\nstart Lifecycle\n" + std::string(c.line) + "\n";
        EXPECT_EQ(runner.run_text(script, "refs.scn", ".", message), c.passes) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// A terminated game still saves what it wrote: SIGTERM (and SIGINT) end the frame loop through
// the normal exit.
TEST(NormalExit, TerminationSignalSavesUnsavedValues) {
    auto dir = std::filesystem::temp_directory_path() / ("tf-sigterm-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AppOptions o;
        o.headless = true;
        o.assets_dir = TRAILFIRE_TEST_FIXTURES "/core";
        o.scene = "PrefWriter";
        o.data_dir = dir;
        o.frames = -1;  // until told to stop
        ::_exit(run_game(o));
    }
    // The writer runs in the first frame; give the child time to start and run it.
    for (int i = 0; i < 100 && !std::filesystem::exists(dir / "prefs.sqlite"); ++i) ::usleep(50 * 1000);
    ::usleep(500 * 1000);
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal instead of its normal exit";
    auto store = PreferenceStore::open(dir / "prefs.sqlite", [](const std::string&) {});
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get_int("written", -1), 42);
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tf

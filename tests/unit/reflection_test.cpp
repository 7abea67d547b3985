// The type registry: names written once, delayed calls by member, record fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneLoader.h"
#include "platform/testkit/Probe.h"

namespace tf {

// Exercises the type registry and the scene loader through small components. Bell registers two
// fields and one operation, and ChurchBell takes them over by inheritance; both schedule the
// operation by member pointer, which has to lead back to its registered name. The later tests load
// JSON scenes into the engine and look at the objects built from them, or at the SceneError
// thrown, whose pointer gives the place in the document and whose problem gives the reason.
class Bell : public Component {
public:
    int rings = 0;
    float pitch = 1.0f;
    void Ring() { ++rings; }
    void Muffle() {}  // deliberately not registered
    void ring_twice_later() {
        call_later(&Bell::Ring, 0.5f);
        call_later(&Bell::Ring, 1.0f);
    }
};

class ChurchBell : public Bell {
public:
    void toll() { call_later(&Bell::Ring, 0.25f); }  // the base's operation, from the derived class
};

TF_COMPONENT(Bell) {
    TF_FIELD(rings);
    // The registered name replaces the member's own: a lookup of "tone" succeeds and one of
    // "pitch" finds nothing.
    t.field("tone", &Bell::pitch);
    TF_OP(Ring);
}

// ChurchBell registers no operation itself, so the Ring scheduled by toll() is known for this type
// through the inherited registration.
TF_COMPONENT(ChurchBell) { t.inherits<Bell>(); }

namespace {

class ReflectionTest : public EngineFixture {
protected:
    ReflectionTest() : EngineFixture("core") {}
};

TEST_F(ReflectionTest, MembersRegisterUnderTheirOwnNameOrAnExplicitOne) {
    const TypeInfo& t = type_info_of<Bell>();
    EXPECT_NE(t.field("rings"), nullptr);
    EXPECT_NE(t.field("tone"), nullptr);
    EXPECT_EQ(t.field("pitch"), nullptr);
    ASSERT_NE(t.op("Ring"), nullptr);
}

TEST_F(ReflectionTest, DelayedCallByMemberGoesByTheRegisteredName) {
    Bell* bell = engine.create_object("Tower")->add_component<Bell>();
    ChurchBell* church = engine.create_object("Church")->add_component<ChurchBell>();
    // Two pending calls of the same operation must stay separate. If the second replaced the
    // first, rings would still be 0 after 0.6 seconds.
    bell->ring_twice_later();
    church->toll();
    EXPECT_TRUE(bell->is_call_pending("Ring"));
    EXPECT_TRUE(bell->is_call_pending(&Bell::Ring));
    // At 0.6 s the bell's 0.5 s call and the church's 0.25 s call have run, but the bell's 1.0 s
    // call has not. The next step brings the total to 1.1 s, which runs it and leaves nothing
    // pending.
    seconds(0.6f);
    EXPECT_EQ(bell->rings, 1);
    EXPECT_EQ(church->rings, 1);
    seconds(0.5f);
    EXPECT_EQ(bell->rings, 2);
    EXPECT_FALSE(bell->is_call_pending(&Bell::Ring));
}

TEST_F(ReflectionTest, DelayedCallOfAnUnregisteredMemberIsRefusedLoudly) {
    Bell* bell = engine.create_object("Tower")->add_component<Bell>();
    // Turning the echo off keeps the expected error out of the test output, yet the line is still
    // recorded for log::lines(). Clearing first means an older message cannot satisfy the search
    // below.
    log::set_echo_level(log::Level::off);
    log::clear();
    bell->call_later(&Bell::Muffle, 0.1f);
    log::set_echo_level(log::Level::warn);
    const auto& lines = log::lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](std::string_view l) {
        return l.find("not a registered operation") != std::string::npos && l.find("Tower") != std::string::npos;
    })) << "no error line";
    seconds(0.2f);
    EXPECT_EQ(bell->rings, 0);
}

// A table of records in a component, as scene files write it; `Row` is inside, `Outside` is not.
const char* kTable = R"({ "objects": [
  { "name": "Outside" },
  { "name": "Table",
    "components": [ { "type": "Probe",
      "entries": [ { "count": 6, "name": "first", "target": { "ref": "Table/Row" } },
                   { "count": 2, "target": { "ref": "Outside" } } ] } ],
    "children": [ { "name": "Row" } ] } ] })";

TEST_F(ReflectionTest, RecordListsLoadAndCopyWithTheirHandlesRemapped) {
    SceneLoader loader(engine);
    auto result = loader.load_scene_json(nlohmann::json::parse(kTable), "table.json");
    // Roots keep the order of the document: 0 is Outside and 1 is Table. The size is asserted
    // because the lines below index into the list.
    ASSERT_EQ(result.roots.size(), 2u);
    const SceneObject& table = *result.roots[1];
    const auto& entries = table.get_component<Probe>()->entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].count, 6);
    EXPECT_EQ(entries[0].name, "first");
    EXPECT_EQ(entries[0].target.get(), table.find_child("Row"));
    EXPECT_EQ(entries[1].name, "");  // a key left out keeps the record's default

    // The source is the loaded object, not its JSON, so plain values such as the count of 6 must
    // be carried over while each handle is judged by whether its target lies under the copied
    // object.
    SceneObject* copy = engine.instantiate(table);
    const auto& copied = copy->get_component<Probe>()->entries;
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].count, 6);
    EXPECT_EQ(copied[0].target.get(), copy->find_child("Row"));      // inside the copy: the copy's own
    EXPECT_EQ(copied[1].target.get(), result.roots[0].get());        // outside: unchanged
}

TEST_F(ReflectionTest, BadRecordsNameThePlaceAndTheProblem) {
    // The entries text is spliced into a whole scene. The pointer is only the part below the
    // component, since the loop puts "/objects/0/components/0" in front of it.
    struct Case {
        const char* entries;
        const char* pointer;
        const char* problem;
    };
    const Case cases[] = {
        {R"([{"count": 1, "colour": 3}])", "/entries/0/colour", "unknown field of ProbeEntry (expected count, name, target)"},
        {R"([{"count": "many"}])", "/entries/0/count", "expected an integer, got a text"},
        {R"([{"count": 1}, 5])", "/entries/1", "expected a ProbeEntry {count, name, target}"},
        {R"({"count": 1})", "/entries", "expected a list"},
    };
    for (const Case& c : cases) {
        std::string doc = std::string(R"({"objects": [{"name": "T", "components": [{"type": "Probe", "entries": )") +
                          c.entries + "}]}]}";
        try {
            SceneLoader(engine).load_scene_json(nlohmann::json::parse(doc), "bad.json");
            // Reached only if the load did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "loaded: " << c.entries;
        } catch (const SceneError& e) {
            EXPECT_EQ(e.pointer, std::string("/objects/0/components/0") + c.pointer) << e.what();
            // The pointer must match exactly, while the problem only has to contain the expected
            // words.
            EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
        }
    }
}

// The reader takes the file's own key order; where a key is repeated the last one counts, as it
// did when files were read into the JSON library's tree. A repeated list of handles once read into
// the same slots twice, and the first reading's handles pointed into freed memory.
TEST_F(ReflectionTest, RepeatedKeysKeepTheLastValue) {
    // This goes in as text because a parsed JSON tree would already have dropped the repeats. The
    // first layer, 40, is outside the range 0 to 31, yet the load succeeds because 3 follows it.
    // The first entries list also comes before "type", so it is met before the component's type is
    // known.
    const char* text = R"({"objects": [
      {"name": "Row"},
      {"name": "First", "name": "Table", "layer": 40, "layer": 3,
       "components": [{"entries": [{"count": 1, "target": {"ref": "Row"}}], "type": "Probe",
                       "entries": [{"count": 2, "target": {"ref": "Table"}}, {"count": 3, "target": {"ref": "Row"}}]}]}]})";
    auto result = SceneLoader(engine).load_scene_text(text, "repeat.json");
    ASSERT_EQ(result.roots.size(), 2u);
    const SceneObject& table = *result.roots[1];
    EXPECT_EQ(table.name, "Table");
    EXPECT_EQ(table.layer(), 3);
    const auto& entries = table.get_component<Probe>()->entries;
    ASSERT_EQ(entries.size(), 2u);
    // Only the second list survives: two records with counts 2 and 3, not three records. Its first
    // handle names "Table", which is found under the object's last name rather than "First".
    EXPECT_EQ(entries[0].count, 2);
    EXPECT_EQ(entries[0].target.get(), &table);
    EXPECT_EQ(entries[1].target.get(), result.roots[0].get());
}

TEST_F(ReflectionTest, BadObjectDescriptionsNameThePlaceAndTheProblem) {
    struct Case {
        const char* object;
        const char* pointer;
        const char* problem;
    };
    // 4294967299 is 2^32 + 3, so cutting it to 32 bits before the range check would turn it into
    // the valid layer 3. The value 2.0 is refused although it is whole, because it is written as a
    // floating-point number.
    const Case cases[] = {
        {R"({"layer": 4294967299})", "/objects/0/layer", "expected a layer number from 0 to 31, got 4294967299"},
        {R"({"layer": -1})", "/objects/0/layer", "expected a layer number from 0 to 31, got -1"},
        {R"({"layer": 2.0})", "/objects/0/layer", "expected a layer number from 0 to 31"},
        {R"({"name": "A", "colour": 1})", "/objects/0/colour", "unknown key 'colour' in an object description"},
        {R"({"children": [{"name": "B", "active": 1}]})", "/objects/0/children/0/active", "expected true or false, got an integer"},
        {R"({"components": [{"count": 1}]})", "/objects/0/components/0/type", "a component needs \"type\""},
        {R"({"components": [{"type": "Probe", "enabled": "yes"}]})", "/objects/0/components/0/enabled", "expected true or false, got a text"},
        {R"({"template": 7})", "/objects/0/template", "expected a template name (text), got an integer"},
    };
    for (const Case& c : cases) {
        try {
            // Each case gets its own loader, so nothing a failed load leaves in the loader can
            // affect the next case.
            SceneLoader(engine).load_scene_text(std::string(R"({"objects": [)") + c.object + "]}", "bad.json");
            ADD_FAILURE() << "loaded: " << c.object;
        } catch (const SceneError& e) {
            EXPECT_EQ(e.pointer, c.pointer) << e.what();
            EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tf

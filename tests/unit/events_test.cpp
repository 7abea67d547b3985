// Events owned by their subscribers, and command tables.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/CommandTable.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Static.h"
#include "platform/testkit/Probe.h"

namespace tf {
namespace {

// Checks events whose subscriptions are tied to a component's life, then a table that maps exact
// command texts to actions. The event tests create probes in a fixture engine, subscribe them,
// raise, and compare what was heard before and after a frame, because destruction takes effect
// only when a frame ends. The event declared here is shared by the whole file and registered as a
// static field, so the test using it empties it through the statics reset. The command table test
// needs no engine and records what ran in a plain struct.
TF_STATIC(events_test, Event<>, signal);

class EventTest : public EngineFixture {
protected:
    EventTest() : EngineFixture("core") {}
    Probe* probe(const char* name) {
        Probe* p = engine.create_object(name)->add_component<Probe>();
        p->label = name;
        return p;
    }
    void frame() { engine.run_frame(1.0f / 60); }
};

TEST_F(EventTest, SubscriptionsEndWhenTheirComponentIsDestroyed) {
    Event<> e;
    Probe* a = probe("a");
    Probe* b = probe("b");
    e.subscribe(*a, &Probe::Ping);
    e.subscribe(*b, &Probe::Ping);
    int flag_changes = 0;
    Event<bool> focus;
    // A true adds 10 and a false adds 1, so a total of 0 at the end proves that neither value was
    // delivered.
    focus.subscribe(*b, [&](bool on) { flag_changes += on ? 10 : 1; });
    EXPECT_EQ(e.size(), 2u);

    engine.destroy(&b->object());
    e.raise();  // destruction waits for the end of the frame: b still exists and hears this one
    EXPECT_EQ(b->pings, 1);
    frame();
    EXPECT_EQ(e.size(), 1u);
    EXPECT_TRUE(focus.empty());
    e.raise();
    focus.raise(true);
    // One ping came from the raise before b was gone and one from the raise after it.
    EXPECT_EQ(a->pings, 2);
    EXPECT_EQ(flag_changes, 0);
}

TEST_F(EventTest, UnsubscribeRemovesTheLastEqualSubscription) {
    Event<> e;
    Probe* a = probe("a");
    Probe* b = probe("b");
    e.subscribe(*a, &Probe::Ping);
    e.subscribe(*b, &Probe::Ping);
    e.subscribe(*a, &Probe::Ping);
    EXPECT_FALSE(e.unsubscribe(*a, &Probe::Toggle));  // another operation of the same object
    // Takes away one of a's two entries, so the next raise gives a one ping rather than two or
    // none.
    EXPECT_TRUE(e.unsubscribe(*a, &Probe::Ping));
    e.raise();
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(b->pings, 1);
    EXPECT_TRUE(e.unsubscribe(*a, &Probe::Ping));
    EXPECT_FALSE(e.unsubscribe(*a, &Probe::Ping));  // none left: nothing changes
    e.raise();
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(b->pings, 2);
}

TEST_F(EventTest, ARaiseCallsTheListAsItWasWhenItBegan) {
    // The search of the log below must find only lines written by this test.
    log::clear();
    Event<> e;
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* late = probe("late");
    std::vector<std::string> heard;
    // The first handler reshapes the list: b goes, late comes, a (its own owner) is destroyed.
    e.subscribe(*a, [&] {
        heard.push_back("first");
        e.unsubscribe(*b, &Probe::Ping);
        e.subscribe(*late, &Probe::Ping);
        engine.destroy(&a->object());
    });
    // Has to come after the handler above: b is then unsubscribed before its turn, and its ping
    // shows that the running raise ignores the change.
    e.subscribe(*b, &Probe::Ping);
    // Sits between other listeners so that the last one being heard proves a throw does not end
    // the raise.
    e.add([&] { throw std::runtime_error("a faulty listener"); });
    e.add([&] { heard.push_back("after the fault"); });
    e.raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "after the fault"}));
    EXPECT_EQ(b->pings, 1);     // removed during the raise: still called by it
    EXPECT_EQ(late->pings, 0);  // added during the raise: first called by the next
    bool reported = false;
    for (const auto& line : log::lines()) reported = reported || line.find("a faulty listener") != std::string::npos;
    EXPECT_TRUE(reported);

    frame();  // a is gone with its subscription
    heard.clear();
    e.raise();
    EXPECT_EQ(heard, std::vector<std::string>{"after the fault"});
    EXPECT_EQ(b->pings, 1);
    EXPECT_EQ(late->pings, 1);
}

TEST_F(EventTest, AHandlerMayFreeTheEventItListensTo) {
    // An ad's close handler destroys the ad that owns the event.
    auto owned = std::make_unique<Event<int>>();
    Probe* p = probe("p");
    int seen = 0;
    owned->subscribe(*p, [&](int v) {
        seen += v;
        owned.reset();
    });
    // Runs after the first handler has freed the event, so the raise may not depend on the event
    // still existing: 2 + 10 * 2 = 22.
    owned->add([&](int v) { seen += 10 * v; });
    owned->raise(2);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(seen, 22);
}

TEST_F(EventTest, AStaticEventStartsEmptyAfterTheStaticsReset) {
    Probe* p = probe("p");
    signal.subscribe(*p, &Probe::Ping);
    signal.add([] {});
    // Read as a static field, the event gives its number of listeners, here one owned by a
    // component and one free. Without this check, being empty after the reset would prove little.
    ASSERT_EQ(find_static_field("events_test.signal")->static_get().number(), 2.0);
    reset_statics();
    EXPECT_TRUE(signal.empty());
    signal.raise();
    EXPECT_EQ(p->pings, 0);
}

struct Dispatcher {
    std::vector<std::string> ran;
    void pause() { ran.push_back("pause"); }
    void resume() { ran.push_back("resume"); }
};

TEST(CommandTables, OnlyTheExactTextRunsItsMember) {
    const CommandTable<Dispatcher> table{
        {"pause", &Dispatcher::pause},
        {"resume", &Dispatcher::resume},
        {"home", [](Dispatcher& d) { d.ran.push_back("home"); }},
    };
    Dispatcher d;
    // Near misses in case, spacing and length: there is no trimming, case folding or prefix
    // matching.
    for (const char* other : {"Pause", "pause ", " pause", "paus", "pauses", "", "RESUME", "unknown"})
        EXPECT_FALSE(table.run(d, other)) << '"' << other << '"';
    EXPECT_TRUE(d.ran.empty());
    EXPECT_TRUE(table.run(d, "resume"));
    EXPECT_TRUE(table.run(d, "pause"));
    EXPECT_TRUE(table.run(d, "home"));
    EXPECT_EQ(d.ran, (std::vector<std::string>{"resume", "pause", "home"}));
    // A repeated text is refused when the table is built. The extra parentheses keep the commas in
    // the braces from splitting the macro's arguments.
    EXPECT_THROW((CommandTable<Dispatcher>{{"pause", &Dispatcher::pause}, {"pause", &Dispatcher::resume}}),
                 std::logic_error);
}

}  // namespace
}  // namespace tf

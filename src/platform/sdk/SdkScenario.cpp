// Scenario commands and subjects for the SDK stand-ins (docs/engine-sdk.md).
#include <string>
#include <vector>

#include "platform/app/Scenario.h"
#include "platform/sdk/AdvertisingSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/DailyRewardCalendar.h"
#include "platform/sdk/LocalNotifications.h"

namespace tf {
namespace {

using Args = std::vector<std::string>;

// Every scenario error ends here as a ScenarioFailure. Because it never returns, functions that
// return a value can finish with a call to it.
[[noreturn]] void fail(const std::string& msg) { throw ScenarioFailure(msg); }

// Both bounds are inclusive and count the words after the subject or command name: `ads count
// "NAME"` has two, `count` and the name.
void want(const Args& a, std::size_t lo, std::size_t hi, const char* usage) {
    if (a.size() < lo || a.size() > hi) fail(std::string("usage: ") + usage);
}

// Only the exact lower-case words pass; "True" or "1" fails the scenario.
bool parse_bool(const std::string& t, const char* usage) {
    if (t == "true") return true;
    if (t == "false") return false;
    fail(std::string("expected true or false, got '") + t + "'; usage: " + usage);
}

// std::stod throws when the text is no number or is out of range. The catch is empty on purpose:
// control falls through to fail(), which sits outside the try so that its own exception cannot be
// swallowed there.
double parse_number(const std::string& t, const char* usage) {
    try {
        std::size_t used = 0;
        double d = std::stod(t, &used);
        // std::stod stops at the first character it cannot use, so the whole text must have been
        // consumed. "1.5s" yields 1.5 with 3 of 4 characters used and is rejected.
        if (used == t.size()) return d;
    } catch (const std::exception&) {
    }
    fail(std::string("expected a number, got '") + t + "'; usage: " + usage);
}

Value list_of(const std::vector<std::string>& names) {
    ValueList l;
    for (const auto& n : names) l.push_back(Value(n));
    return Value(std::move(l));
}

// Fields are compared as written, without unquoting. The failure message repeats the list of
// names, so extend both together.
Value ad_call_field(const AdCall& c, const std::string& field) {
    if (field == "unit") return Value(c.unit);
    if (field == "kind") return Value(c.kind);
    if (field == "position") return Value(c.position);
    if (field == "size") return Value(c.size);
    if (field == "extra") return Value(c.extra);
    if (field == "ok") return Value(c.ok);
    if (field == "time") return Value(c.time);
    fail("unknown call field '" + field + "' (unit, kind, position, size, extra, ok, time)");
}

// Without words it gives the names of all recorded calls; otherwise the first word picks a query
// and the rest are its arguments. The other subjects below follow the same pattern, except that
// `calendar` has no list form.
Value ads_subject(ScenarioContext&, const Args& a) {
    AdvertisingSdk& sdk = ads();
    if (a.empty()) {
        std::vector<std::string> names;
        for (const auto& c : sdk.calls()) names.push_back(c.name);
        return list_of(names);
    }
    const std::string& what = a[0];
    if (what == "count") {
        want(a, 2, 3, "ads count \"NAME\" [\"UNIT\"|KIND]");
        // An omitted filter is passed on as an empty string.
        std::string filter = a.size() == 3 ? ScenarioContext::unquote(a[2]) : std::string();
        return Value(static_cast<long long>(sdk.count(ScenarioContext::unquote(a[1]), filter)));
    }
    if (what == "last") {
        want(a, 3, 3, "ads last \"NAME\" FIELD");
        std::string name = ScenarioContext::unquote(a[1]);
        const AdCall* c = sdk.last(name);
        // Fails instead of returning an empty value, so a misspelt call name shows up as an error
        // and not as an odd comparison.
        if (!c) fail("no call '" + name + "' was recorded");
        return ad_call_field(*c, a[2]);
    }
    if (what == "initialised") return Value(sdk.initialised());
    if (what == "showing") {
        want(a, 1, 1, "ads showing");
        Ad* s = sdk.showing();
        if (!s) return Value("none");
        // Whatever is showing and is not a RewardedAd is reported as "interstitial".
        return Value(dynamic_cast<RewardedAd*>(s) ? "rewarded" : "interstitial");
    }
    if (what == "banners") {
        // The banners on screen, as "UNIT@POSITION".
        std::vector<std::string> out;
        // Banners that exist but are not on screen are left out. A banner of unit "u" at position
        // 1 is listed as "u@1".
        for (const auto& b : sdk.banners())
            if (b->on_screen()) out.push_back(b->unit() + "@" + std::to_string(b->position()));
        return list_of(out);
    }
    fail("unknown ads subject '" + what + "' (count, last, initialised, showing, banners)");
}

// Queries the received events; `count` and `param` take quoted names, which are unquoted before
// they are compared.
Value analytics_subject(ScenarioContext&, const Args& a) {
    AnalyticsSdk& sdk = analytics();
    if (a.empty()) {
        std::vector<std::string> names;
        for (const auto& e : sdk.events()) names.push_back(e.name);
        return list_of(names);
    }
    const std::string& what = a[0];
    if (what == "count") {
        want(a, 2, 2, "analytics count \"NAME\"");
        return Value(static_cast<long long>(sdk.count(ScenarioContext::unquote(a[1]))));
    }
    if (what == "collection") return Value(sdk.collection_enabled());
    if (what == "resets") return Value(sdk.resets());
    if (what == "param") {
        want(a, 3, 3, "analytics param \"EVENT\" \"PARAMETER\"");
        std::string ev = ScenarioContext::unquote(a[1]), name = ScenarioContext::unquote(a[2]);
        const auto& events = sdk.events();
        // Searches from the newest event back and examines only the first one with this name. If
        // the newest lacks the parameter, the scenario fails even when an older event of the same
        // name had it.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->name != ev) continue;
            // The value is a variant; std::visit wraps whichever alternative it holds in a Value.
            for (const auto& p : it->params)
                if (p.name == name) return std::visit([](const auto& v) { return Value(v); }, p.value);
            fail("the last event '" + ev + "' has no parameter '" + name + "'");
        }
        fail("no event '" + ev + "' was received");
    }
    fail("unknown analytics subject '" + what + "' (count, collection, resets, param)");
}

Value notifications_subject(ScenarioContext&, const Args& a) {
    const auto& all = notifications().scheduled();
    if (a.empty()) {
        std::vector<std::string> titles;
        for (const auto& n : all) titles.push_back(n.title);
        return list_of(titles);
    }
    if (a[0] == "count") {
        want(a, 1, 2, "notifications count [\"TITLE\"]");
        if (a.size() == 1) return Value(static_cast<long long>(all.size()));
        std::string title = ScenarioContext::unquote(a[1]);
        long long n = 0;
        // The comparison adds 1 for an exact title match and 0 otherwise.
        for (const auto& x : all) n += x.title == title;
        return Value(n);
    }
    if (a[0] == "last") {
        want(a, 2, 2, "notifications last FIELD");
        // back() needs at least one element, so the empty case has to be caught first.
        if (all.empty()) fail("no notification was scheduled");
        const LocalNotification& n = all.back();
        const std::string& f = a[1];
        if (f == "title") return Value(n.title);
        if (f == "text") return Value(n.text);
        if (f == "channel") return Value(n.channel);
        if (f == "fire_time") return Value(to_iso8601(n.fire_time));
        // Measured from the moment the notification was scheduled, not from the present time, so
        // the answer stays the same as the clock moves on. A gap of 7200 seconds gives 120.
        if (f == "delay_minutes") return Value((n.fire_time.seconds - n.scheduled_at.seconds) / 60);
        fail("unknown notification field '" + f + "' (title, text, channel, fire_time, delay_minutes)");
    }
    fail("unknown notifications subject '" + a[0] + "' (count, last)");
}

// Takes exactly one word, and reads the reward calendar and its screen without changing either.
Value calendar_subject(ScenarioContext&, const Args& a) {
    want(a, 1, 1, "calendar claimable|day|open|panel|picture|text");
    DailyRewardCalendar& c = daily_rewards();
    const std::string& w = a[0];
    if (w == "claimable") return Value(c.can_claim());
    if (w == "day") return Value(c.next_day());
    if (w == "open") return Value(c.screen().is_open());
    if (w == "panel") return Value(c.screen().reward_panel_visible());
    if (w == "picture") return Value(c.screen().reward_picture());
    if (w == "text") return Value(c.screen().reward_text());
    fail("unknown calendar subject '" + w + "' (claimable, day, open, panel, picture, text)");
}

// The constant exists so that its initialiser runs during static initialisation and registers
// everything below; the handlers are reached only through these registrations.
const bool sdk_scenario_registered = [] {
    ScenarioRunner::register_command("ads.fill", [](ScenarioContext&, const Args& a) {
        const char* usage = "ads.fill interstitial|cp|rewarded|banner true|false";
        want(a, 2, 2, usage);
        auto kind = parse_ad_fill(a[0]);
        // Must come before `*kind` is read, since an unknown word leaves nothing to dereference.
        if (!kind) fail("unknown ad kind '" + a[0] + "'; usage: " + usage);
        ads().settings().set_fill(*kind, parse_bool(a[1], usage));
    });
    ScenarioRunner::register_command("ads.latency", [](ScenarioContext&, const Args& a) {
        want(a, 1, 1, "ads.latency SECONDS");
        // A negative latency is raised to zero: -2 is stored as 0. Text that is not a number fails
        // the scenario instead.
        ads().settings().load_latency = std::max(0.0, parse_number(a[0], "ads.latency SECONDS"));
    });
    ScenarioRunner::register_command("ads.initialised", [](ScenarioContext&, const Args& a) {
        want(a, 0, 0, "ads.initialised");
        // A scenario that completes an initialisation nobody started should fail here, not carry
        // on unnoticed.
        if (!ads().initialisation_pending()) fail("no advertising initialisation is pending");
        ads().complete_initialisation();
    });
    // Both set how later rewarded videos end and end the one on screen now.
    ScenarioRunner::register_command("ads.watch", [](ScenarioContext&, const Args& a) {
        want(a, 0, 0, "ads.watch");
        // The setting is stored before the current video is ended, so it is already in force for
        // whatever that ending sets off.
        ads().settings().watch_rewarded = true;
        ads().finish_rewarded(true);
    });
    ScenarioRunner::register_command("ads.skip", [](ScenarioContext&, const Args& a) {
        want(a, 0, 0, "ads.skip");
        ads().settings().watch_rewarded = false;
        ads().finish_rewarded(false);
    });
    ScenarioRunner::register_command("ads.close", [](ScenarioContext&, const Args& a) {
        want(a, 0, 0, "ads.close");
        // The overlay's close button calls close_full_screen() without this check; here a scenario
        // must not pass by closing nothing.
        if (!ads().showing()) fail("no full-screen ad is on screen");
        ads().close_full_screen();
    });
    ScenarioRunner::register_command("analytics.status", [](ScenarioContext&, const Args& a) {
        want(a, 1, 1, "analytics.status N");
        double n = parse_number(a[0], "analytics.status N");
        // The cast drops the fraction, so 2.5 becomes 2, differs from the original and is refused,
        // while 3 passes.
        if (n != static_cast<int>(n)) fail("analytics.status takes a whole number");
        analytics().set_status(static_cast<int>(n));
    });
    ScenarioRunner::register_command("calendar.now", [](ScenarioContext&, const Args& a) {
        want(a, 1, 1, "calendar.now \"2024-05-01T09:30:00\"");
        std::string why;
        auto t = parse_iso8601(ScenarioContext::unquote(a[0]), &why);
        // The parser explains the problem in `why`, which becomes the scenario's failure message;
        // the clock is then left as it was.
        if (!t) fail(why);
        set_local_now(*t);
    });
    ScenarioRunner::register_command("calendar.open", [](ScenarioContext&, const Args& a) {
        want(a, 0, 0, "calendar.open");
        daily_rewards().screen().open();
    });
    ScenarioRunner::register_command("calendar.close", [](ScenarioContext&, const Args& a) {
        want(a, 0, 0, "calendar.close");
        daily_rewards().screen().close();
    });
    ScenarioRunner::register_command("calendar.claim", [](ScenarioContext&, const Args& a) {
        want(a, 0, 0, "calendar.claim");
        // The same call the overlay's claim button makes, so a scripted claim follows the path of
        // a real press.
        daily_rewards().screen().press_claim();  // refusals show in `calendar claimable` and the log
    });
    ScenarioRunner::register_subject("ads", ads_subject);
    ScenarioRunner::register_subject("analytics", analytics_subject);
    ScenarioRunner::register_subject("notifications", notifications_subject);
    ScenarioRunner::register_subject("calendar", calendar_subject);
    return true;
}();

}  // namespace
}  // namespace tf

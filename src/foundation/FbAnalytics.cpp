/*
 * Connects the analytics service to scene data and to C++ callers. The first frame asks for a
 * dependency check; status 0 switches collection on and logs a login event, while any other status
 * is stored and reported as an error. The event methods hand their events straight to the service
 * without looking at the stored status.
 */
#include "foundation/FbAnalytics.h"

#include "platform/Game.h"

namespace tf {

void FbAnalytics::on_first_frame() {
    // The callback holds a Ref instead of `this`, so an answer that arrives after the component is
    // destroyed is dropped.
    Ref<FbAnalytics> self = this;
    analytics().check_dependencies([self](int status) {
        if (!self) return;
        self->dependencyStatus = status;
        if (status == 0) self->initialise_analytics();
        else log::error("FbAnalytics: could not resolve the analytics dependencies: status {}", status);
    });
    engine().keep_alive(&object());  // the creation hook did so already; a scene-placed copy too
}

void FbAnalytics::initialise_analytics() {
    DebugLog("Enabling data collection.");
    // Must precede the login event, so that collection is already on when it is logged.
    analytics().set_collection_enabled(true);
    AnalyticsLogin();
}

void FbAnalytics::DebugLog(const std::string& s) {
    // The switch covers only these debug lines; the dependency error is logged regardless.
    if (IsLogEnabled) log::debug("{}", s);
}

void FbAnalytics::LogEvent(std::string info) { analytics().log_event(info); }

void FbAnalytics::LogEvent(const EventName& info) { analytics().log_event(info.view()); }

void FbAnalytics::LogEvent(const std::string& info, const std::string& parameter, int parameterValue) {
    analytics().log_event(info, AnalyticsParam(parameter, parameterValue));
}

void FbAnalytics::AnalyticsLogin() {
    DebugLog("Logging a login event.");
    analytics().log_event(AnalyticsSdk::event_login);
}

void FbAnalytics::AnalyticsProgress() {
    DebugLog("Logging a progress event.");
    analytics().log_event("progress", AnalyticsParam("percent", 0.4));
}

void FbAnalytics::AnalyticsScore() {
    DebugLog("Logging a post-score event.");
    analytics().log_event(AnalyticsSdk::event_post_score, AnalyticsParam(AnalyticsSdk::param_score, 42));
}

void FbAnalytics::AnalyticsGroupJoin() {
    DebugLog("Logging a group join event.");
    analytics().log_event(AnalyticsSdk::event_join_group, AnalyticsParam(AnalyticsSdk::param_group_id, "spoon_welders"));
}

void FbAnalytics::AnalyticsLevelUp() {
    DebugLog("Logging a level up event.");
    // Three parameters of different types go out with one event, hence the vector in place of the
    // single-parameter form.
    analytics().log_event(AnalyticsSdk::event_level_up,
                          std::vector<AnalyticsParam>{AnalyticsParam(AnalyticsSdk::param_level, 5),
                                                      AnalyticsParam(AnalyticsSdk::param_character, "mrspoon"),
                                                      AnalyticsParam("hit_accuracy", 3.14)});
}

void FbAnalytics::ResetAnalyticsData() {
    DebugLog("Reset analytics data.");
    analytics().reset_analytics_data();
}

TF_COMPONENT(FbAnalytics) {
    TF_FIELD(dependencyStatus);
    TF_FIELD(IsLogEnabled);
    // LogEvent is overloaded, so its bare address would be ambiguous; the cast picks the
    // one-string overload for scene data.
    t.op("LogEvent", static_cast<void (FbAnalytics::*)(std::string)>(&FbAnalytics::LogEvent));
    TF_OP(AnalyticsLogin);
    TF_OP(AnalyticsProgress);
    TF_OP(AnalyticsScore);
    TF_OP(AnalyticsGroupJoin);
    TF_OP(AnalyticsLevelUp);
    TF_OP(ResetAnalyticsData);
}

}  // namespace tf

#pragma once
// The analytics service: a single instance of itself, created by its first caller if the scene has
// none and kept alive across loads. It initialises the analytics SDK after the SDK's dependency
// check and passes named events on to it at once.
#include <string>

#include "foundation/Singleton.h"

namespace tf {

class EventName;

class FbAnalytics : public Singleton<FbAnalytics> {
public:
    int dependencyStatus = 7;  // 0: available
    bool IsLogEnabled = true;

    void on_first_frame() override;

    void LogEvent(std::string info);
    void LogEvent(const EventName& info);  // a name made on the stack: no heap in play
    void LogEvent(const std::string& info, const std::string& parameter, int parameterValue);
    void DebugLog(const std::string& s);
    void AnalyticsLogin();
    void AnalyticsProgress();
    void AnalyticsScore();
    void AnalyticsGroupJoin();
    void AnalyticsLevelUp();
    void ResetAnalyticsData();

private:
    void initialise_analytics();
};

}  // namespace tf

#pragma once
// The app services as operations, so buttons and event lists in scene data can bind to them
// (a settings screen's "rate us" button, a debug menu's quit button).
#include <string>

#include "platform/core/Component.h"

namespace tf {

class AppActions : public Component {
public:
    void OpenUrl(std::string url);
    void OpenStorePage(std::string which);
    void Vibrate();
    void Quit();
    void SetDebugLog(bool on);
};

}  // namespace tf

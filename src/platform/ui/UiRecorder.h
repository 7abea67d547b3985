#pragma once
// A test fixture component: records the operations bound actions call on it, with their
// arguments, as one text ("Text(pause) Number(0.5) Plain()"), so tests and scripts can check what
// a click or an event list ran.
#include <string>

#include "platform/core/Component.h"

namespace tf {

class UiRecorder : public Component {
public:
    std::string calls;
    int count = 0;

    void Plain() { note("Plain()"); }
    void Text(std::string s) { note("Text(" + s + ")"); }
    void Number(float v);
    void Whole(int v) { note("Whole(" + std::to_string(v) + ")"); }
    void Flag(bool b) { note(std::string("Flag(") + (b ? "true" : "false") + ")"); }
    void Target(SceneObject* o);
    // Hides its own object (an action that changes what the pointer is over).
    void HideSelf();
    void Clear() {
        calls.clear();
        count = 0;
    }

private:
    void note(const std::string& s) {
        calls += (calls.empty() ? "" : " ") + s;
        ++count;
    }
};

}  // namespace tf

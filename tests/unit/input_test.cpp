// Input latching: every press and release fed between two frames shows in the frames after, one
// change a frame, whether it comes from a key, a gamepad button or the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace tf {
namespace {

// One letter a frame: D went down, U went up, H held, - up all along.
std::string letter(bool held, bool down, bool up) { return down ? "D" : up ? "U" : held ? "H" : "-"; }

struct Source {
    const char* name;
    void (*set)(Input&, bool);
    std::string (*frame)(const Input&, bool held_before);
};

const Source sources[] = {
    {"key", [](Input& in, bool d) { in.set_key("escape", d); },
     [](const Input& in, bool) { return letter(in.key("escape"), in.key_down("escape"), in.key_up("escape")); }},
    // Buttons answer held and went-down only: a release is a held frame followed by one not held.
    {"button", [](Input& in, bool d) { in.set_button("b", d); },
     [](const Input& in, bool before) { return letter(in.button("b"), in.button_down("b"), before && !in.button("b")); }},
    {"pointer", [](Input& in, bool d) { in.set_pointer({10, 20}, d); },
     [](const Input& in, bool) { return letter(in.pointer_held(), in.pointer_went_down(), in.pointer_went_up()); }},
};

bool held(const Source& s, const Input& in) {
    std::string l = s.frame(in, false);
    return l == "D" || l == "H";
}

TEST(Input, PressesAndReleasesBetweenFramesAreLatchedOneChangeAFrame) {
    struct Case {
        const char* what;
        std::vector<std::vector<bool>> fed;  // what arrives before each frame
        const char* frames;
    };
    const Case cases[] = {
        {"a tap inside one frame is one down, then one up", {{true, false}, {}, {}}, "DU-"},
        {"held across frames", {{true}, {}, {true}, {false}, {}}, "DHHU-"},
        {"released and pressed again inside one frame", {{true}, {}, {false, true}, {}, {}}, "DHUDH"},
        {"two taps inside one frame are two taps", {{true, false, true, false}, {}, {}, {}, {}}, "DUDU-"},
        {"a repeat of the state is no change", {{false}, {true, true}, {true}, {false, false}, {}}, "-DHU-"},
    };
    for (const Source& src : sources) {
        for (const Case& c : cases) {
            Input in;
            std::string seen;
            bool before = false;
            for (const auto& events : c.fed) {
                for (bool d : events) src.set(in, d);
                in.begin_frame();
                seen += src.frame(in, before);
                before = held(src, in);
            }
            EXPECT_EQ(seen, c.frames) << src.name << ": " << c.what;
        }
    }
}

TEST(Input, ClearDropsWhatWasWaiting) {
    Input in;
    in.set_key("escape", true);
    in.set_key("escape", false);
    in.clear();
    in.begin_frame();
    EXPECT_FALSE(in.key_down("escape"));
    EXPECT_FALSE(in.key("escape"));
}

}  // namespace
}  // namespace tf

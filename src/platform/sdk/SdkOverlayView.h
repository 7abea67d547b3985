#pragma once
// Draws the SDK stand-ins with the game's own UI elements: a kept-alive canvas on top of every
// other ("SdkOverlay") holding the banners, the full-screen test ad with its close button and the
// daily reward screen. Each frame it mirrors the stand-ins' state into those elements, so the
// renderer draws them and the UI system's hit testing routes touches to their buttons (and keeps
// touches from the game's UI under a full-screen ad).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/sdk/AdOverlay.h"

namespace tf {

class Engine;
class Image;
class Text;
class Button;
class RectLayout;

class SdkOverlayView : public Component {
public:
    static constexpr const char* object_name = "SdkOverlay";
    static constexpr int sort_order = 1000;
    static constexpr int escape_priority = 1000;  // above every panel of the game's

    // Makes the overlay tree under a new kept-alive root and returns the view.
    static SdkOverlayView* build(Engine& engine);

    void on_late_frame() override;
    void sync();  // mirrors the stand-ins' state now (also used by tests)

    // Button actions.
    void CloseAd();
    void Claim();
    void CloseCalendar();
    void HideRewardPanel();

private:
    struct Part {
        Ref<SceneObject> object;
        Ref<RectLayout> layout;
        Ref<Image> image;
        Ref<Text> text;
        Ref<Button> button;
    };
    Part make(SceneObject* parent, const std::string& name, glm::vec4 colour, bool with_text, bool with_button,
              const char* op);
    static void show(Part& p, bool on);
    static void place(Part& p, const OverlayRect& r, const OverlayRect& parent);
    glm::vec2 canvas_size() const;

    std::vector<Part> banners_;
    Part ad_, ad_label_, ad_body_, ad_close_;
    Part cal_, cal_title_, cal_claim_, cal_close_, cal_reward_, cal_picture_, cal_reward_text_;
    std::vector<Part> tiles_;
    std::string picture_shown_;
};

}  // namespace tf

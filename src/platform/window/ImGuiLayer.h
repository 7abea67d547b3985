#pragma once
// Dear ImGui on the game's window: the SDL and OpenGL backends, and the DejaVu fonts. The game's UI
// is painted through ImGui's draw lists (so text uses its font atlas); the developer overlays are
// ordinary ImGui windows on top.
#include <string>

union SDL_Event;
struct ImFont;

namespace tf {

class Window;

class ImGuiLayer {
public:
    // Large atlas size for game text: labels scale down from it and stay crisp.
    static constexpr float ui_font_pixels = 64.0f;

    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool init(Window& window, std::string* error);
    // True when ImGui used the event (typing into the inspector).
    bool process(const SDL_Event& e);
    void begin_frame();
    void end_frame();  // renders everything queued this frame

    ImFont* ui_font() const { return ui_font_; }
    ImFont* ui_bold_font() const { return ui_bold_; }
    ImFont* overlay_font() const { return overlay_font_; }
    bool wants_mouse() const;
    bool wants_keyboard() const;

private:
    void shrink_font_atlas();

    bool started_ = false;
    bool atlas_released_ = false;
    ImFont* ui_font_ = nullptr;
    ImFont* ui_bold_ = nullptr;
    ImFont* overlay_font_ = nullptr;
};

}  // namespace tf

#include "platform/window/ImGuiLayer.h"

#include <filesystem>

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "platform/core/Log.h"
#include "platform/window/Window.h"

namespace tf {
namespace {

const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Latin, Latin-1, Latin Extended-A, general punctuation (dashes, quotes, ellipsis), arrows, shapes.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2044, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2605, 0x2606, 0};

ImFont* load_font(const char* file, float pixels) {
    std::string path = std::string(kFontDir) + file;
    if (!std::filesystem::exists(path)) {
        log::warn("font {} is missing; text uses the built-in font", path);
        return nullptr;
    }
    ImFontConfig cfg;
    cfg.OversampleH = 1;  // the big atlas is sharp enough; this keeps it small
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), pixels, &cfg, kRanges);
}

}  // namespace

ImGuiLayer::~ImGuiLayer() {
    if (!started_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::init(Window& window, std::string* error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // overlay layout is not worth a file in the working folder
    ImGui::StyleColorsDark();
    overlay_font_ = load_font("DejaVuSans.ttf", 15.0f);
    if (!overlay_font_) overlay_font_ = io.Fonts->AddFontDefault();
    ui_font_ = load_font("DejaVuSans.ttf", ui_font_pixels);
    ui_bold_ = load_font("DejaVuSans-Bold.ttf", ui_font_pixels);
    if (!ui_font_) ui_font_ = overlay_font_;
    if (!ui_bold_) ui_bold_ = ui_font_;
    io.FontDefault = overlay_font_;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.gl_context()) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        if (error) *error = "cannot start the overlay layer";
        ImGui::DestroyContext();
        return false;
    }
    started_ = true;
    return true;
}

bool ImGuiLayer::process(const SDL_Event& e) { return started_ && ImGui_ImplSDL2_ProcessEvent(&e); }

void ImGuiLayer::shrink_font_atlas() {
    // The backend has just uploaded the atlas (see ImGuiGlBackend.cpp); its CPU image and the font
    // files it was built from are not needed again.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.ClearTexData();
    atlas.ClearInputData();
}

void ImGuiLayer::begin_frame() {
    ImGui_ImplOpenGL3_NewFrame();
    if (!atlas_released_) {
        shrink_font_atlas();
        atlas_released_ = true;
    }
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::end_frame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiLayer::wants_mouse() const { return started_ && ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::wants_keyboard() const { return started_ && ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace tf

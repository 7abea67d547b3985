#pragma once
// Laying out the canvases for a window size: what the renderer draws and what hit testing walks.
// Elements come in draw order (back to front, topmost last): canvases by sort order, then each
// canvas's objects in tree order, parents before their children.
#include <span>
#include <utility>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiTypes.h"

namespace tf {

class Engine;
class SceneObject;
class Canvas;
class UiGraphic;
class Image;
class Text;
class RichText;
class Button;
class Slider;
enum class ButtonLook;

struct UiDrawItem {
    SceneObject* object = nullptr;
    const UiGraphic* graphic = nullptr;  // always set
    const Image* image = nullptr;        // set for images
    const Text* text = nullptr;          // set for text labels (and rich-text labels)
    const RichText* rich_text = nullptr; // set for rich-text labels
    const Button* button = nullptr;      // the button whose look tints this graphic, if any
    UiRect rect;                         // canvas units
    glm::vec4 colour{1.0f};              // the graphic's colour times its button's tint
    bool interactable = true;            // false under a non-interactable button or slider
    bool selected = false;               // its button has the input focus
    int order = 0;                       // position in the draw list
};

struct CanvasLayout {
    const Canvas* canvas = nullptr;
    float scale = 1.0f;         // window pixels per canvas unit
    glm::vec2 size{0.0f};       // canvas units (size * scale == the window size)
    // A world-space canvas: laid out at its reference size with a scale of 1; the painter places
    // it over its object for the camera (WorldCanvas.h), and hit testing passes it by.
    bool world = false;
    std::vector<UiDrawItem> items;
};

// Every active canvas of the loaded scenes, laid out for a window of `window` pixels: the screen
// canvases by sort order, then the world-space ones.
std::vector<CanvasLayout> layout_ui(const Engine& engine, glm::vec2 window);

// The same, for callers that lay out every frame: the cache keeps its buffers between calls, so
// once they have grown a layout allocates nothing. The result lasts until the next call.
class UiLayoutCache {
public:
    std::span<const CanvasLayout> layout(const Engine& engine, glm::vec2 window);

private:
    // After each scene load: room for every canvas the loaded scenes hold, shown or not, and for
    // as many items as the fullest of them could draw, so that a panel or a health bar coming into
    // view later in play takes nothing from the heap.
    void make_room(const Engine& engine);

    std::vector<CanvasLayout> canvases_;
    std::vector<std::pair<Canvas*, SceneObject*>> found_;
    std::vector<std::pair<const UiGraphic*, const Button*>> tinted_;
    std::uint64_t scenes_seen_ = 0;
};

// The rectangle of an object (canvas units) and its canvas's scale, for a window size; false when
// the object is not under a canvas.
bool ui_rect_of(const SceneObject& object, glm::vec2 window, UiRect& rect, float* scale = nullptr);

}  // namespace tf

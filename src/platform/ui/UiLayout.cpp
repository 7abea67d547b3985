#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tf {

namespace {

bool live(const Component* c) { return c && !c->destroyed() && c->enabled(); }

Canvas* canvas_on(const SceneObject& o) {
    Canvas* c = o.get_component<Canvas>();
    return live(c) ? c : nullptr;
}

// The rectangle of `o` given its parent's: objects without a RectLayout share their parent's.
UiRect place(const SceneObject& o, const UiRect& parent, bool is_canvas_root) {
    if (is_canvas_root) return parent;  // a canvas always covers the window
    const RectLayout* r = o.get_component<RectLayout>();
    return r ? r->place_in(parent) : parent;
}

struct Walker {
    CanvasLayout& out;
    std::unordered_map<const UiGraphic*, const Button*> tinted;

    void collect_buttons(const SceneObject& o) {
        if (!o.active_in_scene()) return;
        for (Button* b : o.get_components<Button>())
            if (live(b))
                if (UiGraphic* g = b->graphic()) tinted[g] = b;
        for (const auto& ch : o.children()) collect_buttons(*ch);
    }

    void walk(SceneObject& o, const UiRect& parent, bool root, bool interactable) {
        if (!o.active_in_scene() || o.destroy_pending()) return;
        UiRect rect = place(o, parent, root);
        for (const Button* b : o.get_components<Button>())
            if (live(b) && !b->interactable) interactable = false;
        for (const Slider* s : o.get_components<Slider>())
            if (live(s) && !s->interactable) interactable = false;
        for (UiGraphic* g : o.get_components<UiGraphic>()) {
            if (!live(g)) continue;
            UiDrawItem item;
            item.object = &o;
            item.graphic = g;
            item.image = dynamic_cast<const Image*>(g);
            item.text = dynamic_cast<const Text*>(g);
            item.rich_text = dynamic_cast<const RichText*>(g);
            item.rect = rect;
            item.colour = g->colour;
            item.interactable = interactable;
            if (auto it = tinted.find(g); it != tinted.end()) {
                item.button = it->second;
                item.colour *= it->second->tint();
                item.selected = it->second->selected();
            }
            item.order = static_cast<int>(out.items.size());
            out.items.push_back(item);
        }
        for (const auto& ch : o.children()) walk(*ch, rect, false, interactable);
    }
};

void find_canvases(SceneObject& o, std::vector<std::pair<Canvas*, SceneObject*>>& found) {
    if (!o.active_in_scene() || o.destroy_pending()) return;
    if (Canvas* c = canvas_on(o)) {
        found.emplace_back(c, &o);
        return;  // a canvas inside a canvas is laid out as part of it
    }
    for (const auto& ch : o.children()) find_canvases(*ch, found);
}

}  // namespace

std::vector<CanvasLayout> layout_ui(const Engine& engine, glm::vec2 window) {
    std::vector<std::pair<Canvas*, SceneObject*>> canvases;
    for (const auto& r : engine.roots()) find_canvases(*r, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first->sort_order < b.first->sort_order; });
    std::vector<CanvasLayout> out;
    out.reserve(canvases.size());
    for (auto& [canvas, object] : canvases) {
        CanvasLayout layout;
        layout.canvas = canvas;
        layout.scale = canvas->scale_for(window);
        layout.size = window / layout.scale;
        Walker w{layout, {}};
        w.collect_buttons(*object);
        w.walk(*object, UiRect{{0.0f, 0.0f}, layout.size}, true, true);
        out.push_back(std::move(layout));
    }
    return out;
}

bool ui_rect_of(const SceneObject& object, glm::vec2 window, UiRect& rect, float* scale) {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if (const Canvas* c = canvas_on(*o)) canvas = c;  // the outermost wins
    }
    if (!canvas) return false;
    while (chain.back() != &canvas->object()) chain.pop_back();
    float s = canvas->scale_for(window);
    UiRect r{{0.0f, 0.0f}, window / s};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = place(**it, r, it == chain.rbegin());
    rect = r;
    if (scale) *scale = s;
    return true;
}

}  // namespace tf

#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <iterator>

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

// std::stable_sort takes a temporary buffer on every call; these lists are short and laid out
// every frame, so an insertion sort (stable, in place) does better.
template <class It, class Less>
void insertion_sort(It first, It last, Less less) {
    for (It i = first; i != last; ++i)
        for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
}

// Calls fn for each live component of type T on `o`, in order, without collecting them.
template <class T, class F>
void each_live(const SceneObject& o, F&& fn) {
    for (const auto& c : o.components())
        if (T* t = dynamic_cast<T*>(c.get()); t && live(t)) fn(*t);
}

using Tint = std::pair<const UiGraphic*, const Button*>;

struct Walker {
    CanvasLayout& out;
    std::vector<Tint>& tinted;  // sorted by graphic once collected

    void collect_buttons(const SceneObject& o) {
        if (!o.active_in_scene()) return;
        each_live<Button>(o, [&](Button& b) {
            if (UiGraphic* g = b.graphic()) tinted.emplace_back(g, &b);
        });
        for (const auto& ch : o.children()) collect_buttons(*ch);
    }

    // The last button found for a graphic wins, as a map assignment in tree order would.
    const Button* tint_of(const UiGraphic* g) const {
        auto it = std::upper_bound(tinted.begin(), tinted.end(), g, [](const UiGraphic* k, const Tint& t) { return k < t.first; });
        return it != tinted.begin() && std::prev(it)->first == g ? std::prev(it)->second : nullptr;
    }

    void walk(SceneObject& o, const UiRect& parent, bool root, bool interactable) {
        if (!o.active_in_scene() || o.destroy_pending()) return;
        UiRect rect = place(o, parent, root);
        each_live<Button>(o, [&](const Button& b) { interactable = interactable && b.interactable; });
        each_live<Slider>(o, [&](const Slider& s) { interactable = interactable && s.interactable; });
        each_live<UiGraphic>(o, [&](UiGraphic& g) {
            UiDrawItem item;
            item.object = &o;
            item.graphic = &g;
            item.image = dynamic_cast<const Image*>(&g);
            item.text = dynamic_cast<const Text*>(&g);
            item.rich_text = dynamic_cast<const RichText*>(&g);
            item.rect = rect;
            item.colour = g.colour;
            item.interactable = interactable;
            if (const Button* b = tint_of(&g)) {
                item.button = b;
                item.colour *= b->tint();
                item.selected = b->selected();
            }
            item.order = static_cast<int>(out.items.size());
            out.items.push_back(item);
        });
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

// Canvases under `o` (inactive ones too) and the graphics each could draw, screen and world apart.
struct CanvasCount {
    std::size_t screens = 0, worlds = 0, screen_items = 0, world_items = 0;
};

std::size_t graphics_under(const SceneObject& o) {
    std::size_t n = 0;
    o.each_component_in_children<UiGraphic>([&n](UiGraphic*) { ++n; }, true);
    return n;
}

void count_canvases(const SceneObject& o, CanvasCount& count) {
    if (const Canvas* c = o.get_component<Canvas>()) {
        const std::size_t items = graphics_under(o);
        if (c->world_space) {
            ++count.worlds;
            count.world_items = std::max(count.world_items, items);
        } else {
            ++count.screens;
            count.screen_items = std::max(count.screen_items, items);
        }
        return;
    }
    for (const auto& ch : o.children()) count_canvases(*ch, count);
}

}  // namespace

void UiLayoutCache::make_room(const Engine& engine) {
    CanvasCount count;
    for (const auto& r : engine.roots()) count_canvases(*r, count);
    const std::size_t total = count.screens + count.worlds;
    found_.reserve(total);
    if (canvases_.size() < total) canvases_.resize(total);
    // Screen canvases sort first, so a screen canvas always lands in one of the first slots.
    for (std::size_t i = 0; i < total; ++i)
        canvases_[i].items.reserve(i < count.screens ? count.screen_items : count.world_items);
    tinted_.reserve(std::max(count.screen_items, count.world_items));
}

std::span<const CanvasLayout> UiLayoutCache::layout(const Engine& engine, glm::vec2 window) {
    if (scenes_seen_ != engine.scenes_loaded()) {
        scenes_seen_ = engine.scenes_loaded();
        make_room(engine);
    }
    found_.clear();
    for (const auto& r : engine.roots()) find_canvases(*r, found_);
    // World canvases (health bars) come and go with their targets; after the screen's, they leave
    // the screen canvases in the same buffers frame after frame.
    insertion_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) {
        if (a.first->world_space != b.first->world_space) return b.first->world_space;
        return a.first->sort_order < b.first->sort_order;
    });
    // Layouts beyond this frame's count stay in the buffer with their item capacity.
    if (canvases_.size() < found_.size()) canvases_.resize(found_.size());
    for (std::size_t i = 0; i < found_.size(); ++i) {
        auto [canvas, object] = found_[i];
        CanvasLayout& layout = canvases_[i];
        layout.canvas = canvas;
        layout.world = canvas->world_space;
        layout.scale = layout.world ? 1.0f : canvas->scale_for(window);
        layout.size = layout.world ? canvas->reference_size : window / layout.scale;
        layout.items.clear();
        tinted_.clear();
        Walker w{layout, tinted_};
        w.collect_buttons(*object);
        insertion_sort(tinted_.begin(), tinted_.end(), [](const Tint& a, const Tint& b) { return a.first < b.first; });
        w.walk(*object, UiRect{{0.0f, 0.0f}, layout.size}, true, true);
    }
    return {canvases_.data(), found_.size()};
}

std::vector<CanvasLayout> layout_ui(const Engine& engine, glm::vec2 window) {
    UiLayoutCache cache;
    std::span<const CanvasLayout> laid = cache.layout(engine, window);
    return {laid.begin(), laid.end()};
}

namespace {
// `o` placed through its ancestors from the canvas root `top` down, without collecting the chain.
UiRect place_from(const SceneObject& o, const SceneObject& top, const UiRect& window_rect) {
    if (&o == &top) return place(o, window_rect, true);
    return place(o, place_from(*o.parent(), top, window_rect), false);
}
}  // namespace

bool ui_rect_of(const SceneObject& object, glm::vec2 window, UiRect& rect, float* scale) {
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const Canvas* c = canvas_on(*o)) canvas = c;  // the outermost wins
    if (!canvas) return false;
    float s = canvas->world_space ? 1.0f : canvas->scale_for(window);
    rect = place_from(object, canvas->object(),
                      UiRect{{0.0f, 0.0f}, canvas->world_space ? canvas->reference_size : window / s});
    if (scale) *scale = s;
    return true;
}

}  // namespace tf

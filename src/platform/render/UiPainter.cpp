#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>

#include "platform/core/Engine.h"
#include "platform/looks/Camera.h"
#include "platform/render/GpuCache.h"
#include "platform/render/TextFlow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/WorldCanvas.h"

namespace tf {
namespace {

ImU32 to_im(const glm::vec4& c) {
    glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return IM_COL32(static_cast<int>(k.r * 255 + 0.5f), static_cast<int>(k.g * 255 + 0.5f),
                    static_cast<int>(k.b * 255 + 0.5f), static_cast<int>(k.a * 255 + 0.5f));
}

// Canvas units to window pixels: screen canvases start at the window's corner, world ones where
// their object shows.
UiRect to_window(const UiRect& r, float scale, glm::vec2 origin) {
    UiRect w = r.scaled(scale);
    w.min += origin;
    return w;
}

ImTextureID tex_id(unsigned gl) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(gl)); }

// Uv of a point inside the rectangle; textures are uploaded bottom row first, so v runs upwards.
ImVec2 uv_at(glm::vec2 p, glm::vec2 min, glm::vec2 max) {
    glm::vec2 f = (p - min) / glm::max(max - min, glm::vec2(1e-6f));
    return ImVec2(f.x, 1.0f - f.y);
}

}  // namespace

std::vector<glm::vec2> radial_fill_outline(glm::vec2 min, glm::vec2 max, float fill, int steps) {
    std::vector<glm::vec2> pts;
    radial_fill_outline(min, max, fill, pts, steps);
    return pts;
}

void radial_fill_outline(glm::vec2 min, glm::vec2 max, float fill, std::vector<glm::vec2>& pts, int steps) {
    pts.clear();
    fill = std::clamp(std::isnan(fill) ? 0.0f : fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    const glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
    pts.push_back(c);
    const int n = std::max(1, static_cast<int>(std::ceil(steps * fill)));
    for (int i = 0; i <= n; ++i) {
        // Clockwise on screen from straight up (+y is down).
        float a = 6.2831853f * fill * static_cast<float>(i) / static_cast<float>(n);
        glm::vec2 d(std::sin(a), -std::cos(a));
        // The ray from the centre meets the rectangle's outline where the larger ratio hits 1.
        float t = 1.0f / std::max(std::abs(d.x) / std::max(half.x, 1e-6f), std::abs(d.y) / std::max(half.y, 1e-6f));
        pts.push_back(c + d * t);
    }
}

UiPainter::UiPainter(GpuCache& cache, ImFont* regular, ImFont* bold) : cache_(cache), regular_(regular), bold_(bold) {
    world_.reserve(64);  // a level's health bars, so the first ones in view do not grow it mid-ride
    // A label's runs, with room for their text: a longer text later in play reuses it.
    runs_.resize(16);
    for (TextRun& r : runs_) r.text.reserve(64);
    measure_ = [this](std::string_view s, bool is_bold, float size) {
        ImFont* f = is_bold ? bold_ : regular_;
        return f->CalcTextSizeA(size, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x;
    };
}

int UiPainter::paint(const Engine& e, glm::vec2 window, ImDrawList& dl) {
    int n = 0;
    if (e.scenes_loaded() != scenes_loaded_) {  // the labels parsed so far went with their scene
        parsed_.clear();
        scenes_loaded_ = e.scenes_loaded();
        for (const auto& r : e.roots()) upload_pictures(*r);
    }
    std::span<const CanvasLayout> canvases = layout_.layout(e, window);
    // World canvases go under the screen's, the farthest first so a near bar covers a far one.
    n += paint_world(e, canvases, window, dl);
    for (const CanvasLayout& canvas : canvases)
        if (!canvas.world) n += paint_items(canvas, canvas.scale, glm::vec2(0.0f), dl);
    return n;
}

int UiPainter::paint_items(const CanvasLayout& canvas, float scale, glm::vec2 origin, ImDrawList& dl) {
    int n = 0;
    for (const UiDrawItem& it : canvas.items) {
        if (it.colour.a <= 0.0f) continue;
        if (it.image) paint_image(it, scale, origin, dl);
        else if (it.text) paint_text(it, scale, origin, dl);
        else continue;
        ++n;
    }
    return n;
}

int UiPainter::paint_world(const Engine& e, std::span<const CanvasLayout> canvases, glm::vec2 window, ImDrawList& dl) {
    world_.clear();
    const Camera* cam = nullptr;
    glm::mat4 view(1.0f), proj(1.0f);
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        if (!canvases[i].world) continue;
        if (!cam) {
            cam = Camera::active(e);
            if (!cam) return 0;
            view = cam->view_matrix();
            const glm::vec4 vp = glm::clamp(cam->viewport, glm::vec4(0.0f), glm::vec4(1.0f));
            proj = cam->projection_matrix(window.x * vp.z / std::max(window.y * vp.w, 1.0f));
        }
        const Canvas& c = *canvases[i].canvas;
        WorldCanvasPlacement at = place_world_canvas(c, c.object().position(), view, proj, window);
        if (at.visible) world_.push_back({at, i});
    }
    // An insertion sort: stable for bars at one depth, and it asks the heap for nothing.
    for (std::size_t i = 1; i < world_.size(); ++i)
        for (std::size_t j = i; j > 0 && world_[j].first.depth > world_[j - 1].first.depth; --j)
            std::swap(world_[j], world_[j - 1]);
    int n = 0;
    for (const auto& [at, index] : world_) {
        const CanvasLayout& canvas = canvases[index];
        const glm::vec2 size = canvas.size * at.scale;
        const glm::vec2 origin = at.centre - size * 0.5f;
        const glm::vec4 back = canvas.canvas->backing;
        if (back.a > 0.0f) {
            const ImVec2 a(origin.x, origin.y), b(origin.x + size.x, origin.y + size.y);
            dl.AddRectFilled(a, b, to_im(back));
            // The edge keeps a bar apart from a sky or a road of its own colour.
            dl.AddRect(ImVec2(a.x - 1.0f, a.y - 1.0f), ImVec2(b.x + 1.0f, b.y + 1.0f), IM_COL32(16, 16, 16, 200), 0.0f, 0,
                       1.0f);
            ++n;
        }
        n += paint_items(canvas, at.scale, origin, dl);
    }
    return n;
}

// Every picture of the images under `o`, shown or not, goes to the driver as the scene loads: one
// that first shows in play (the hit overlay) would otherwise be uploaded in the middle of a ride.
void UiPainter::upload_pictures(const SceneObject& o) {
    o.each_component_in_children<Image>(
        [this](const Image* img) {
            std::shared_ptr<Texture> sprite = img->sprite;
            if (!sprite && img->material) sprite = img->material->main_texture();
            if (sprite) cache_.texture(sprite);
        },
        true);
}

void UiPainter::paint_image(const UiDrawItem& it, float scale, glm::vec2 origin, ImDrawList& dl) {
    const Image& img = *it.image;
    UiRect full = to_window(it.rect, scale, origin);
    glm::vec4 colour = it.colour;
    std::shared_ptr<Texture> sprite = img.sprite;
    if (img.material) {
        colour *= img.material->colour;
        if (!sprite) sprite = img.material->main_texture();
    }
    if (colour.a <= 0.0f) return;
    if (sprite && img.preserve_aspect && sprite->width > 0 && sprite->height > 0) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        glm::vec2 size = full.size;
        if (size.x / std::max(size.y, 1e-6f) > aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        full = {full.centre() - size * 0.5f, size};
    }
    const ImTextureID tex = tex_id(sprite ? cache_.texture(sprite) : cache_.white_texture());
    const glm::vec2 fmin = full.min, fmax = full.max();
    const ImU32 col = to_im(colour);

    if (img.fill_direction == FillDirection::radial && img.fill() < 1.0f) {
        std::vector<glm::vec2>& pts = outline_;
        radial_fill_outline(fmin, fmax, img.fill(), pts);
        if (pts.size() < 3) return;
        const int tris = static_cast<int>(pts.size()) - 2;
        dl.PushTextureID(tex);
        dl.PrimReserve(tris * 3, static_cast<int>(pts.size()));
        const ImDrawIdx base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        for (const glm::vec2& p : pts) dl.PrimWriteVtx(ImVec2(p.x, p.y), uv_at(p, fmin, fmax), col);
        for (int i = 0; i < tris; ++i) {
            dl.PrimWriteIdx(base);
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
        }
        dl.PopTextureID();
    } else {
        UiRect part = img.fill() < 1.0f ? to_window(img.filled_rect(it.rect), scale, origin) : full;
        if (img.preserve_aspect && img.fill() < 1.0f) {
            // The fill shrinks the fitted rectangle in the same proportion.
            UiRect unfitted = to_window(it.rect, scale, origin);
            glm::vec2 f0 = (part.min - unfitted.min) / glm::max(unfitted.size, glm::vec2(1e-6f));
            glm::vec2 f1 = (part.max() - unfitted.min) / glm::max(unfitted.size, glm::vec2(1e-6f));
            part = {fmin + f0 * full.size, (f1 - f0) * full.size};
        }
        if (part.size.x <= 0.0f || part.size.y <= 0.0f) return;
        const glm::vec2 pmin = part.min, pmax = part.max();
        dl.AddImage(tex, ImVec2(pmin.x, pmin.y), ImVec2(pmax.x, pmax.y), uv_at(pmin, fmin, fmax), uv_at(pmax, fmin, fmax), col);
    }
    if (it.selected) {
        // The focused button gets an outline so keyboard and pad players see where they are.
        dl.AddRect(ImVec2(fmin.x - 2, fmin.y - 2), ImVec2(fmax.x + 2, fmax.y + 2), IM_COL32(255, 236, 140, 230), 4.0f, 0,
                   std::max(2.0f, 3.0f * scale));
    }
}

const std::vector<TextRun>& UiPainter::parsed_runs(const RichText& label, const TextRun& base) {
    // Parsing once per label and text: labels keep their text for many frames.
    ParsedRuns& p = parsed_[&label];
    if (p.text != label.text || p.bold != base.bold || p.colour != base.colour || p.font_size != base.font_size) {
        p.text = label.text;
        p.bold = base.bold;
        p.colour = base.colour;
        p.font_size = base.font_size;
        p.runs = parse_rich_text(label.text, base);
    }
    return p.runs;
}

void UiPainter::paint_text(const UiDrawItem& it, float scale, glm::vec2 origin, ImDrawList& dl) {
    const Text& t = *it.text;
    if (t.text.empty()) return;
    // runs_ keeps its strings between labels and frames, so copying a label's text reuses memory.
    std::size_t n = 1;
    if (it.rich_text) {
        // Parsed in the label's own colour, which stays put while a button's tint fades.
        const std::vector<TextRun>& parsed = parsed_runs(*it.rich_text, TextRun{{}, t.bold, t.colour, t.font_size});
        n = parsed.size();
        if (runs_.size() < n) runs_.resize(n);
        // The button tint and the label's alpha reach runs with their own colours too.
        glm::vec4 tint = t.colour.a > 0.0f ? it.colour / glm::max(t.colour, glm::vec4(1e-6f)) : glm::vec4(1.0f);
        for (std::size_t i = 0; i < n; ++i) {
            TextRun& r = runs_[i];
            r.text.assign(parsed[i].text);
            r.bold = parsed[i].bold;
            r.font_size = parsed[i].font_size;
            r.colour = parsed[i].colour == t.colour ? it.colour
                                                    : glm::clamp(parsed[i].colour * tint, glm::vec4(0.0f), glm::vec4(1.0f));
        }
    } else {
        if (runs_.empty()) runs_.resize(1);
        runs_[0].text.assign(t.text);
        runs_[0].bold = t.bold;
        runs_[0].colour = it.colour;
        runs_[0].font_size = t.font_size;
    }
    for (std::size_t i = 0; i < n; ++i) runs_[i].font_size *= scale;
    UiRect rect = to_window(it.rect, scale, origin);
    for (const PlacedText& p : flow_.flow({runs_.data(), n}, rect, t.align, t.valign, t.wrap, measure_)) {
        ImFont* f = p.bold ? bold_ : regular_;
        dl.AddText(f, p.font_size, ImVec2(std::round(p.position.x), std::round(p.position.y)), to_im(p.colour),
                   p.text.c_str(), p.text.c_str() + p.text.size());
    }
}

}  // namespace tf

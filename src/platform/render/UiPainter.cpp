#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>

#include "platform/core/Engine.h"
#include "platform/render/GpuCache.h"
#include "platform/render/TextFlow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace tf {
namespace {

ImU32 to_im(const glm::vec4& c) {
    glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return IM_COL32(static_cast<int>(k.r * 255 + 0.5f), static_cast<int>(k.g * 255 + 0.5f),
                    static_cast<int>(k.b * 255 + 0.5f), static_cast<int>(k.a * 255 + 0.5f));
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
    }
    for (const CanvasLayout& canvas : layout_.layout(e, window)) {
        for (const UiDrawItem& it : canvas.items) {
            if (it.colour.a <= 0.0f) continue;
            if (it.image) paint_image(it, canvas.scale, dl);
            else if (it.text) paint_text(it, canvas.scale, dl);
            else continue;
            ++n;
        }
    }
    return n;
}

void UiPainter::paint_image(const UiDrawItem& it, float scale, ImDrawList& dl) {
    const Image& img = *it.image;
    UiRect full = it.rect.scaled(scale);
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
        UiRect part = img.fill() < 1.0f ? img.filled_rect(it.rect).scaled(scale) : full;
        if (img.preserve_aspect && img.fill() < 1.0f) {
            // The fill shrinks the fitted rectangle in the same proportion.
            UiRect unfitted = it.rect.scaled(scale);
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

void UiPainter::paint_text(const UiDrawItem& it, float scale, ImDrawList& dl) {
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
    UiRect rect = it.rect.scaled(scale);
    for (const PlacedText& p : flow_.flow({runs_.data(), n}, rect, t.align, t.valign, t.wrap, measure_)) {
        ImFont* f = p.bold ? bold_ : regular_;
        dl.AddText(f, p.font_size, ImVec2(std::round(p.position.x), std::round(p.position.y)), to_im(p.colour),
                   p.text.c_str(), p.text.c_str() + p.text.size());
    }
}

}  // namespace tf

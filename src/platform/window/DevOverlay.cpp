/*
 * Keeps a rolling history of frame measurements and draws it, along with a live scene inspector,
 * as ImGui windows. The record call fills the ring that build_stats later reads in time order. In
 * the inspector, tree_node stores the clicked object in selected_ and object_panel then edits it,
 * so a click shows up in the panel within the same frame. Widgets are rebuilt from the current
 * engine state on every build, and nearly all edits go back through setters.
 */
#include "platform/window/DevOverlay.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <imgui.h>

#include "platform/PreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Static.h"

namespace tf {
namespace {

// Frames kept for the average, the worst time and the graph: 240 is four seconds at 60 frames per
// second.
constexpr std::size_t kHistory = 240;

// An editor for one registered field; writes back through the registry so checks stay in one place.
void field_editor(Component& c, const FieldInfo& f) {
    // The value is read afresh on each build, so the widget follows changes made by the running
    // game. The type it holds picks the widget, which edits a local copy that is written back when
    // ImGui reports a change.
    Value v = f.get(c);
    ImGui::PushID(f.name.c_str());
    const char* label = f.name.c_str();
    if (v.is_bool()) {
        bool b = std::get<bool>(v.data);
        if (ImGui::Checkbox(label, &b)) f.set(c, Value(b));
    } else if (std::holds_alternative<long long>(v.data)) {
        int i = static_cast<int>(std::get<long long>(v.data));
        if (ImGui::DragInt(label, &i)) f.set(c, Value(i));
    } else if (std::holds_alternative<double>(v.data)) {
        float x = static_cast<float>(std::get<double>(v.data));
        if (ImGui::DragFloat(label, &x, 0.05f)) f.set(c, Value(x));
    } else if (auto* v2 = std::get_if<glm::vec2>(&v.data)) {
        glm::vec2 x = *v2;
        if (ImGui::DragFloat2(label, &x.x, 0.05f)) f.set(c, Value(x));
    } else if (auto* v3 = std::get_if<glm::vec3>(&v.data)) {
        glm::vec3 x = *v3;
        if (ImGui::DragFloat3(label, &x.x, 0.05f)) f.set(c, Value(x));
    } else if (auto* v4 = std::get_if<glm::vec4>(&v.data)) {
        glm::vec4 x = *v4;
        // Any four-component vector is edited as a colour; the flag shows its channels as 0..1
        // floats instead of 0..255.
        if (ImGui::ColorEdit4(label, &x.x, ImGuiColorEditFlags_Float)) f.set(c, Value(x));
    } else if (v.is_text() && f.kind == "text") {
        char buf[256];
        std::strncpy(buf, v.text().c_str(), sizeof buf - 1);
        // strncpy adds no terminator when the source fills the space it was given, so the last
        // byte is set by hand.
        buf[sizeof buf - 1] = 0;
        // The field is written when Enter is pressed, so half-typed text does not reach the
        // component.
        if (ImGui::InputText(label, buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) f.set(c, Value(std::string(buf)));
    } else {
        // Whatever has no editor above, including text whose field kind is not "text", is shown
        // read-only.
        ImGui::TextDisabled("%s", label);
        ImGui::SameLine();
        ImGui::TextWrapped("%s", to_display(v).c_str());
    }
    ImGui::PopID();
}

}  // namespace

void DevOverlay::record(const OverlayFrame& f) {
    // A ring over one buffer: recording runs every frame, shown or not, and allocates nothing.
    if (history_.size() < kHistory) {
        // Reserving the full ring on the first call means the later push_backs do not reallocate.
        if (history_.capacity() < kHistory) history_.reserve(kHistory);
        history_.push_back(f);
    } else {
        history_[next_] = f;
    }
    // This advances while the ring is still filling too, so the 240th push wraps it to 0, the
    // oldest entry. The 241st frame overwrites slot 0 and leaves next_ at 1, again the oldest.
    next_ = (next_ + 1) % kHistory;
}

void DevOverlay::build(Engine& e) {
    // Always shown, not a developer overlay: a player must not believe progress is kept when it is not.
    if (e.prefs) {
        if (const std::string problem = e.prefs->save_problem(); !problem.empty()) {
            const std::string line = "Progress is not being saved: " + problem;
            // The foreground list is drawn over the ImGui windows, so an open inspector cannot
            // cover the warning.
            ImDrawList* draw = ImGui::GetForegroundDrawList();
            const ImVec2 size = ImGui::CalcTextSize(line.c_str());
            // Anchored to the bottom left by the measured text height; the box reaches 4 pixels
            // beyond the text on each side.
            const ImVec2 at(8, ImGui::GetIO().DisplaySize.y - size.y - 12);
            draw->AddRectFilled(ImVec2(at.x - 4, at.y - 4), ImVec2(at.x + size.x + 4, at.y + size.y + 4),
                                IM_COL32(120, 20, 20, 220));
            draw->AddText(at, IM_COL32(255, 255, 255, 255), line.c_str());
        }
    }
    if (stats_visible) build_stats();
    if (inspector_visible) build_inspector(e);
}

void DevOverlay::build_stats() {
    if (history_.empty()) return;
    const std::size_t n = history_.size();
    // Until the ring is full, entries start at slot 0; afterwards the slot due to be overwritten
    // is the oldest. With 3 entries the newest is (0 + 2) % 3 = 2; with a full ring and next_ at 1
    // it is (1 + 239) % 240 = 0.
    const std::size_t oldest = n < kHistory ? 0 : next_;
    const OverlayFrame& now = history_[(oldest + n - 1) % n];
    double sum = 0, worst = 0;
    // Clearing keeps the capacity, so the graph buffer is reused from one build to the next.
    frame_ms_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const OverlayFrame& f = history_[(oldest + i) % n];
        sum += f.frame_ms;
        worst = std::max(worst, f.frame_ms);
        frame_ms_.push_back(static_cast<float>(f.frame_ms));
    }
    const double avg = sum / static_cast<double>(history_.size());
    // Down the left edge, under the top banner and the HUD's top bar: the game's timer, coins,
    // level box and hint line stay readable with it open.
    ImGui::SetNextWindowPos(ImVec2(10, ImGui::GetIO().DisplaySize.y * 0.26f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    // The close button clears stats_visible through the pointer. End must be called whatever Begin
    // returns, so its result is not tested.
    ImGui::Begin("Frame", &stats_visible, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
    // An average of 16.67 ms reads as 60 fps; the test avoids dividing by zero when the recorded
    // times are all zero.
    ImGui::Text("%.1f fps   avg %.2f ms   worst %.2f ms", avg > 0 ? 1000.0 / avg : 0.0, avg, worst);
    ImGui::Text("logic %.2f ms   physics %.2f ms   drawing %.2f ms", now.logic_ms, now.physics_ms, now.draw_ms);
    // The fixed 0 to 40 ms scale keeps the height of a spike comparable over time, where automatic
    // scaling would shift with each new peak.
    ImGui::PlotLines("##frames", frame_ms_.data(), static_cast<int>(frame_ms_.size()), 0, nullptr, 0.0f, 40.0f, ImVec2(300, 50));
    ImGui::Text("draw calls %d   meshes %d   culled %d", now.counts.draw_calls, now.counts.meshes, now.counts.culled);
    ImGui::Text("triangles %lld   particles %d   UI elements %d", now.counts.triangles, now.counts.particles, now.ui_elements);
    if (now.sound_on) ImGui::Text("sound: %d channels playing", now.sound_channels);
    else ImGui::TextDisabled("sound: no device");
    ImGui::End();
}

// Draws one node and recurses into its children while it is open; a collapsed branch is not
// walked.
void DevOverlay::tree_node(SceneObject& o) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.active_in_scene()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    // The object's address serves as the ImGui id, so siblings with the same name keep separate
    // open states.
    bool open = ImGui::TreeNodeEx(static_cast<void*>(&o), flags, "%s", o.name.c_str());
    if (!o.active_in_scene()) ImGui::PopStyleColor();
    // This refers to the last item submitted, so it has to come before the children are drawn. A
    // click that opens or closes the node does not change the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &o;
    if (open) {
        for (const auto& ch : o.children()) tree_node(*ch);
        ImGui::TreePop();
    }
}

void DevOverlay::object_panel(SceneObject& o) {
    ImGui::Text("%s", o.path().c_str());
    bool active = o.active_self();
    if (ImGui::Checkbox("active", &active)) o.set_active(active);
    ImGui::SameLine();
    ImGui::Text("tag %s   layer %d", o.tag.c_str(), o.layer());
    // Position and scale are dragged directly in the object's own members, whereas rotation goes
    // through a copy because it is read and written as Euler angles by accessors.
    ImGui::DragFloat3("position", &o.local_position.x, 0.05f);
    glm::vec3 euler = o.local_euler_angles();
    if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) o.set_local_euler_angles(euler);
    ImGui::DragFloat3("scale", &o.local_scale.x, 0.01f);
    for (const auto& c : o.components()) {
        // Scoping ids by component address keeps equal labels apart, such as "enabled" on every
        // component or two components of one type.
        ImGui::PushID(c.get());
        std::string title = c->type().name + (c->enabled() ? "" : " (disabled)");
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool on = c->enabled();
            if (ImGui::Checkbox("enabled", &on)) c->set_enabled(on);
            for (const FieldInfo* f : c->type().all_fields()) field_editor(*c, *f);
        }
        ImGui::PopID();
    }
}

void DevOverlay::build_inspector(Engine& e) {
    ImGui::SetNextWindowPos(ImVec2(10, 200), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(560, 480), ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector", &inspector_visible);
    ImGui::Text("scene %s   frame %llu", e.active_scene_name().c_str(), static_cast<unsigned long long>(e.time.frame));
    // The slider moves a copy, so a new scale takes effect through set_time_scale.
    float scale = e.time.time_scale;
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f)) e.time.set_time_scale(scale);
    // ImGui's tab and table calls need their End only when Begin returned true, but EndChild must
    // follow BeginChild regardless.
    if (ImGui::BeginTabBar("tabs")) {
        if (ImGui::BeginTabItem("Scene")) {
            // 200 pixels wide, with a height of 0 meaning the rest of the window; the object panel
            // takes the remaining width.
            ImGui::BeginChild("tree", ImVec2(200, 0), true);
            for (const auto& r : e.roots()) tree_node(*r);
            ImGui::EndChild();
            ImGui::SameLine();
            ImGui::BeginChild("object", ImVec2(0, 0), true);
            if (SceneObject* o = selected_.get()) object_panel(*o);
            else ImGui::TextDisabled("select an object");
            ImGui::EndChild();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Preferences")) {
            if (e.prefs && ImGui::BeginTable("prefs", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) {
                for (const auto& [key, value] : e.prefs->entries()) {
                    ImGui::TableNextRow();
                    ImGui::TableNextColumn();
                    ImGui::TextUnformatted(key.c_str());
                    ImGui::TableNextColumn();
                    // Quotes tell the text "5" from the number 5. std::get throws on a mismatch,
                    // so a further preference type would need its own branch here.
                    if (const auto* i = std::get_if<std::int32_t>(&value)) ImGui::Text("%d", *i);
                    else ImGui::Text("\"%s\"", std::get<std::string>(value).c_str());
                }
                ImGui::EndTable();
            }
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Statics")) {
            if (ImGui::BeginTable("statics", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) {
                for (const StaticField* f : all_static_fields()) {
                    // Checked before static_get, so fields that cannot be read are left out of the
                    // table.
                    if (!f->static_readable()) continue;
                    ImGui::TableNextRow();
                    ImGui::TableNextColumn();
                    ImGui::TextUnformatted(f->static_name().c_str());
                    ImGui::TableNextColumn();
                    ImGui::TextUnformatted(to_display(f->static_get()).c_str());
                }
                ImGui::EndTable();
            }
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

}  // namespace tf

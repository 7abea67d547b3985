/*
 * Builds a tree of UI elements once, then copies the state held by ads() and daily_rewards() into
 * it every late frame. build() creates the parts through make(); after that sync() only moves,
 * fills, shows and hides them. Input travels the other way: a button or Escape binding names an
 * operation registered here, its method tells the SDK object, and the next sync() displays the
 * outcome. The view therefore holds no ad or reward state of its own, apart from the name of the
 * picture it last loaded.
 */
#include "platform/sdk/SdkOverlayView.h"

#include "platform/app/SceneUtilities.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/looks/Texture.h"
#include "platform/sdk/AdvertisingSdk.h"
#include "platform/sdk/DailyRewardCalendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tf {

// make() and the Escape bindings in build() refer to these operations by string, so a name changed
// here must change there too.
TF_COMPONENT(SdkOverlayView) {
    t.op("close_ad", &SdkOverlayView::CloseAd);
    t.op("claim", &SdkOverlayView::Claim);
    t.op("close_calendar", &SdkOverlayView::CloseCalendar);
    t.op("hide_reward_panel", &SdkOverlayView::HideRewardPanel);
}

namespace {
// The canvas is laid out in points of a phone screen 360 points tall, the unit ad sizes use.
constexpr glm::vec2 reference{640.0f, 360.0f};
// build() indexes the first two banner slots directly, so this cannot go below 2.
constexpr int banner_slots = 2;
// sync() loops over these slots, not over the layout's days, so a fifteenth day would not be
// drawn.
constexpr int tile_slots = 14;
const glm::vec4 ad_yellow{1.0f, 0.85f, 0.2f, 1.0f};
const glm::vec4 ad_dark{0.08f, 0.08f, 0.12f, 0.96f};
const glm::vec4 panel_colour{0.16f, 0.2f, 0.3f, 0.97f};
const glm::vec4 tile_colour{0.3f, 0.36f, 0.5f, 1.0f};
const glm::vec4 next_colour{0.95f, 0.75f, 0.2f, 1.0f};
const glm::vec4 claimed_colour{0.25f, 0.55f, 0.3f, 1.0f};
const glm::vec4 white{1.0f};
}  // namespace

// Creates one element and returns references to the components it was given. A colour with zero
// alpha means no Image, and text and button exist only when asked for; the other references stay
// empty, so callers may touch only what they requested. `op` is read only when `with_button` is
// true.
SdkOverlayView::Part SdkOverlayView::make(SceneObject* parent, const std::string& name, glm::vec4 colour,
                                          bool with_text, bool with_button, const char* op) {
    Part p;
    SceneObject* o = engine().create_object(name, parent);
    p.object = Ref<SceneObject>(o);
    p.layout = Ref<RectLayout>(o->add_component<RectLayout>());
    // With anchors and pivot all at the parent's zero corner, a position is a plain offset from
    // that corner, which is what place() writes.
    p.layout->anchor_min = p.layout->anchor_max = p.layout->pivot = glm::vec2(0.0f);
    if (colour.a > 0.0f) {
        Image* img = o->add_component<Image>();
        img->colour = colour;
        p.image = Ref<Image>(img);
    }
    if (with_text) {
        // Text sits on a child so it can stretch over its parent's rectangle.
        SceneObject* t = engine().create_object("Text", o);
        t->add_component<RectLayout>()->stretch_full();
        Text* text = t->add_component<Text>();
        text->colour = white;
        text->font_size = 16.0f;
        // The label covers its whole parent, so it must not catch touches meant for the button
        // underneath.
        text->raycast_target = false;
        p.text = Ref<Text>(text);
    }
    if (with_button) {
        Button* b = o->add_component<Button>();
        // The operation is bound to this view, not to the button's own object, because the view is
        // where it is registered.
        b->on_click.add(*this, op);
        p.button = Ref<Button>(b);
    }
    return p;
}

SdkOverlayView* SdkOverlayView::build(Engine& engine) {
    SceneObject* root = engine.create_object(object_name);
    engine.keep_alive(root);
    auto* canvas = root->add_component<Canvas>();
    canvas->reference_size = reference;
    canvas->match = 1.0f;
    canvas->sort_order = sort_order;
    root->add_component<RectLayout>()->stretch_full();
    auto* v = root->add_component<SdkOverlayView>();

    for (int i = 0; i < banner_slots; ++i) {
        Part b = v->make(root, "Banner" + std::to_string(i + 1), ad_yellow, true, false, nullptr);
        b.text->colour = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
        v->banners_.push_back(b);
    }

    v->cal_ = v->make(root, "DailyReward", panel_colour, false, false, nullptr);
    v->cal_title_ = v->make(v->cal_.object.get(), "Title", glm::vec4(0.0f), true, false, nullptr);
    v->cal_title_.text->font_size = 24.0f;
    v->cal_title_.text->bold = true;
    for (int i = 0; i < tile_slots; ++i)
        v->tiles_.push_back(v->make(v->cal_.object.get(), "Day" + std::to_string(i + 1), tile_colour, true, false, nullptr));
    v->cal_claim_ = v->make(v->cal_.object.get(), "Claim", next_colour, true, true, "claim");
    v->cal_close_ = v->make(v->cal_.object.get(), "Close", tile_colour, true, true, "close_calendar");
    v->cal_close_.text->text = "X";
    // The panel is itself the button. Its picture and text are not raycast targets, so a press on
    // either still hides the panel.
    v->cal_reward_ = v->make(v->cal_.object.get(), "RewardPanel", ad_dark, false, true, "hide_reward_panel");
    v->cal_picture_ = v->make(v->cal_reward_.object.get(), "Picture", white, false, false, nullptr);
    v->cal_picture_.image->preserve_aspect = true;
    v->cal_picture_.image->raycast_target = false;
    v->cal_reward_text_ = v->make(v->cal_reward_.object.get(), "Text", glm::vec4(0.0f), true, false, nullptr);

    v->ad_ = v->make(root, "Ad", ad_dark, false, false, nullptr);
    v->ad_label_ = v->make(v->ad_.object.get(), "Label", ad_yellow, true, false, nullptr);
    v->ad_label_.text->text = "TEST AD";
    v->ad_label_.text->bold = true;
    v->ad_label_.text->colour = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    v->ad_body_ = v->make(v->ad_.object.get(), "Body", glm::vec4(0.0f), true, false, nullptr);
    v->ad_body_.text->font_size = 28.0f;
    v->ad_close_ = v->make(v->ad_.object.get(), "Close", white, true, true, "close_ad");
    v->ad_close_.text->colour = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);

    // Escape (a phone's back button) closes the reward panel, then the calendar, before any panel
    // of the game's under them: the calendar opens over the menu, whose own Escape asks to leave.
    auto escape = [&](Part& p, const char* op, int priority) {
        auto* k = p.object->add_component<KeyBinding>();
        k->key = "escape";
        k->priority = priority;
        k->actions.add(*v, op);
    };
    escape(v->cal_, "close_calendar", escape_priority);
    escape(v->cal_reward_, "hide_reward_panel", escape_priority + 1);

    // Start these hidden and let sync() switch them on. It returns before reaching cal_reward_
    // while the calendar is closed, so that part would otherwise keep the state it was made with.
    for (auto* p : {&v->banners_[0], &v->banners_[1], &v->cal_, &v->cal_reward_, &v->ad_}) show(*p, false);
    // Fills the overlay at once instead of leaving it blank until the first late frame.
    v->sync();
    return v;
}

// Called every frame, so it touches the object only when its state really changes.
void SdkOverlayView::show(Part& p, bool on) {
    if (p.object && p.object->active_self() != on) p.object->set_active(on);
}

// Both rectangles are in canvas coordinates, while the layout wants an offset from the parent. A
// label at x 108 in an ad at x 100 gets position 8.
void SdkOverlayView::place(Part& p, const OverlayRect& r, const OverlayRect& parent) {
    if (!p.layout) return;
    p.layout->position = {r.x - parent.x, r.y - parent.y};
    p.layout->size = {r.w, r.h};
}

// The size handed to the ad and calendar layouts, in canvas units so that their rectangles can be
// placed unscaled. A fixed window size stands in when there is no UiSystem, and the reference size
// when there is no Canvas.
glm::vec2 SdkOverlayView::canvas_size() const {
    glm::vec2 window{1280.0f, 720.0f};
    if (auto* ui = engine().system<UiSystem>()) window = ui->window_size;
    if (auto* c = object().get_component<Canvas>()) return c->size_for(window);
    return reference;
}

void SdkOverlayView::on_late_frame() { sync(); }

// The ads come first because the calendar half returns early when its screen is closed.
void SdkOverlayView::sync() {
    glm::vec2 size = canvas_size();
    OverlayRect whole{0, 0, size.x, size.y};

    // Ads: banners first, the full-screen ad over everything.
    std::vector<AdPanel> panels = ads().overlay(size);
    std::size_t banner = 0;
    // Points into `panels`, which must stay unchanged while this is used. If several panels are
    // not banners, the last one wins.
    const AdPanel* full = nullptr;
    for (const AdPanel& p : panels) {
        if (p.kind != AdPanel::Kind::banner) {
            full = &p;
            continue;
        }
        if (banner >= banners_.size()) continue;  // more banners than slots: only the first are drawn
        Part& slot = banners_[banner++];
        place(slot, p.rect, whole);
        slot.text->text = p.label + "  " + p.text;
        show(slot, true);
    }
    // Hides slots that an earlier frame may have filled. With one banner on screen, `banner` is 1
    // here and only the second slot is hidden.
    for (; banner < banners_.size(); ++banner) show(banners_[banner], false);
    if (full) {
        place(ad_, full->rect, whole);
        place(ad_label_, {full->rect.x + 8, full->rect.y + 8, 80, 24}, full->rect);
        // The body takes the middle third: in an ad 360 high it starts at offset 120 and is 120
        // high.
        place(ad_body_, {full->rect.x, full->rect.y + full->rect.h / 3, full->rect.w, full->rect.h / 3}, full->rect);
        ad_body_.text->text = full->text + "\n" + full->unit;
        place(ad_close_, full->close_button, full->rect);
        ad_close_.text->text = full->close_text;
    }
    show(ad_, full != nullptr);

    // The daily reward screen.
    DailyRewardScreen& screen = daily_rewards().screen();
    show(cal_, screen.is_open());
    // Hiding cal_ is enough; its children keep their old contents until the screen opens again.
    if (!screen.is_open()) return;
    DailyRewardLayout l = screen.layout(size);
    place(cal_, l.panel, whole);
    place(cal_title_, {l.panel.x, l.panel.y + 8, l.panel.w, 32}, l.panel);
    cal_title_.text->text = l.title;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        bool on = i < l.tiles.size();
        show(tiles_[i], on);
        if (!on) continue;
        const auto& t = l.tiles[i];
        place(tiles_[i], t.rect, l.panel);
        tiles_[i].text->text = t.caption;
        // `next` is tested first, so it decides the colour even if the tile is also marked
        // claimed.
        tiles_[i].image->colour = t.next ? next_colour : t.claimed ? claimed_colour : tile_colour;
    }
    place(cal_claim_, l.claim_button, l.panel);
    cal_claim_.text->text = l.claim_text;
    cal_claim_.button->interactable = l.claim_interactable;
    place(cal_close_, l.close_button, l.panel);
    show(cal_reward_, l.reward_panel);
    if (l.reward_panel) {
        place(cal_reward_, l.reward_rect, l.panel);
        place(cal_picture_, l.reward_picture_rect, l.reward_rect);
        // The text fills the space from the picture's end to the panel's end. For a panel at y
        // 100, 200 high, and a picture at y 110, 120 high, it starts at 230 and is 70 high, ending
        // at 300 with the panel.
        place(cal_reward_text_,
              {l.reward_rect.x, l.reward_picture_rect.y + l.reward_picture_rect.h, l.reward_rect.w,
               l.reward_rect.y + l.reward_rect.h - l.reward_picture_rect.y - l.reward_picture_rect.h},
              l.reward_rect);
        cal_reward_text_.text->text = l.reward_text;
        // Loads a texture only when the name changes, not on every frame.
        if (l.reward_picture != picture_shown_) {
            // Stored before the load is tried, so a picture that fails is warned about once and
            // not retried until the name changes.
            picture_shown_ = l.reward_picture;
            // Cleared first, so an empty name or a failed load does not leave the previous picture
            // showing.
            cal_picture_.image->sprite.reset();
            if (!picture_shown_.empty()) {
                try {
                    cal_picture_.image->sprite = engine().assets().get<Texture>("texture", picture_shown_);
                } catch (const std::exception& e) {
                    log::warn("daily rewards: picture '{}' cannot be shown: {}", picture_shown_, e.what());
                }
            }
        }
    }
}

void SdkOverlayView::CloseAd() { ads().close_full_screen(); }
void SdkOverlayView::Claim() { daily_rewards().screen().press_claim(); }
void SdkOverlayView::CloseCalendar() { daily_rewards().screen().close(); }
void SdkOverlayView::HideRewardPanel() { daily_rewards().screen().hide_reward_panel(); }

}  // namespace tf

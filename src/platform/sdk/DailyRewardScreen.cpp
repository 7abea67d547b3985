/*
 * Keeps only the open flags and the reward panel's contents; prizes, the next day and the claim
 * state are read from the calendar on each call. click() runs layout() for the given window size
 * and tests the point against the resulting rectangles, so drawing must use the same size for the
 * hits to match. A press on the claim button runs the calendar's claim(), whose handler can show
 * the reward panel here before the press returns.
 */
#include "platform/sdk/DailyRewardScreen.h"

#include <algorithm>

#include "platform/sdk/DailyRewardCalendar.h"

namespace tf {

void DailyRewardScreen::open() { open_ = true; }

// Hides the reward panel too, so a later open() does not bring it back.
void DailyRewardScreen::close() {
    open_ = false;
    reward_panel_ = false;
}

void DailyRewardScreen::reset() {
    open_ = false;
    reward_panel_ = false;
    picture_.clear();
    text_.clear();
}

bool DailyRewardScreen::claim_interactable() const { return calendar_.can_claim(); }

int DailyRewardScreen::press_claim() { return claim_interactable() ? calendar_.claim() : 0; }

DailyRewardLayout DailyRewardScreen::layout(glm::vec2 screen) const {
    DailyRewardLayout l;
    // Relative to a short side of 360, but at least half size: 720 x 1280 gives 2, 100 x 300 gives
    // 0.5.
    float scale = std::max(0.5f, std::min(screen.x, screen.y) / 360.0f);
    float m = 16 * scale;
    l.panel = {m, m, screen.x - 2 * m, screen.y - 2 * m};
    l.close_button = {l.panel.x + l.panel.w - 40 * scale, l.panel.y + 8 * scale, 32 * scale, 32 * scale};

    const auto& prizes = calendar_.prizes();
    int next = calendar_.next_day();
    bool claimed_today = calendar_.claimed_today();
    // At least 1, so an empty list does not divide by zero below. Ten prizes give 7 per row and
    // (10 + 6) / 7 = 2 rows.
    std::size_t n = std::max<std::size_t>(1, prizes.size());
    std::size_t per_row = std::min<std::size_t>(n, 7);
    std::size_t rows = (n + per_row - 1) / per_row;
    float top = l.panel.y + 48 * scale, bottom = l.panel.y + l.panel.h - 64 * scale;
    float gap = 8 * scale;
    float tw = (l.panel.w - 2 * m - gap * static_cast<float>(per_row - 1)) / static_cast<float>(per_row);
    // Tiles are square until the rows no longer fit above bottom; then they get flatter.
    float th = std::min(tw, ((bottom - top) - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows));
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const DailyPrize& p = prizes[i];
        DailyRewardLayout::Tile t;
        std::size_t r = i / per_row, c = i % per_row;
        t.rect = {l.panel.x + m + static_cast<float>(c) * (tw + gap), top + static_cast<float>(r) * (th + gap), tw, th};
        t.day = p.day;
        t.kind = p.kind;
        t.picture = p.picture;
        t.caption = "Day " + std::to_string(p.day) + "\n" +
                    (!p.label.empty() ? p.label : p.amount >= 1 ? std::to_string(p.amount) + " " + p.kind : p.kind);
        // The tile of next_day() is next before today's claim and claimed after it.
        t.next = p.day == next && !claimed_today;
        t.claimed = p.day < next || (claimed_today && p.day == next);
        l.tiles.push_back(std::move(t));
    }
    l.claim_interactable = claim_interactable();
    l.claim_text = l.claim_interactable ? "Claim" : "Come back tomorrow";
    l.claim_button = {screen.x / 2 - 80 * scale, l.panel.y + l.panel.h - 52 * scale, 160 * scale, 40 * scale};
    l.reward_panel = reward_panel_;
    l.reward_rect = {screen.x / 2 - 120 * scale, screen.y / 2 - 90 * scale, 240 * scale, 180 * scale};
    l.reward_picture_rect = {screen.x / 2 - 40 * scale, l.reward_rect.y + 16 * scale, 80 * scale, 80 * scale};
    l.reward_picture = picture_;
    l.reward_text = text_;
    return l;
}

bool DailyRewardScreen::click(glm::vec2 point, glm::vec2 screen) {
    if (!open_) return false;
    DailyRewardLayout l = layout(screen);
    if (reward_panel_) {
        // The reward panel sits over everything; a tap dismisses it.
        if (l.reward_rect.contains(point)) hide_reward_panel();
        // Taps outside the panel are taken but do nothing, so the buttons beneath stay out of
        // reach.
        return true;
    }
    if (l.close_button.contains(point)) close();
    else if (l.claim_button.contains(point)) press_claim();
    return true;
}

}  // namespace tf

#pragma once
// The daily reward calendar's screen: the prize tiles, a claim button and a reward panel with a
// picture and a text label, which the game's claim handler fills in. Laid out as plain rectangles
// for the renderer to draw and the pointer to click.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdk/AdOverlay.h"

namespace tf {

class DailyRewardCalendar;

struct DailyRewardLayout {
    struct Tile {
        OverlayRect rect;
        int day = 0;
        std::string kind, picture, caption;  // caption: "Day 3\n100 Coins"
        bool claimed = false, next = false;
    };
    OverlayRect panel;
    std::string title = "Daily Reward";
    std::vector<Tile> tiles;
    OverlayRect claim_button;
    std::string claim_text;
    bool claim_interactable = false;
    OverlayRect close_button;
    bool reward_panel = false;
    OverlayRect reward_rect, reward_picture_rect;
    std::string reward_picture, reward_text;
};

class DailyRewardScreen {
public:
    explicit DailyRewardScreen(DailyRewardCalendar& calendar) : calendar_(calendar) {}

    void open();
    void close();
    bool is_open() const { return open_; }

    bool claim_interactable() const;
    // The claim button: claims when interactable; returns the claimed day or 0.
    int press_claim();

    // What the game's claim handler shows.
    void show_reward_panel() { reward_panel_ = true; }
    void hide_reward_panel() { reward_panel_ = false; }
    bool reward_panel_visible() const { return reward_panel_; }
    void set_reward_picture(std::string picture) { picture_ = std::move(picture); }
    const std::string& reward_picture() const { return picture_; }
    void set_reward_text(std::string text) { text_ = std::move(text); }
    const std::string& reward_text() const { return text_; }

    DailyRewardLayout layout(glm::vec2 screen) const;
    // A click while open: the claim button, the close button, or a tap on the reward panel (which
    // hides it). Returns true when the screen took the click (it covers the whole window).
    bool click(glm::vec2 point, glm::vec2 screen);

    void reset();

private:
    DailyRewardCalendar& calendar_;
    bool open_ = false;
    bool reward_panel_ = false;
    std::string picture_, text_;
};

}  // namespace tf

#pragma once
// The garage: sits on the bike model of the menu's stage, turns it, lets the player browse the
// bikes, sells them for coins and remembers which are owned and which was chosen. A bike differs
// from the others only by its paint, put on the three bike materials that the riding bike of the
// level scenes shares.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Game.h"

namespace tf {

class Button;
class Text;
class Image;
class Material;
class Texture;

class Bike_Customization : public Component {
public:
    TF_STATIC(Bike_Customization, Ref<Bike_Customization>, Instance);

    std::shared_ptr<Material> bikeBlack, bikeRef, bikeBody;
    std::vector<std::shared_ptr<Texture>> bikeTexture;  // one per bike; its length is the number of bikes
    std::vector<bool> bikebuyed;
    std::vector<std::string> NamesText;
    int price = 0;
    int index = 0;
    Ref<Button> playButton, buyButton;
    Ref<Text> buyText, moneyText, CurrentnameText;
    Ref<Image> sadEmoji;
    glm::vec4 goldColor{1.0f, 0.84f, 0.0f, 1.0f};
    int rotatespeed = 0;

    void on_create() override;
    void on_activate() override;
    void on_deactivate() override;
    void on_first_frame() override;
    void on_frame() override;

    void Next_bike(int i);
    void previous_bike(int i);
    void bike_Buy();
    void functions();
    void Unlock_Bikes();
    void HidebikePanel();

    int bike_count() const { return static_cast<int>(bikeTexture.size()); }
    bool owned(int k) const;
    // Marks bike k as owned in this garage (outside the list: nothing).
    void set_owned(int k);

private:
    void paint(int k);
    void show_bike();
    void show_name();
    void show_usable();

    // The owned bike last on display: its paint goes back on the materials when the garage is
    // left, so no unowned bike is ridden.
    int chosen_ = 0;
    bool garage_started_ = false;
};

}  // namespace tf

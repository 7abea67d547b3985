#include "menus/Bike_Customization.h"

#include "platform/Game.h"

namespace tf {

Ref<Bike_Customization> Bike_Customization::Instance = Ref<Bike_Customization>::labelled("Bike_Customization::Instance");

void Bike_Customization::on_create() { Instance = this; }

TF_COMPONENT(Bike_Customization) {
    register_static_reset([] {
        Bike_Customization::Instance = nullptr;
    });
}

}  // namespace tf

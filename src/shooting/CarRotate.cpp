#include "shooting/CarRotate.h"

#include "platform/Game.h"

namespace tf {

Ref<CarRotate> CarRotate::instance = Ref<CarRotate>::labelled("CarRotate::instance");

void CarRotate::on_create() {
    if (!instance) instance = this;
}

TF_COMPONENT(CarRotate) {
    register_static_reset([] {
        CarRotate::instance = nullptr;
    });
}

}  // namespace tf

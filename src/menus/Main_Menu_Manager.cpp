#include "menus/Main_Menu_Manager.h"

#include "platform/Game.h"
#include "platform/app/Scenario.h"

namespace tf {

int Main_Menu_Manager::val = 0;
Ref<Main_Menu_Manager> Main_Menu_Manager::Instance = Ref<Main_Menu_Manager>::labelled("Main_Menu_Manager::Instance");

void Main_Menu_Manager::on_create() { Instance = this; }

TF_COMPONENT(Main_Menu_Manager) {
    // Scripts read the static as `Main_Menu_Manager.val`.
    ScenarioRunner::register_subject("Main_Menu_Manager.val", [](ScenarioContext&, const std::vector<std::string>&) {
        return Value(Main_Menu_Manager::val);
    });
    register_static_reset([] {
        Main_Menu_Manager::val = 0;
        Main_Menu_Manager::Instance = nullptr;
    });
}

}  // namespace tf

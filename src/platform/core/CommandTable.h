#pragma once
// Dispatchers that take a command text (buttons pass "pause", "retry", "home"...): each text names
// one member of the dispatching component. Texts match exactly, case-sensitive; any other text does
// nothing. The table is built once per class:
//
//   void Game_controller::Main_Manue(std::string s) {
//       static const CommandTable<Game_controller> commands{
//           {"pause", &Game_controller::pause_command},
//           {"resume", &Game_controller::resume_command},
//       };
//       commands.run(*this, s);
//   }
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace tf {

template <class C>
class CommandTable {
public:
    // A member of C without arguments, or any callable taking the component.
    using Step = std::function<void(C&)>;

    CommandTable(std::initializer_list<std::pair<const char*, Step>> entries) {
        for (const auto& [text, step] : entries) {
            // Two rows for one text would silently drop one of them.
            if (!steps_.emplace(text, step).second)
                throw std::logic_error(std::string("command table: \"") + text + "\" is listed twice");
        }
    }

    // Runs the member the text names; false (and nothing done) for any other text.
    bool run(C& self, std::string_view command) const {
        auto it = steps_.find(command);
        if (it == steps_.end()) return false;
        it->second(self);
        return true;
    }
    bool has(std::string_view command) const { return steps_.find(command) != steps_.end(); }
    std::size_t size() const { return steps_.size(); }

private:
    std::map<std::string, Step, std::less<>> steps_;
};

}  // namespace tf

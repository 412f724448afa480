#pragma once
// A skill book that knows the kinds of the skills of a table; any other
// skill has no record (-1).
#include <cstdint>
#include <map>

#include "client/characters/user_dialogs.h"

namespace cvchars::test {

class SkillBook : public client::characters::UserDialogs {
 public:
  std::map<int32_t, int32_t> kinds;  // skill id -> kind
  int32_t skillKind(int32_t id, int32_t) override {
    auto found = kinds.find(id);
    return found != kinds.end() ? found->second : -1;
  }
};

}  // namespace cvchars::test

#pragma once
// The friends window's calls into the scripts: a function of a global
// table with its arguments, checked silently or under labels, a failure
// logged under the call's label; and the row colours the scripts give.
#include <lua.h>

#include <functional>

#include "client/dialogs/social/friends_dialog.h"

namespace client::dialogs::friend_scripts {

// The labels of a call: a null check label checks silently.
struct Labels {
  const char* table = nullptr;
  const char* function = nullptr;
  const char* error = "";
};

// Pushes the arguments and answers their count.
using PushArguments = std::function<int(lua_State* L)>;
// Reads the one result at the stack top; throws std::runtime_error for a
// result of the wrong type, which counts as a failed call.
using ReadResult = std::function<void(lua_State* L)>;

// table.function called with the arguments. False when there is no state,
// the table or the function is missing, or the call failed (logged under
// the error label).
bool Call(const char* table, const char* function, const Labels& labels,
          const PushArguments& push = {}, const ReadResult& read = {});

// A boolean answer; neutral when the call did not answer one.
bool AskBoolean(const char* table, const char* function, const Labels& labels, bool neutral,
                const PushArguments& push = {});

// "Sociality.SocFriendColor.<field>": a table of four numbers, or the
// default (0, 0, 0, 255).
FriendRowColour RowColour(const char* field);

}  // namespace client::dialogs::friend_scripts

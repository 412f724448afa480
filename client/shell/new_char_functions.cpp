// The character creation's script function.
#include "client/shell/new_char_functions.h"

#include <luabind/luabind.hpp>

#include "client/bindings/client_function_groups.h"
#include "client/shell/new_char_dialog.h"

namespace client::shell {
namespace {

// Gives scripts one query, which reads the chosen sex from the creation dialog.
luabind::scope newCharFunctions() {
  return luabind::def("selectNewCharIsMale", &SelectNewCharIsMale);
}

}  // namespace

// Without a created dialog the answer is true, and Instance() is not reached.
bool SelectNewCharIsMale() {
  return !CDlgSelect_NewChar::isCreated() || CDlgSelect_NewChar::Instance()->sex() == 0;
}

void installNewCharFunctions() {
  // The static's initializer runs once, so repeated calls register the group a single time.
  static const bool installed =
      cvbind::addClientFunctions(cvbind::FunctionGroup::Second, &newCharFunctions);
  (void)installed;
}

}  // namespace client::shell

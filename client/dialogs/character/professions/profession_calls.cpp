// The game's calls of the profession dialog through its dialogs point.
#include "client/dialogs/character/profession_dialog.h"

namespace client::dialogs {

bool ProfessionDialogCall(std::string_view operation, int64_t, int64_t& answer) {
  answer = 0;
  if (operation != "reset") return false;
  if (CDlgProfession* dialog = CDlgProfession::existing()) dialog->reset();
  return true;
}

}  // namespace client::dialogs

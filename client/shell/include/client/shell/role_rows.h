#pragma once
// The role list of the selection stage ("select_operate.xml"): one row per
// role with its window, its check box and its name and level labels; the
// chosen row's box checked. Its keys go to the selection object: Enter
// enters the world unless a message box is open, Escape goes back to the
// login, Up and Down move the row. The button bar, the delete confirmation
// and the creation scene come with their own dialogs. Main thread only.
#include <cstdint>
#include <functional>

#include "client/game/messages/login_messages.h"
#include "orvix/engine/gui/dialog.h"

namespace client::shell {

class CSelect;

class RoleRowsDialog : public orvix::engine::CDlgBase {
 public:
  static constexpr int kRows = 5;

  // The dialog, created hidden on first use from the layout folder.
  static RoleRowsDialog* Instance(const char* layoutFolder = "/gui/");
  static bool isCreated();
  static void destroy();
  // The selection object the keys go to.
  static void SetSelect(std::function<CSelect*()> select);

  ~RoleRowsDialog() override;

  int32_t ProcessKeyDown(uint32_t key) override;
  void onInitDlg() override;

  void hideRows();
  // Fills the row (0 to 4; others are ignored) and shows its window.
  void setRow(int32_t row, const cvgame::msg::RoleRecord& role, const char* levelFormat = nullptr);
  // Checks the row's box and unchecks the others.
  void selectRow(int32_t row);
  int32_t selectedRow() const { return selectedRow_; }
  // The name label's text of the row.
  std::string rowName(int32_t row);

 private:
  RoleRowsDialog() = default;
  orvix::engine::Widget* rowControl(const char* kind, int32_t row);

  int32_t selectedRow_ = -1;
};

}  // namespace client::shell

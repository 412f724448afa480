#pragma once
// The role list of the selection stage ("select_operate.xml"): one row per
// role with its window, its check box and its name, level, job, place and
// race labels; the chosen row's box checked and disabled. A click on a
// row's box chooses that row. Its keys go to the selection object: Enter
// enters the world unless a message box is open, Escape goes back to the
// login, Up and Down move the row, the release of Delete opens the delete
// confirmation. While a delete confirmation is open the list leaves every
// key to it. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "client/game/messages/login_messages.h"
#include "orvix/engine/gui/dialog.h"

namespace client::shell {

class CSelect;

// The texts of a row beyond the name; an empty function leaves its label
// empty.
struct RoleRowTexts {
  std::function<std::string(uint16_t jobBits)> jobs;
  std::function<std::string(uint8_t raceBits)> races;
  std::function<std::string(int16_t mapId, const float position[3])> place;
};

// The selection object the selection dialogs work on (null: none).
CSelect* SelectDialogsTarget();

inline constexpr uint32_t kSelectKeyDelete = 70;

class CDlgSelect_Operate : public orvix::engine::CDlgBase {
 public:
  static constexpr int kRows = 5;

  // The dialog, created hidden on first use from the layout folder.
  static CDlgSelect_Operate* Instance(const char* layoutFolder = "/gui/");
  static bool isCreated();
  static void destroy();
  // The selection object the dialogs' choices go to.
  static void SetSelect(std::function<CSelect*()> select);
  static void SetRowTexts(RoleRowTexts texts);

  ~CDlgSelect_Operate() override;

  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  int32_t ProcessKeyDown(uint32_t key) override;
  int32_t ProcessKeyUp(uint32_t key) override;
  void Show(bool show, bool withSound) override;
  void onInitDlg() override;

  void hideRows();
  // Fills the row (0 to 4; others are ignored) and shows its window.
  void setRow(int32_t row, const cvgame::msg::RoleRecord& role, const char* levelFormat = nullptr);
  // Checks and disables the row's box and unchecks and enables the others.
  void selectRow(int32_t row);
  int32_t selectedRow() const { return selectedRow_; }
  // The name label's text of the row.
  std::string rowName(int32_t row);

 private:
  CDlgSelect_Operate() = default;
  orvix::engine::Widget* rowControl(const char* kind, int32_t row);

  int32_t selectedRow_ = -1;
};

}  // namespace client::shell

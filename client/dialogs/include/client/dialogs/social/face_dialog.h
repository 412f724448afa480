#pragma once
// CDlgFace, the action grid ("face.xml"): one cell per entry of
// "actionicon.xml", faces and body actions. A click (or a chat command
// word, or an action-bar entry) asks the server to play the entry on the
// local player (request 425); the server's 426 plays an action or sets the
// face variant on a player's character. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/dialogs/single_dialog.h"
#include "client/dialogs/social/action_icons.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_cell;
class Widget;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine
namespace client::hud {
class ActionBarInfo;
}

namespace client::dialogs {

// Makes the grid the message table's handler of 426, or removes it.
void LinkFaceMessages(bool link);

class CDlgFace : public SingleDialog<CDlgFace> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgFace";
  static constexpr std::string_view kLayout = "face.xml";
  static constexpr std::string_view kIconFile = "actionicon.xml";

  CDlgFace();
  ~CDlgFace() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the grid, loads the entries and fills the cells.
  void onInitDlg() override;
  // A left click on the grid performs the clicked slot (2).
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Without a tooltip of the widget's own: the pointed entry's line.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // Reads "actionicon.xml" of the configuration folder.
  void loadIcon();
  void fillCells();
  // The entry at the index: refused with "STRING_ERROR_FACE" past the
  // entries; nothing during a timed action; "CURRENT_STATE_CANNT_USE_ACTION"
  // in a state that forbids actions; else request 425 and the entry's sound
  // unless the last one still plays.
  void doFace(uint8_t index);
  // The first entry whose first or second word is the word.
  void doFaceByCommand(const char* word);
  // The grid and a slot of an entry: kind 5 with the index.
  bool getDragInfo(orvix::engine::Widget* widget, int32_t index,
                   client::hud::ActionBarInfo& drag) const;
  // 426 (the whole message): 0 handled, 1 refused.
  int32_t onA2CFaceAction(const uint8_t* message, uint32_t length);

  const std::vector<ActionIcon>& entries() const { return entries_; }
  orvix::engine::GUI_cell* grid() const;

 private:
  std::vector<ActionIcon> entries_;
  orvix::utils::AutoRef<orvix::engine::Widget> grid_;
  uint32_t soundTag_ = 0;
};

}  // namespace client::dialogs

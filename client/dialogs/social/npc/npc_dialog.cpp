// The NPC dialog's window: its controls, showing and hiding, the end of
// the contact and the title.
#include "client/dialogs/social/npc_dialog.h"

#include "client/data/text_format.h"
#include "client/dialogs/character/quest_log.h"
#include "npc_dialog_world.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"

namespace client::dialogs {

// Binds the controls of the NPC window by name and drives its visibility and title. Controls that
// are missing or of the wrong type stay null, and the methods test for that before they use them.
// Two ways of hiding exist and must not be mixed up: hide() only takes the window away, while
// closeDialog() first ends the user's contact with the NPC. Both end in Show, which also resets
// the guild name input.
CDlgNPC::CDlgNPC() = default;
CDlgNPC::~CDlgNPC() = default;

bool CDlgNPC::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgNPC::onInitDlg() {
  // The second argument only carries the wanted type; the null pointer is never dereferenced.
  auto bind = [this](const char* name, auto* typed) {
    orvix::engine::Widget* found = findCtrl(name);
    using Type = std::remove_pointer_t<decltype(typed)>;
    return orvix::utils::AutoRef<orvix::engine::Widget>(
        dynamic_cast<Type*>(found) != nullptr ? found : nullptr);
  };
  content_ = bind("npcdialog.edit.content", static_cast<orvix::engine::GUI_editlog*>(nullptr));
  title_ = bind("npcdialog.label.title", static_cast<orvix::engine::Widget*>(nullptr));
  guildNameInput_ =
      bind("npcdialog.edit.guildNameInput", static_cast<orvix::engine::GUI_edit*>(nullptr));
  portrait_ = bind("npcdialog.label.image", static_cast<orvix::engine::Widget*>(nullptr));
  if (orvix::engine::GUI_editlog* log = content()) log->setAutoScroll(false);
  if (orvix::engine::GUI_edit* input = guildNameInput()) {
    input->setVisible(false);
    input->setMaxBytes(kGuildNameBytes);
  }
}

orvix::engine::GUI_editlog* CDlgNPC::content() const {
  // The cast relies on onInitDlg having stored either a GUI_editlog or null in content_.
  return static_cast<orvix::engine::GUI_editlog*>(content_.get());
}

orvix::engine::GUI_edit* CDlgNPC::guildNameInput() const {
  return static_cast<orvix::engine::GUI_edit*>(guildNameInput_.get());
}

void CDlgNPC::Show(bool show, bool withSound) {
  if (show) {
    // An open quest log is hidden before this window comes up.
    if (CQuestManage::isShow()) CQuestManage::existing()->Show(false, true);
  } else {
    cvgame::world::CGame* game = npc_world::game();
    // The input is reset only while the game is in its in-game stage, not resetting its dialogs,
    // and has a local player.
    if (game != nullptr && game->getStage() == client::characters::kGameStageInGame &&
        !game->isDialogReset() && game->getUser() != nullptr)
      showGuildInput(false);
  }
  orvix::engine::CDlgBase::Show(show, withSound);
}

void CDlgNPC::showGuildInput(bool show) {
  orvix::engine::GUI_edit* input = guildNameInput();
  if (input == nullptr) return;
  input->setVisible(show);
  // Clearing on hide keeps a half-typed name from showing up at the next contact.
  if (!show) input->setCaption(u"");
}

void CDlgNPC::OnDismiss() {
  if (client::characters::CClientCharUser* user = npc_world::user()) user->npcContactOver();
}

void CDlgNPC::hideDialog() {
  if (CDlgNPC* dialog = existing()) dialog->hide();
}

void CDlgNPC::hide() { Show(false, true); }

// The contact ends even when the window is already hidden, and without a local player only the
// hiding is left.
void CDlgNPC::closeDialog() {
  if (client::characters::CClientCharUser* user = npc_world::user()) user->npcContactOver();
  hide();
}

void CDlgNPC::setNpcName(const char* name) {
  if (!title_) return;
  // A null name is formatted as an empty one.
  title_->setCaptionString(cvdata::FormatText(npc_world::text("NPC_DIALOG_NAME").c_str(),
                                              {name != nullptr ? name : ""}));
}

}  // namespace client::dialogs

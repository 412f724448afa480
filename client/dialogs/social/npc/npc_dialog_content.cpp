// The NPC dialog's content: the text expanded by the string transform and
// its second pass, kept, shown with its links, and shown again.
#include "client/dialogs/social/npc_dialog.h"
#include "npc_dialog_world.h"
#include "orvix/engine/gui/gui_editlog.h"

namespace client::dialogs {

void CDlgNPC::SetDlgContent(const char* text) {
  orvix::engine::GUI_editlog* log = content();
  if (log != nullptr) log->setCaption(u"");
  const char16_t* expanded =
      client::hud::CStringTransform::instance().TransformStr(text != nullptr ? text : "");
  transform_.setText(expanded);
  lastContent_ = transform_.nextSegment();
  if (log != nullptr) log->addLineW(lastContent_, false);
  npc_world::callScript("[CDlgNPC::SetDlgContent]", "CDlgNPC::SetDlgContent",
                        {"BeginnersGuide", "onDlgNPCContentChange"});
}

void CDlgNPC::restoreContent() {
  orvix::engine::GUI_editlog* log = content();
  if (log == nullptr) return;
  log->setCaption(u"");
  log->addLineW(lastContent_, false);
}

}  // namespace client::dialogs

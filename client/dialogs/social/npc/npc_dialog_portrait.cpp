// The NPC dialog's portrait: the picture and source rectangle of a look
// record (the charlook entry), of an NPC character or of a look id.
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/dialogs/social/npc_dialog.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

// Shows an NPC's picture from its look record, found either through the character or by look id.
// Both entry points first hide the portrait and then hand the record's file name and source
// rectangle to this method. It makes the portrait visible only once the file is known to exist, so
// a failure leaves the portrait hidden, not showing the previous NPC. The form text only tells the
// two callers apart in the log.
void CDlgNPC::showPortraitPicture(const std::string& picture, const int32_t (&rect)[4],
                                  const char* form) {
  if (picture.empty() || !q5Kernel_IsFileExist(picture.c_str())) {
    orvix::kernel::LogError("[CDlgNPC::SetPortrait(%s)]: Pic(%s) not find! \r\n", form,
                            picture.c_str());
    return;
  }
  if (!portrait_) return;
  portrait_->setVisible(true);
  portrait_->setImageFile(picture.c_str());
  portrait_->setImageTexelsAllSlots(rect);
}

void CDlgNPC::SetPortrait(client::characters::CClientCharBase* npc) {
  if (portrait_) portrait_->setVisible(false);
  if (npc == nullptr) {
    orvix::kernel::LogError("[CDlgNPC::SetPortrait]: !pNPC \r\n");
    return;
  }
  const client::characters::CharModelConfig* record = npc->_pModelConfig;
  // A character without a record or picture is normal here and isn't logged, unlike in
  // SetPortraitByLookID.
  if (record == nullptr || record->_strPortrait.empty()) return;
  showPortraitPicture(record->_strPortrait, record->_aPortraitRect, "pNPC");
}

void CDlgNPC::SetPortraitByLookID(uint32_t lookId) {
  if (portrait_) portrait_->setVisible(false);
  const client::characters::CharModelConfig* record = client::characters::GetModelConfig(lookId);
  if (record == nullptr) {
    orvix::kernel::LogError("[CDlgNPC::SetPortrait(LookID)]: not find lookid(%d)! \r\n",
                            static_cast<int>(lookId));
    return;
  }
  // An empty picture name isn't filtered before this call, so it ends up in the log as a picture
  // not found.
  showPortraitPicture(record->_strPortrait, record->_aPortraitRect, "LookID");
}

}  // namespace client::dialogs

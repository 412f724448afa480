// The server's title messages: the title a player wears (389), a title the
// user loses (390) and one the user gains (430). A message shorter than
// its fields is refused with its record's line.
#include <string>

#include "../../items/inventory/inventory_message_steps.h"
#include "../equip/equip_services.h"
#include "../equip/equip_world.h"
#include "client/data/item_db.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/game/messages/inventory_messages.h"
#include "client/hud/common/buffer_dialog.h"
#include "orvix/kernel/logger.h"
#include "title_world.h"
#include "zephrin/game_records.h"

namespace client::dialogs {

namespace {
// A name shorter than this gives no hint of its loss.
constexpr size_t kShortestName = 2;

orvix::kernel::bxMPID mpidOf(const cvgame::msg::Mpid& mpid) {
  return orvix::kernel::bxMPID{mpid.words[0], mpid.words[1]};
}

// Without a known id for the local player the answer is false, and a title message is then handled
// as another player's.
bool isUser(const orvix::kernel::bxMPID& player) {
  orvix::kernel::bxMPID user;
  return equip_services::UserMpid(user) && user == player;
}
}  // namespace

// Another player's message only changes the title over that player's head. The user's own goes on
// to the record, the attributes, the scripts' widget, the buff bar and the hint.
int32_t CDlgEquip::onA2CTitleSelect(const uint8_t* message, uint32_t length) {
  cvgame::msg::TitleSelect select;
  if (!inventory_steps::readMessage(message, length, select)) return -1;
  const orvix::kernel::bxMPID player = mpidOf(select.player);
  if (!isUser(player)) return title_world::SetOtherHeadTitle(player, select.title) ? 0 : -1;
  // The old title is read before the record is overwritten, because the attribute change needs
  // both the title taken off and the one put on.
  const uint8_t worn = m_userProperty.cTitle;
  m_userProperty.cTitle = select.title;
  title_world::UserTitleChanged(worn, select.title);
  updateLuaTitleWidget(select.title);
  if (select.title == kNoTitle) {
    // Taking the entry off uses only a bar that already exists; putting one on, below, goes
    // through Instance().
    if (client::hud::DlgBuffer* bar = client::hud::DlgBuffer::existing())
      bar->removeBuff(&m_titleBuff);
    equip_services::ShowHint("TITLE_UNUSE_HINT");
  } else if (const zephrin::TitleInfoClient* title =
                 cvdata::ItemDBClient::instance().getTitleInfo(select.title)) {
    // The entry takes the new title's icon as its buff id before it is handed to the bar.
    if (title->icon != m_titleBuff.buffId()) m_titleBuff.setBuffId(title->icon);
    if (client::hud::DlgBuffer* bar = client::hud::DlgBuffer::Instance())
      bar->addBuff(&m_titleBuff);
    title_world::ShowHintWith("TITLE_USE_HINT", title->name.c_str());
  } else {
    orvix::kernel::LogError("[CDlgEquip::onA2CTitleSelect] no title %d in the title table\r\n",
                            int{select.title});
  }
  // This runs for all three outcomes above, so the head title follows the record even when the
  // table has no row for the id.
  title_world::SetUserHeadTitle(select.title);
  return 0;
}

int32_t CDlgEquip::addTitle(const uint8_t* message, uint32_t length) {
  cvgame::msg::TitleAdd add;
  if (!inventory_steps::readMessage(message, length, add)) return -1;
  if (add.title >= kNoTitle) {
    orvix::kernel::LogError("[CDlgEquip::addTitle]invalid title index %d.\n", int{add.title});
    return -1;
  }
  // The bit has to be set before refreshTitle, which rebuilds the owned list from the bits. Adding
  // a title already owned leaves the bits as they were but still posts the event.
  setTitleBit(add.title, true);
  equip_world::postEvent(kEventTitleGained, add.title, 0);
  refreshTitle();
  return 0;
}

int32_t CDlgEquip::delTitle(const uint8_t* message, uint32_t length) {
  cvgame::msg::TitleDel del;
  if (!inventory_steps::readMessage(message, length, del)) return -1;
  if (del.title >= kNoTitle) {
    orvix::kernel::LogError("[CDlgEquip::delTitle]invalid title index %d.\n", int{del.title});
    return -1;
  }
  // The scripts hear of the loss while the title's bit is still set; the list they get from
  // refreshTitle afterwards no longer has it.
  title_world::CallScript("[CDlgEquip::onA2CTitleDel]:Title.onDeleteTitle", "Title.onDeleteTitle",
                          static_cast<double>(del.title));
  setTitleBit(del.title, false);
  refreshTitle();
  // The name comes from the item table, not from the owned titles, so it can still be read after
  // the bit is cleared.
  const char* name = cvdata::ItemDBClient::instance().getTitleName(del.title);
  if (name != nullptr && std::string(name).size() >= kShortestName)
    title_world::ShowHintWith("TITLE_DEL", name);
  return 0;
}

}  // namespace client::dialogs

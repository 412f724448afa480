// The mail dialogs on any sequence of the mail results 700 to 706 and the
// player's actions between them, headless, through the message table as
// the client reaches them, on the inbox's and the reader's layouts in the
// GUI folder. Each step is a byte: below 7 it picks a message (700 + the
// byte), whose u16 length and that many bytes after the id follow; 7
// selects the row of the next byte, 8 takes the attachment of the next
// byte, 9 takes the money, 10 forces the expiry step, 11 turns the page,
// 12 closes the reader. After each list (700) that arrives whole the list
// is unread mails first and each group ordered by its value, largest first; after every
// step the list holds at most 60 mails, the selection is none or a listed
// mail, and the reader's cell shows exactly the attachments it counts as
// present. Reads stay within the message under
// ASan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "client/dialogs/items/mail_services.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/mail_messages.h"
#include "client/game/world/game.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/kernel/vfs/vfs.h"
#include "owned_message_steps.h"
#include "support/temp_dir.h"

namespace {

using client::dialogs::CDlgMailInbox;
using client::dialogs::CDlgMailReceive;
namespace msg = cvgame::msg;

constexpr const char* kInboxLayout = R"(<window version="2" id="mail_inbox" closebutton="1">
  <rect value="100,100,300,250"/>
  <button id="mail.inbox.button.leftpage"><rect value="10,220,30,20"/></button>
  <button id="mail.inbox.button.rightpage"><rect value="120,220,30,20"/></button>
  <label id="mail.inbox.label.page"><rect value="50,220,60,20"/></label>
  <cell id="mail.inbox.cell.left" cellwidth="32" cellheight="32" count="6">
    <rect value="10,30,36,186"/></cell>
  <checkbox id="mail.inbox.checkbox.0"><rect value="10,4,60,20"/></checkbox>
  <checkbox id="mail.inbox.checkbox.1"><rect value="80,4,60,20"/></checkbox>
  <label id="mail.inbox.label.name0"><rect value="50,30,80,14"/></label>
  <label id="mail.inbox.label.title0"><rect value="50,45,80,14"/></label>
  <label id="mail.inbox.label.time0"><rect value="140,30,80,14"/></label>
  <editlog id="mail.inbox.editlog.moneyneed0"><rect value="200,45,80,14"/></editlog>
  <label id="mail.inbox.label.moneyneed0"><rect value="140,45,56,14"/></label>
</window>)";

constexpr const char* kReceiveLayout = R"(<window version="2" id="mail_receive" closebutton="1">
  <rect value="0,0,280,290"/>
  <label id="mail.receive.label.name"><rect value="10,10,200,16"/></label>
  <label id="mail.receive.label.title"><rect value="10,30,200,16"/></label>
  <editlog id="mail.receive.editlog.content"><rect value="10,50,260,100"/></editlog>
  <button id="mail.receive.button.trans"><rect value="10,260,60,20"/></button>
  <button id="mail.receive.button.revert"><rect value="80,260,60,20"/></button>
  <button id="mail.receive.button.back"><rect value="150,260,60,20"/></button>
  <button id="mail.receive.button.close"><rect value="220,260,50,20"/></button>
  <cell id="mail.receive.cell.item" cellwidth="32" cellheight="32" count="12">
    <rect value="10,160,216,72"/></cell>
  <cell id="mail.receive.cell.money" cellwidth="32" cellheight="32" count="1">
    <rect value="230,160,36,36"/></cell>
</window>)";

// The inventory the takes count free slots of.
constexpr const char* kItemLayout = R"(<window version="2" id="item" closebutton="1">
  <rect value="300,40,240,400"/>
  <cell id="item.cell.item" cellwidth="32" cellheight="32" count="30">
    <rect value="10,40,220,280"/></cell>
</window>)";

// The writer that the send and forward results reach.
constexpr const char* kSendLayout = R"(<window version="2" id="mail_send" closebutton="1">
  <rect value="100,100,280,300"/>
  <button id="mail.send.button.send"><rect value="10,270,60,20"/></button>
  <edit id="mail.send.edit.name"><rect value="60,30,150,20"/></edit>
  <edit id="mail.send.edit.title"><rect value="60,54,150,20"/></edit>
  <edit id="mail.send.edit.money"><rect value="60,200,100,20"/></edit>
  <cell id="mail.send.cell.item" cellwidth="32" cellheight="32" count="12">
    <rect value="10,164,216,36"/></cell>
</window>)";

void fail(const char* what) {
  std::fprintf(stderr, "mail invariant broken: %s\n", what);
  std::abort();
}

struct World {
  FuzzDataFolder folder;
  orvix::test::TempDir gui;
  std::unique_ptr<cvgame::world::CGame> game;
  // The equipment dialog, which taking a mail's money makes, kept for the
  // process like the mail dialogs (it has no layout here).
  client::dialogs::CDlgEquip* equip = nullptr;
  uint32_t tick = 1;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    if (!w->folder.mount("/fuzzmail")) std::abort();
    w->folder.write("item.bin", cvdata::test::itemBin(PotionAndSwordTable()));
    startHeadlessGui();
    mountHeadlessLayouts(w->gui.root(), {{"/mail_inbox.xml", kInboxLayout},
                                         {"/mail_receive.xml", kReceiveLayout},
                                         {"/item.xml", kItemLayout},
                                         {"/mail_send.xml", kSendLayout}});
    cvgame::world::GameServices services;
    w->game = std::make_unique<cvgame::world::CGame>(services);
    auto* user = new client::characters::CClientCharUser(0);
    user->MPID = {7, 1};
    user->Name = "Writer";
    w->game->setUser(user);
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    client::dialogs::LinkMailMessages(true);
    client::dialogs::CDlgItem::Instance();
    CDlgMailInbox::Instance();
    CDlgMailReceive::Instance();
    client::dialogs::CDlgMailSend::Instance();
    w->equip = client::dialogs::CDlgEquip::Instance();
    client::dialogs::SetMailServices({.refreshMailHint = [] {},
                                      .tick = [w] { return w->tick; },
                                      .mailItems = [] { return true; }});
    return w;
  }();
  return made;
}

void checkOrder(const CDlgMailInbox& inbox) {
  const std::vector<zephrin::CMailTitleData>& titles = inbox.titles();
  for (size_t i = 1; i < titles.size(); ++i) {
    const bool before = (titles[i - 1].flags & CDlgMailInbox::kUnread) != 0;
    const bool here = (titles[i].flags & CDlgMailInbox::kUnread) != 0;
    if (here && !before) fail("an unread mail after a read one");
    if (here == before && titles[i].orderValue() > titles[i - 1].orderValue())
      fail("a group out of its order");
  }
}

void checkState(CDlgMailInbox& inbox) {
  if (inbox.titles().size() > zephrin::GMA2C_Mail_GetMailTitleListResult::kMaxTitles)
    fail("more than 60 mails");
  if (inbox.selected() != CDlgMailInbox::kNoMail && inbox.findTitle(inbox.selected()) == nullptr)
    fail("a selection outside the list");
  const CDlgMailReceive* reader = CDlgMailReceive::existing();
  if (reader == nullptr || reader->itemCell() == nullptr) return;
  for (int32_t place = 0; place < CDlgMailReceive::kPlaces; ++place) {
    const bool shown = reader->itemCell()->getItemAt(place) != nullptr;
    if (reader->present(place) != shown) fail("a present flag that its cell does not show");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  CDlgMailInbox* inbox = CDlgMailInbox::Instance();
  inbox->clearList();
  for (size_t at = 0; at < size;) {
    const uint8_t pick = data[at++];
    const uint8_t value = at < size ? data[at] : 0;
    switch (pick % 13) {
      case 7:
        inbox->selectRow(value % 7);
        ++at;
        break;
      case 8:
        CDlgMailReceive::Instance()->takeAttachment(value % 13);
        ++at;
        break;
      case 9: CDlgMailReceive::Instance()->takeMoney(); break;
      case 10:
        w.tick += CDlgMailInbox::kExpiryPeriodMs + 1;
        inbox->update(value % 2 == 0, w.tick);
        ++at;
        break;
      case 11:
        inbox->showPage(value % 12);
        ++at;
        break;
      case 12: CDlgMailReceive::Instance()->Show(false, false); break;
      default: {
        const auto id = static_cast<uint16_t>(msg::kMailListResult + pick % 13);
        if (at + 2 > size) return 0;
        const size_t wanted = data[at] | data[at + 1] << 8;
        at += 2;
        const size_t taken = wanted < size - at ? wanted : size - at;
        std::vector<uint8_t> message = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
        message.insert(message.end(), data + at, data + at + taken);
        at += taken;
        const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
        if (row == nullptr) fail("a mail message without its row");
        cvgame::handlers::processRow(*row, nullptr, message.data(),
                                     static_cast<uint32_t>(message.size()));
        // Only a list that arrived rebuilds it; reading a mail later keeps
        // its place, without its unread mark.
        zephrin::GMA2C_Mail_GetMailTitleListResult list;
        if (id == msg::kMailListResult &&
            list.SerializeFrom(message.data(), static_cast<uint32_t>(message.size())) != 0 &&
            list.result == 0)
          checkOrder(*inbox);
        break;
      }
    }
    checkState(*inbox);
  }
  return 0;
}

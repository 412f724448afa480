// The NPC dialog's links on a headless dialog and game: the first bytes
// choose the contact type, the NPC's type, the guild data, the user's level
// and balance and whether the value goes straight to the service menus;
// the rest is the link's text. Oracle: the requests of one input are at
// most one of 452 (3 bytes, kind 0 or 2), 254 (10 bytes, the NPC's id) and
// the contact's 246 (12 bytes), except that 452 is followed by the 254 of
// the close; a service-menu type is always handled, any other never.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/game/world/game.h"
#include "client/game/world/game_fakes.h"
#include "client/view/view_services.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace {

using client::dialogs::CDlgNPC;

void fail(const char* what) {
  std::fprintf(stderr, "NPC link invariant broken: %s\n", what);
  std::abort();
}

// The game's NPC page is the game's own work: here it only counts.
class PageGame : public cvgame::world::CGame {
 public:
  using CGame::CGame;
  bool clickNPCSelectDialog(const orvix::kernel::bxMPID&, bool) override { return true; }
};

constexpr orvix::kernel::bxMPID kNpc{77, 2};
constexpr uint32_t kNpcTypes[] = {0, 13, 18, 19, 20, 27, 31, 33, 39};

struct World {
  cvgame::world::test::Recorder recorder;
  cvgame::world::test::RecordingConnection connection{recorder};
  std::unique_ptr<PageGame> game;
  client::characters::CClientCharUser* user = nullptr;
  client::characters::CClientCharNPC* npc = nullptr;
  uint32_t guild = 0;
  int32_t rank = 0;
  bool pending = false;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    startHeadlessGui();
    cvgame::world::GameServices services;
    services.connection = &w->connection;
    w->game = std::make_unique<PageGame>(services);
    w->user = new client::characters::CClientCharUser(0);
    w->user->MPID = orvix::kernel::bxMPID{7, 1};
    w->game->setUser(w->user);
    w->npc = new client::characters::CClientCharNPC();
    w->npc->MPID = kNpc;
    w->npc->DBID = 1001;
    w->game->addNPC(w->npc);
    client::view::SetGameStage(client::characters::kGameStageInGame);
    client::dialogs::DialogNeighbours& neighbours = client::dialogs::Neighbours();
    neighbours.guildData.guildId = [w] { return w->guild; };
    neighbours.guildData.selfRank = [w] { return w->rank; };
    neighbours.guildData.isDismissPending = [w] { return w->pending; };
    return w;
  }();
  return made;
}

bool isMenuType(uint32_t type) {
  return type == 18 || type == 19 || type == 20 || type == 27 || type == 31 || type == 33 ||
         type == 39;
}

void checkRequests(const std::vector<cvgame::world::test::RecordingConnection::Request>& sent) {
  if (sent.size() > 2) fail("more than two requests");
  bool leave = false;
  for (size_t i = 0; i < sent.size(); ++i) {
    const std::vector<uint8_t>& bytes = sent[i].bytes;
    if (bytes.size() < 2) fail("a request without its id");
    const uint16_t id = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    if (id == CDlgNPC::kGuildLeaveRequest) {
      if (bytes.size() != 3 || (bytes[2] != 0 && bytes[2] != 2)) fail("a malformed 452");
      if (i != 0) fail("452 after another request");
      leave = true;
    } else if (id == 254) {
      if (bytes.size() != 10) fail("a 254 of the wrong length");
    } else if (id == 246) {
      if (bytes.size() != 12 || leave) fail("a 246 of the wrong length or after 452");
    } else {
      fail("a request the dialog never sends");
    }
  }
  if (sent.size() == 2 && !leave) fail("two requests without the guild leave");
  if (leave && sent.size() != 2) fail("452 without the close's 254");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  World& w = world();
  const uint8_t contact = data[0] % 4;
  const uint32_t npcType =
      data[1] < 200 ? kNpcTypes[data[1] % std::size(kNpcTypes)] : static_cast<uint32_t>(data[1]);
  w.guild = (data[2] & 1) != 0 ? 9 : 0;
  w.rank = (data[2] & 2) != 0 ? CDlgNPC::kGuildMasterRank : 1;
  w.pending = (data[2] & 4) != 0;
  zephrin::PlayerData* record = client::dialogs::CDlgEquip::Instance()->getUserProperty();
  record->Level = data[3];
  record->dwGold = data[4] * 1000;
  const std::string link(reinterpret_cast<const char*>(data + 5), size - 5);
  w.npc->_nNPCType = npcType;
  w.user->setContactNPC(kNpc, w.npc->DBID);
  w.user->_cContactType = contact;
  w.connection.requests.clear();
  CDlgNPC& dialog = *CDlgNPC::Instance();
  dialog.Show(true, true);
  const int32_t value = client::dialogs::ReadLinkValue(link.c_str());
  if ((data[2] & 0x80) != 0) {
    bool handled = !isMenuType(npcType);
    const bool answer = dialog._onItemPetGuildNPCMenu(value, npcType, handled);
    if (handled != isMenuType(npcType) || answer != handled) fail("the menu's handled flag");
  } else {
    dialog.onLinkValue(value);
  }
  checkRequests(w.connection.requests);
  CDlgNPC::destroy();
  client::dialogs::CDlgItem::destroy();
  client::dialogs::CDlgEquip::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}

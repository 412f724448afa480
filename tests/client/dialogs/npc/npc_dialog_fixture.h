#pragma once
// The headless NPC dialog: "npcdialog.xml" (optionally without some of its
// controls) beside the inventory's and the equipment's layouts, the game
// object of the inventory's fixture made again as one that records its NPC
// page calls, a local player in the game stage in contact with an NPC of
// the type a test gives, recording neighbours (composite box, gem removal,
// pet dialog, guild data), the string table's keys as texts that name
// them, and the scripts the dialog calls as stubs that record each call.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/equip_fixture.h"
#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/view/view_services.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {

// The game object whose NPC page records its calls.
class NpcPageGame : public cvgame::world::CGame {
 public:
  explicit NpcPageGame(cvgame::world::GameServices services, std::vector<std::string>& calls)
      : CGame(services), calls_(calls) {}
  bool clickNPCSelectDialog(const orvix::kernel::bxMPID& npc, bool renew) override {
    calls_.push_back("page " + std::to_string(npc.key) + " " + std::to_string(renew));
    return true;
  }

 private:
  std::vector<std::string>& calls_;
};

inline std::string NpcDialogLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "npcdialog", {0, 0, 360, 340}};
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("label", "npcdialog.label.image", {12, 12, 64, 64});
  add("label", "npcdialog.label.title", {88, 12, 260, 20});
  add("editlog", "npcdialog.edit.content", {12, 88, 336, 200});
  add("edit", "npcdialog.edit.guildNameInput", {12, 300, 200, 20});
  return orvix::test::WriteAttributeLayout({window});
}

// The scripts the dialog reaches, each call one entry of "calls".
inline constexpr const char* kNpcScriptStubs = R"(
widgetAnswer = true
local function note(name, ...)
  local words = {name}
  for _, v in ipairs({...}) do table.insert(words, tostring(v)) end
  table.insert(calls, table.concat(words, " "))
end
Task = {widgetDoExe = function(user, task, widget) note("widgetDoExe", task, widget) return widgetAnswer end}
BeginnersGuide = {onDlgNPCContentChange = function() note("guide") end}
ItemStrengthen = {}
for _, name in ipairs({"startEquipTransfer", "startEquipStrengthen", "startWeaponRefining",
                       "startMaterialCompose", "startMountIllusion"}) do
  ItemStrengthen[name] = function() note(name) end
end
pet_fuse = {openFuseWin = function() note("openFuseWin") end}
Sociality = {ContactWithNPC = {init = function(id, kind) note("contactWithNPC", id, kind) end}}
Battlefield = {showFalseBattlefieldDlg = function() note("falseBattlefield") end}
)";

class NpcDialogTest : public InventoryTest {
 protected:
  static constexpr uint32_t kNpcKey = 77;
  static constexpr uint32_t kNpcDBID = 1001;

  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("npcdialog.xml", NpcDialogLayout());
    writeLayout("equip.xml", EquipLayout());
    game_.reset();
    game_ = std::make_unique<NpcPageGame>(services_, pageCalls);
    stage_ = client::view::GetGameStage();
    client::view::SetGameStage(client::characters::kGameStageInGame);
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", orvix::kernel::bxMPID{1, 1});
    game_->setUser(user_);
    writeData("stringres.xml", kStrings);
    cvdata::StringRes::instance().load();
    runScript(kNpcScriptStubs);
    DialogNeighbours& neighbours = Neighbours();
    neighbours.compositeBoxModes.switchMode = [this](int32_t mode) {
      seen.push_back("compositeMode " + std::to_string(mode));
    };
    neighbours.compositeBoxModes.show = [this] { seen.push_back("compositeShow"); };
    neighbours.gemRemovalWindow.show = [this] { seen.push_back("gemRemovalShow"); };
    neighbours.pet.show = [this] { seen.push_back("petShow"); };
    neighbours.guildData.guildId = [this] { return guildId; };
    neighbours.guildData.selfRank = [this] { return guildRank; };
    neighbours.guildData.isDismissPending = [this] { return dismissPending; };
    neighbours.guildData.createGuild = [this](const std::string& name) {
      seen.push_back("createGuild '" + name + "'");
    };
    takeCalls();
    log_.clear();
  }
  void TearDown() override {
    CDlgNPC::destroy();
    CDlgEquip::destroy();
    runScript(
        "Task = nil BeginnersGuide = nil ItemStrengthen = nil pet_fuse = nil Sociality = nil "
        "Battlefield = nil widgetAnswer = nil");
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    client::view::SetGameStage(stage_);
    InventoryTest::TearDown();
  }
  void adjustServices(cvgame::world::GameServices& services) override { services_ = services; }

  // An NPC of the type in view, in contact (type 0) with the local player.
  client::characters::CClientCharNPC* contactNpc(uint32_t type) {
    if (npc_ == nullptr) {
      npc_ = new client::characters::CClientCharNPC();
      npc_->MPID = orvix::kernel::bxMPID{kNpcKey, 2};
      npc_->Name = "keeper";
      npc_->DBID = kNpcDBID;
      game_->addNPC(npc_);
    }
    npc_->_nNPCType = type;
    user_->setContactNPC(npc_->MPID, npc_->DBID);
    user_->_cContactType = 0;
    return npc_;
  }
  // The NPC leaves the world (the contact stays).
  void dropNpc() {
    game_->m_mapNPC.erase(npc_->MPID);
    delete npc_;
    npc_ = nullptr;
  }
  CDlgNPC& dialog() { return *CDlgNPC::Instance(); }
  // The dialog shown, its content set (the start of every conversation).
  CDlgNPC& shown() {
    dialog().Show(true, true);
    return dialog();
  }
  int32_t send(uint32_t type, orvix::engine::Widget* widget, const std::string& hyperText = "") {
    if (widget != nullptr && !hyperText.empty()) widget->setHyperText(hyperText.c_str());
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget;
    return dialog().ProcessMsg(&event);
  }
  // A link of the content clicked.
  int32_t click(const std::string& link) {
    return send(orvix::engine::kEventHyperLink, dialog().content(), link);
  }
  // The requests sent, each as its bytes in decimal.
  std::vector<std::string> sentRequests() {
    std::vector<std::string> out;
    for (const std::vector<uint8_t>& bytes : requests()) {
      std::string line;
      for (uint8_t byte : bytes) line += (line.empty() ? "" : " ") + std::to_string(byte);
      out.push_back(line);
    }
    connection_.requests.clear();
    return out;
  }
  // What the test's peers saw, in order: the game's page calls, the
  // neighbours, then the scripts.
  std::vector<std::string> takeSeen() {
    std::vector<std::string> out = pageCalls;
    out.insert(out.end(), seen.begin(), seen.end());
    const std::string scripts = takeCalls();
    if (!scripts.empty()) out.push_back(scripts);
    pageCalls.clear();
    seen.clear();
    return out;
  }
  std::string contentText() {
    std::string text;
    for (char16_t c : dialog().lastContent()) text += static_cast<char>(c);
    return text;
  }

  // The keys' texts: each names its key; the unavailable page shows its
  // two numbers.
  static constexpr const char* kStrings =
      "<root><string id=\"NPC_DIALOG_NAME\" str=\"Talk with %s\"/>"
      "<string id=\"GUILD_NPC_NOT_AVAILABLE\" str=\"not available: %d %d\"/>"
      "<string id=\"GUILD_NPC_START_BEGIN\" str=\"begin;\"/>"
      "<string id=\"GUILD_NPC_START_INTRO\" str=\"intro;\"/>"
      "<string id=\"GUILD_NPC_START_CREATE\" str=\"create;\"/>"
      "<string id=\"GUILD_NPC_START_DISMISS\" str=\"dismiss;\"/>"
      "<string id=\"GUILD_NPC_START_END\" str=\"end\"/>"
      "<string id=\"GUILD_NPC_INTRO\" str=\"GUILD_NPC_INTRO\"/>"
      "<string id=\"GUILD_NPC_CREATE_GUILD\" str=\"GUILD_NPC_CREATE_GUILD\"/>"
      "<string id=\"GUILD_NPC_NOT_JOINED\" str=\"GUILD_NPC_NOT_JOINED\"/>"
      "<string id=\"GUILD_NPC_NOT_MASTER\" str=\"GUILD_NPC_NOT_MASTER\"/>"
      "<string id=\"GUILD_NPC_WAIT_DISMISS\" str=\"GUILD_NPC_WAIT_DISMISS\"/>"
      "<string id=\"GUILD_NPC_CAN_DISMISS\" str=\"GUILD_NPC_CAN_DISMISS\"/>"
      "<string id=\"GUILD_NPC_CAN_REPAIR\" str=\"GUILD_NPC_CAN_REPAIR\"/></root>";

  std::vector<std::string> pageCalls;
  std::vector<std::string> seen;
  uint32_t guildId = 0;
  int32_t guildRank = 0;
  bool dismissPending = false;
  cvgame::world::test::NotedUser* user_ = nullptr;
  client::characters::CClientCharNPC* npc_ = nullptr;

 private:
  cvgame::world::GameServices services_;
  int32_t stage_ = 0;
};

}  // namespace client::dialogs::test

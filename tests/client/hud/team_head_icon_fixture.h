/*
 * Lets both dialogs run against one in-memory object that implements both of their world
 * interfaces, so a test steers them by setting its fields and reads the outcome from its vectors.
 * SetUp writes the layouts and the icon configuration, builds three characters and registers the
 * world with both dialogs. The tests then act through icons() and menu(), feed in server messages
 * built by change() and pass clicks to ProcessMsg. TearDown destroys the dialogs while the world
 * and the characters still exist.
 */
#pragma once
// The team head icons' and the player menu's fixture: the common dialogs'
// fixture with the two layouts, a recording world that answers both
// dialogs from a small table of characters (players by database id, the
// others by kind and id), a local player with a target, an optional team
// record with captaincy, and the requests, messages and hints recorded.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/hud/hints/player_pop_menu.h"
#include "client/hud/hints/player_pop_menu_world.h"
#include "client/hud/portraits/team_head_icon.h"
#include "client/hud/portraits/team_head_icon_world.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "zephrin/team.h"

namespace hud_tests {

// A character of the table: its kind, ids and target as the test sets
// them; the icon it shows is the base's _nTeamHeadIcon.
template <class Base>
class IconChar : public Base {
 public:
  // MPID is set through this because it belongs to a dependent base class, where a plain name
  // would not be looked up.
  IconChar(int32_t kind, uint32_t dbid, orvix::kernel::bxMPID id)
      : Base(0), kind_(kind), dbid_(dbid) {
    this->MPID = id;
  }
  int32_t getType() override { return kind_; }
  uint32_t getDBID() override { return dbid_; }
  bool hasTarget() override { return target != nullptr; }
  client::characters::CClientCharBase* getTargetObj() override { return target; }
  // Only recorded: target stays as it was, so a test that needs a target assigns the field itself.
  void setTargetInfo(uint8_t type, uint8_t index, const orvix::kernel::bxMPID& id) override {
    targetsSet.push_back({type, index, id});
  }
  // The configured number, not the slot: slot 3 reads as 103, and a character without an icon
  // reads as -1.
  int32_t icon() const { return this->_nTeamHeadIcon; }
  // Writes the state field directly, 7 for dead and 0 otherwise.
  void setDead(bool dead) { this->_eState = dead ? 7 : 0; }

  struct TargetSet {
    uint8_t type;
    uint8_t index;
    orvix::kernel::bxMPID id;
  };
  // Not owned; the character pointed to must outlive its use here. Null makes hasTarget() false.
  client::characters::CClientCharBase* target = nullptr;
  std::vector<TargetSet> targetsSet;

 private:
  int32_t kind_;
  uint32_t dbid_;
};
using TestChar = IconChar<client::characters::CClientCharBase>;
using TestPlayer = IconChar<client::characters::CClientCharPlayer>;

// The character and team pointers are borrowed, so whoever fills them keeps the objects alive. An
// override whose signature both bases declare serves both dialogs.
class RecordingIconWorld : public client::hud::TeamHeadIconWorld,
                           public client::hud::PlayerPopMenuWorld {
 public:
  using Char = client::characters::CClientCharBase;
  Char* localPlayer() override { return local; }
  zephrin::Team* localTeam() override { return team; }
  bool localIsCaptain() override { return captain; }
  // The kind is tested as well as the id, because the monster answers 0 as its database id and
  // must not be found as a player.
  Char* playerByDBID(uint32_t dbid) override {
    for (Char* c : characters)
      if (c->getType() == 1 && c->getDBID() == dbid) return c;
    return nullptr;
  }
  // Kind and id must both match. Leaving a character out of the table is how a test puts it out of
  // sight: the lookup then gives null.
  Char* character(uint8_t kind, const orvix::kernel::bxMPID& id) override {
    for (Char* c : characters)
      if (c->getType() == kind && c->getMPID() == id) return c;
    return nullptr;
  }
  void send(const std::vector<uint8_t>& message) override { sent.push_back(message); }
  void showHint(const char* key) override { hints.emplace_back(key); }

  Char* player(const orvix::kernel::bxMPID& id) override { return character(1, id); }
  Char* playerByName(const std::string& name) override {
    for (Char* c : characters)
      if (c->getType() == 1 && c->Name == name) return c;
    return nullptr;
  }
  // Having an entry is what counts, whatever bool is stored with it.
  bool isEnemy(Char*, Char& target) override { return enemies.count(&target) != 0; }
  // Also true for an entry that holds a null record, so a test can have a player with a team id
  // for whom teamRecord() gives null.
  bool hasTeamId(Char& player) override { return teamOf.count(&player) != 0; }
  const zephrin::Team* teamRecord(Char& player) override {
    auto found = teamOf.find(&player);
    return found != teamOf.end() ? found->second : nullptr;
  }
  // Derived from team and captain, so a test sets no third field: a team without captaincy makes a
  // plain member.
  bool localIsTeamMember() override { return team != nullptr && !captain; }
  // The same answer for every rectangle; a test sets outcode before the call that asks for it.
  uint32_t screenOutcode(int32_t, int32_t, int32_t, int32_t) override { return outcode; }
  void whisper(const std::string& name) override { actions.push_back("whisper " + name); }
  void requestTrade(Char& target) override { actions.push_back("trade " + target.Name); }
  int32_t friendCount() override { return friends; }
  void addFriend(uint32_t dbid) override { actions.push_back("friend " + std::to_string(dbid)); }
  void invitePlayer(const std::string& name) override { actions.push_back("invite " + name); }
  void showInfoCard(const orvix::kernel::bxMPID&) override { actions.push_back("card"); }
  void requestDuel(Char& target) override { actions.push_back("duel " + target.Name); }
  // Goes into the same list as showHint(), key and number joined by a space: key K with 5 becomes
  // "K 5".
  void showHintNumber(const char* key, int32_t number) override {
    hints.push_back(std::string(key) + " " + std::to_string(number));
  }

  Char* local = nullptr;
  zephrin::Team* team = nullptr;
  bool captain = false;
  std::vector<Char*> characters;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::string> hints;
  std::vector<std::string> actions;
  std::map<Char*, const zephrin::Team*> teamOf;
  std::map<Char*, bool> enemies;
  uint32_t outcode = 0;
  int32_t friends = 0;
};

inline std::string HeadIconLayout() {
  LayoutControl window{"window", "team_head_icon", {300, 200, 120, 60}, {}, "", "default"};
  // The boxes are 12 wide and start every 14 from x 4, so slot 7 spans 102 to 114 and still fits
  // the window's width of 120.
  for (int slot = 0; slot < 8; ++slot)
    window.children.push_back({"checkbox",
                               "team_head_icon.checkbox.head_icon" + std::to_string(slot),
                               {4 + 14 * slot, 4, 12, 12},
                               {},
                               "",
                               ""});
  window.children.push_back({"button", "team_head_icon.button.no", {4, 30, 40, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// The eleven entries, one row of 20 each in index order, except those in
// rows: name -> row.
inline std::string PopMenuLayout(int32_t rowHeight = 20, const std::string& without = "") {
  LayoutControl window{"window", "PlayerPopMenu", {0, 0, 90, 240}, {}, "", "default"};
  for (int which = 0; which < client::hud::DlgPlayerPopMenu::kEntries; ++which) {
    const std::string name = client::hud::DlgPlayerPopMenu::kEntryNames[which];
    // The row is computed from the index, so leaving an entry out keeps a gap and moves none of
    // the others.
    if (name == without) continue;
    // A row height of 0 still spaces the rows by 20 while the buttons themselves get height 0.
    // With the default, entry 3 lies at 4 + 3 * 20 = 64.
    const int32_t y = 4 + which * (rowHeight > 0 ? rowHeight : 20);
    window.children.push_back({"button", name, {6, y, 80, rowHeight}, {}, "", ""});
  }
  return orvix::test::WriteAttributeLayout({window});
}

class HeadIconTest : public HudDialogTest {
 public:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("team_head_icon.xml", HeadIconLayout());
    writeLayout("PlayerPopMenu.xml", PopMenuLayout());
    // Slot n gets the value 100 + n, so an icon number cannot be mistaken for a slot index.
    writeData("team_head_icon.xml",
              "<root><headicon id=\"0\" value=\"100\"/><headicon id=\"1\" value=\"101\"/>"
              "<headicon id=\"2\" value=\"102\"/><headicon id=\"3\" value=\"103\"/>"
              "<headicon id=\"4\" value=\"104\"/><headicon id=\"5\" value=\"105\"/>"
              "<headicon id=\"6\" value=\"106\"/><headicon id=\"7\" value=\"107\"/></root>");
    local = std::make_unique<TestPlayer>(1, 500, orvix::kernel::bxMPID{50, 1});
    local->Name = "Self";
    // Kind 2 with id {7, 3}, the pair that monsterTarget() in the icon tests names.
    monster = std::make_unique<TestChar>(2, 0, orvix::kernel::bxMPID{7, 3});
    other = std::make_unique<TestPlayer>(1, 600, orvix::kernel::bxMPID{60, 2});
    other->Name = "Other";
    world.local = local.get();
    world.characters = {local.get(), monster.get(), other.get()};
    client::hud::SetTeamHeadIconWorld(&world);
    client::hud::SetPlayerPopMenuWorld(&world);
  }
  // The dialogs go first, while the registered world and its characters are still alive. The world
  // is unregistered next, and only then are the characters freed, since the world holds raw
  // pointers to them.
  void TearDown() override {
    client::hud::DlgPlayerPopMenu::destroy();
    client::hud::DlgTeamHeadIcon::destroy();
    client::hud::SetTeamHeadIconWorld(nullptr);
    client::hud::SetPlayerPopMenuWorld(nullptr);
    local.reset();
    monster.reset();
    other.reset();
    HudDialogTest::TearDown();
  }

  client::hud::DlgTeamHeadIcon& icons() { return *client::hud::DlgTeamHeadIcon::Instance(); }
  client::hud::DlgPlayerPopMenu& menu() { return *client::hud::DlgPlayerPopMenu::Instance(); }
  // A left click on the control.
  int32_t click(orvix::engine::CDlgBase& dialog, orvix::engine::Widget* control) {
    // Only the type and the widget are set; the remaining fields keep the defaults of GUIEvent.
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = control;
    return dialog.ProcessMsg(&event);
  }
  // The 1261 message for the slot and target.
  static std::vector<uint8_t> change(uint8_t slot, const zephrin::HeadIconTarget& target) {
    // The message number comes low byte first: 0x04ED is 1261, sent as ED 04. With the slot and
    // the nine target bytes the message is 12 bytes long.
    std::vector<uint8_t> bytes = {0xED, 0x04, slot};
    uint8_t wire[9];
    target.write(wire);
    bytes.insert(bytes.end(), wire, wire + 9);
    return bytes;
  }

  RecordingIconWorld world;
  // Takes no part until a test points world.team at it.
  zephrin::Team team;
  std::unique_ptr<TestPlayer> local;
  std::unique_ptr<TestChar> monster;
  std::unique_ptr<TestPlayer> other;
};

}  // namespace hud_tests

/*
 * Runs the guild dialogs without a server and lets a test see what they would do outside
 * themselves. SetUp writes the layouts and strings and installs the port, then joinWith encodes
 * guild messages and passes them through feed to the copy, which the dialog owns. A test next
 * selects a row, clicks or calls the dialog, and reads the outcome from the controls or from the
 * port's calls, boxes and sent. The copy's sort type, last row and kick id are static, so they are
 * reset both before and after each test.
 */
#pragma once
// The headless guild windows: "guild.xml" and "guildmanage.xml" (the
// guild window optionally without some controls) beside the input box,
// the string table's keys as texts that name them, and a recording port:
// every hint, box, filter question and request becomes one line or entry,
// and the boxes keep their buttons, which a test presses. A guild is
// joined by the copy's own messages.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/guild_dialog.h"
#include "client/dialogs/social/guild_manage_dialog.h"
#include "client/dialogs/social/guild_window_port.h"
#include "client/game/messages/guild_messages.h"
#include "guild_copy_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"

namespace client::dialogs::guild_window_test {

namespace msg = cvgame::msg;

using guild_test::argText;
using guild_test::guildMember;
using Member = guild_test::MemberValues;

// One box the dialog asked for. first is the callback of its first button and runs only when a
// test calls it.
struct WindowBox {
  std::string text;
  int32_t style = 0;
  std::function<void()> first;
};

// Stands in for the client behind the dialog and answers at once: there is always a user, his id
// is ownId, and texts are built from their keys. Calls keep their order in one list, so a test can
// check what came first.
class RecordingWindowPort : public GuildWindowPort {
 public:
  // Arguments follow the key, each after a bar, as in "hint GUILD_ERROR_NORIGHT" without arguments
  // or "hint GUILDINVITE_ALREADY_JOINED|Ash " with one.
  void showHint(const std::string& key, const std::vector<GuildTextArg>& args) override {
    std::string line = "hint " + key;
    for (const GuildTextArg& arg : args) line += "|" + argText(arg);
    calls.push_back(line);
  }
  std::string formatText(const std::string& key, const std::vector<GuildTextArg>& args,
                         size_t most) override {
    std::string text = key;
    for (const GuildTextArg& arg : args) text += "|" + argText(arg);
    // The limit applies to the joined text, so a small one cuts the arguments first and then the
    // key.
    return text.substr(0, most);
  }
  // The second callback has no name and is dropped, so a test can press the first button only.
  void showBox(const std::string& text, int32_t style, std::function<void()> first,
               std::function<void()>) override {
    calls.push_back("box " + std::to_string(style) + " " + text);
    boxes.push_back({text, style, std::move(first)});
  }
  bool hasUser() override { return true; }
  int32_t ownDBID() override { return ownId; }
  // The question is recorded whatever the answer. Only a text equal to refused as a whole is
  // filtered, and an empty refused filters nothing, not even an empty text.
  bool filtered(const std::string& text, bool newNames) override {
    calls.push_back(std::string("filter ") + (newNames ? "names " : "") + text);
    return !refused.empty() && text == refused;
  }
  void closeNpcDialog() override { calls.push_back("npc closed"); }
  void send(const msg::Bytes& request) override { sent.push_back(request); }

  std::vector<std::string> calls;
  std::vector<WindowBox> boxes;
  std::vector<msg::Bytes> sent;
  // Matches the id 1 that the tests give to "Me", which makes that member's row the own row.
  int32_t ownId = 1;
  std::string refused;
};

// The ids of the controls GuildWindowLayout adds. The two lists must stay in step: a control added
// only to the layout would remain in the window that is meant to have none.
inline constexpr const char* kGuildControls[] = {
    "guild.button.manage",       "guild.button.add",          "guild.button.del",
    "guild.button.advance",      "guild.button.reduce",       "guild.static.guildname",
    "guild.edit.announce",       "guild.statictext.announce", "guild.listbox.name",
    "guild.listbox.level",       "guild.listbox.profession",  "guild.listbox.position",
    "guild.statictext.name",     "guild.statictext.level",    "guild.statictext.profession",
    "guild.statictext.position", "guild.checkbox.showoffline"};

inline std::string GuildWindowLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "guild", {20, 20, 440, 400}};
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    // A control named in without is simply left out, and the others keep their places.
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("button", "guild.button.manage", {10, 360, 60, 24});
  add("button", "guild.button.add", {75, 360, 60, 24});
  add("button", "guild.button.del", {140, 360, 60, 24});
  add("button", "guild.button.advance", {205, 360, 60, 24});
  add("button", "guild.button.reduce", {270, 360, 60, 24});
  add("statictext", "guild.static.guildname", {10, 10, 200, 16});
  add("edit", "guild.edit.announce", {10, 30, 400, 40});
  add("statictext", "guild.statictext.announce", {10, 30, 400, 40});
  // The four lists stand edge to edge, each starting where the last one ends: 10 + 120 = 130, 130
  // + 50 = 180, 180 + 100 = 280. The row tests check item widths that depend on these widths.
  add("listbox", "guild.listbox.name", {10, 100, 120, 160});
  add("listbox", "guild.listbox.level", {130, 100, 50, 160});
  add("listbox", "guild.listbox.profession", {180, 100, 100, 160});
  add("listbox", "guild.listbox.position", {280, 100, 120, 160});
  add("statictext", "guild.statictext.name", {10, 80, 120, 16});
  add("statictext", "guild.statictext.level", {130, 80, 50, 16});
  add("statictext", "guild.statictext.profession", {180, 80, 100, 16});
  add("statictext", "guild.statictext.position", {280, 80, 120, 16});
  add("checkbox", "guild.checkbox.showoffline", {10, 270, 120, 20});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string GuildManageLayout() {
  orvix::test::LayoutControl window{"window", "guildmanage", {480, 20, 300, 400}};
  // One edit and one button for each rank from 0 to 5, 30 apart: rank 5 starts at 160 and ends at
  // 180, just above the guild name's label at 190.
  for (int rank = 0; rank < 6; ++rank) {
    const std::string n = std::to_string(rank);
    window.children.push_back(
        {"edit", "guildmanage.edit.rankname" + n, {10, 10 + 30 * rank, 150, 20}});
    window.children.push_back(
        {"button", "guildmanage.button.rankname" + n, {170, 10 + 30 * rank, 60, 20}});
  }
  window.children.push_back({"button", "guildmanage.button.ok", {10, 360, 60, 24}});
  window.children.push_back({"button", "guildmanage.button.cancel", {80, 360, 60, 24}});
  window.children.push_back({"statictext", "guildmanage.label.guildname", {10, 190, 60, 16}});
  window.children.push_back({"statictext", "guildmanage.static.guildnametext", {80, 190, 150, 16}});
  window.children.push_back(
      {"statictext", "guildmanage.static.guildannounceBG", {10, 210, 280, 140}});
  // Takes the same rectangle as the background text before it, so the two lie on top of each
  // other.
  window.children.push_back({"edit", "guildmanage.edit.guildannounce", {10, 210, 280, 140}});
  return orvix::test::WriteAttributeLayout({window});
}

class GuildWindowTest : public client::dialogs::test::InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    // The virtual without() is called here and not in a constructor, so a derived fixture's
    // override takes effect.
    writeLayout("guild.xml", GuildWindowLayout(without()));
    writeLayout("guildmanage.xml", GuildManageLayout());
    writeData("stringres.xml", kStrings);
    // Loads the strings just written, before a test first asks for the dialog and its captions.
    cvdata::StringRes::instance().load();
    InstallGuildWindowPort(&port);
    GuildCopy::sortType = GuildCopy::kByName;
    GuildCopy::lastRow = 0;
    GuildCopy::kickDBID = 0;
    log_.clear();
  }
  // The dialogs go while the port is still installed, and the port is taken out before the
  // fixture, which owns it, is gone. The base's own TearDown comes last, as the steps before it
  // still use its writeData.
  void TearDown() override {
    CDlgGuild::destroy();
    CDlgGuildManage::destroy();
    CDlgChat::destroy();
    InstallGuildWindowPort(nullptr);
    GuildCopy::sortType = GuildCopy::kByName;
    GuildCopy::lastRow = 0;
    GuildCopy::kickDBID = 0;
    // The string table outlives the test, so an empty one is loaded in place of these strings.
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }
  virtual std::set<std::string> without() const { return {}; }

  CDlgGuild& dialog() { return *CDlgGuild::Instance(); }
  GuildCopy& copy() { return dialog().copy(); }
  // Reads the message id from the first two bytes, low byte first, and hands on the whole message
  // including them. The bytes must therefore hold at least two.
  int32_t feed(const msg::Bytes& bytes) {
    return copy().handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                         static_cast<uint32_t>(bytes.size()));
  }
  template <typename Message>
  static msg::Bytes bytesOf(const Message& message) {
    msg::Bytes bytes;
    msg::encode(message, bytes);
    return bytes;
  }
  // The guild "Oak" (id 50) with these members, each shown at once; the
  // port's record emptied afterwards.
  void joinWith(const std::vector<Member>& members, bool offlineShown = true) {
    // Set before any member arrives, so that the rows are built with the wanted choice. In a
    // window without the check box the cast gives null and the step is skipped.
    if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(
            dialog().control("guild.checkbox.showoffline")))
      box->setChecked(offlineShown);
    msg::GuildDataMessage data;
    data.guild.nDBID = 50;
    msg::setFieldText(data.guild.name, sizeof data.guild.name, "Oak");
    msg::setFieldText(data.guild.announce, sizeof data.guild.announce, "Meet at noon");
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_EQ(feed(bytesOf(data)), 0);
    for (const Member& values : members) {
      msg::GuildAddMember add;
      add.member = guildMember(values);
      add.reason = 2;
      ASSERT_EQ(feed(bytesOf(add)), 0);
    }
    clear();
  }
  void clear() {
    port.calls.clear();
    port.boxes.clear();
    port.sent.clear();
  }
  // Gives the event straight to the dialog and returns its answer, which the tests expect to be 2
  // for an event it took and 0 for one it left alone.
  int32_t send(uint32_t type, orvix::engine::Widget* widget, uint32_t data1 = 0,
               uint32_t data2 = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data1, data2);
    return dialog().ProcessMsg(&record);
  }
  int32_t click(const char* name, uint32_t row = 0) {
    return send(orvix::engine::kEventClick, control(name), row);
  }
  int32_t clickRow(int32_t row) {
    return send(orvix::engine::kEventClick, dialog().column(CDlgGuild::kName),
                static_cast<uint32_t>(row));
  }
  // The row of the member of that name, or -1.
  int32_t rowOf(const std::string& name) {
    // An entry of rows() is an index into members(), not a member. If Me is member 0 and Ash
    // member 1, the name order makes the rows 1, 0, and rowOf("Ash") is 0.
    const auto& rows = copy().rows();
    for (size_t row = 0; row < rows.size(); ++row)
      if (GuildCopy::nameOf(copy().members()[rows[row]]) == name) return static_cast<int32_t>(row);
    // refreshMemberList takes the same -1 as no selection, so a test that depends on the row
    // should check it first.
    return -1;
  }
  orvix::engine::Widget* control(const char* name) { return dialog().control(name); }
  bool enabled(const char* name) { return control(name)->isEnabled(); }
  std::vector<std::string> texts(CDlgGuild::Column which) {
    std::vector<std::string> out;
    orvix::engine::GUI_listbox* list = dialog().column(which);
    for (int32_t row = 0; row < list->getItemCount(); ++row) out.push_back(list->getItemText(row));
    return out;
  }
  GuildColour colourOf(CDlgGuild::Column which, int32_t row) {
    int32_t c[4] = {-1, -1, -1, -1};
    dialog().column(which)->getItemColor(row, &c[0], &c[1], &c[2], &c[3]);
    return {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]),
            static_cast<uint8_t>(c[3])};
  }
  // Keeps the lines that start with "hint " or "box ", in their order, and leaves out filter
  // questions and the closed NPC dialog.
  std::vector<std::string> hints() const {
    std::vector<std::string> out;
    for (const std::string& call : port.calls)
      if (call.rfind("hint ", 0) == 0 || call.rfind("box ", 0) == 0) out.push_back(call);
    return out;
  }

  // Most texts equal their ids, so a caption can be compared with the key. The rank names differ,
  // which shows where a text came from: the rank column is expected to hold GUILD_RANK_MASTER, the
  // port's answer, and not "Chairman".
  static constexpr const char* kStrings =
      "<root><string id=\"GUILD_KICK\" str=\"GUILD_KICK\"/>"
      "<string id=\"GUILD_QUIT\" str=\"GUILD_QUIT\"/>"
      "<string id=\"GUILD_ANNOUNCE\" str=\"GUILD_ANNOUNCE\"/>"
      "<string id=\"GUILD_RANK_MASTER\" str=\"Chairman\"/>"
      "<string id=\"GUILD_RANK_MASTER2\" str=\"Vice\"/>"
      "<string id=\"GUILD_RANK_ADVOFF\" str=\"Officer\"/>"
      "<string id=\"GUILD_RANK_NOROFF\" str=\"Clerk\"/>"
      "<string id=\"GUILD_RANK_ADVMEM\" str=\"Senior\"/>"
      "<string id=\"GUILD_RANK_NORMEM\" str=\"Member\"/>"
      "<string id=\"GUILD_ADDMEMBER_DLG\" str=\"GUILD_ADDMEMBER_DLG\"/>"
      "<string id=\"GUILD_ADDMEMBER_DLG_NAME\" str=\"GUILD_ADDMEMBER_DLG_NAME\"/>"
      "<string id=\"GUILD_ADDMEMBER_DLG_ID\" str=\"GUILD_ADDMEMBER_DLG_ID\"/>"
      "<string id=\"GUILD_ERROR_NAMETOOLONG\" str=\"GUILD_ERROR_NAMETOOLONG\"/>"
      "<string id=\"GUILD_ERROR_IDTOOLONG\" str=\"GUILD_ERROR_IDTOOLONG\"/>"
      "<string id=\"GUILD_ERROR_IDILLEGAL\" str=\"GUILD_ERROR_IDILLEGAL\"/>"
      "<string id=\"GUILD_ERROR_ALREADYJOIN\" str=\"GUILD_ERROR_ALREADYJOIN\"/>"
      "<string id=\"GUILD_ERROR_NAMEEMPTY\" str=\"GUILD_ERROR_NAMEEMPTY\"/>"
      "<string id=\"GUILD_LEAVEGUILD_DLG_CONFIRM\" str=\"GUILD_LEAVEGUILD_DLG_CONFIRM\"/>"
      "</root>";

  RecordingWindowPort port;
};

}  // namespace client::dialogs::guild_window_test

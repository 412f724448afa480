/*
 * Gives the tests of the emote book and the action grid a working dialog with no server and no
 * game world behind it. SetUp writes the layout and the Lua table first, then installs the
 * services and the action-bar world, and the dialog is built from them when a test first asks for
 * it. Requests, hints and icon numbers land in vectors, script calls in the Lua table "calls", and
 * the tests compare these with what they expect. The services and the world point back into the
 * fixture, so TearDown takes them out before the fixture dies.
 */
#pragma once
// Fixture of the emote book's and the action grid's tests: "emote.xml"
// with the sixteen cells and names, the page controls and the three tab
// boxes; services that record the requests and hints and answer the texts
// by their keys; an action-bar world that records the icons asked for; a
// script table "Emote" written as text. Everything goes at the end.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/dialogs_fixture.h"
#include "client/dialogs/script_calls.h"
#include "client/dialogs/social/emote_dialog.h"
#include "client/dialogs/social/emote_services.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "script/lua_manager.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {

// Every call is kept in order, repeats included, so a test can see how often a picture was asked
// for as well as which one.
class IconRecordingWorld : public client::hud::ActionBarWorld {
 public:
  void iconPicture(uint32_t icon, std::string& texture, int32_t rect[4]) override {
    icons.push_back(icon);
    texture = "icon" + std::to_string(icon);
    // The rectangle comes out as 0, 0, 32, 32.
    for (int i = 0; i < 4; ++i) rect[i] = i == 2 || i == 3 ? 32 : 0;
  }
  std::vector<uint32_t> icons;
};

// The ids in "without" are left out of the layout, so a test can build a dialog that lacks some of
// its controls.
inline std::string EmoteLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "emote", {0, 0, 320, 400}};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  // Four cells to a row: i = 5 gives column 1 and row 1, so x = 84 and y = 100, with its name box
  // 36 lower at y = 136.
  for (int32_t i = 0; i < kEmoteCells; ++i) {
    const int32_t x = 8 + (i % 4) * 76;
    const int32_t y = 30 + (i / 4) * 70;
    add("cell", "emote.cell." + std::to_string(i), {x, y, 32, 32});
    add("editlog", "emote.editlog." + std::to_string(i) + ".name", {x, y + 36, 70, 16});
  }
  add("button", "emote.button.prevpage", {8, 330, 30, 20});
  add("button", "emote.button.nextpage", {120, 330, 30, 20});
  add("label", "emote.label.page", {50, 330, 60, 20});
  add("label", "emote.label.prevpage", {8, 352, 30, 16});
  add("label", "emote.label.nextpage", {120, 352, 30, 16});
  for (int32_t tab = 0; tab < 3; ++tab)
    add("checkbox", "emote.checkbox." + std::to_string(tab), {8 + tab * 40, 4, 36, 20});
  return orvix::test::WriteAttributeLayout({window});
}

// The emote scripts the tests use: each call is recorded in "calls";
// readEmoteInfo knows ids below 200 (icon 100 + id, name "e<id>",
// description "d<id>"); checkLearnCondition answers the global "learnAnswer".
inline const char* kGoodEmoteScript =
    "calls = {} learnAnswer = true "
    "Emote = {} "
    "function Emote.readEmoteInfo(id) table.insert(calls, 'read ' .. id) "
    "  if id >= 200 then return nil end "
    "  return {_nIcon = 100 + id, _sName = 'e' .. id, _sDesc = 'd' .. id} end "
    "function Emote.checkLearnCondition(who, id, hint) "
    "  table.insert(calls, 'check ' .. tostring(who) .. ' ' .. id .. ' ' .. tostring(hint)) "
    "  return learnAnswer end "
    "function Emote.refreshEmoteList() table.insert(calls, 'refresh') end "
    "function Emote.doEmote(who, id) table.insert(calls, 'do ' .. tostring(who) .. ' ' .. id) end";

class EmoteTest : public DialogsTest {
 public:
  // The base goes first, as it provides the GUI folder that writeLayout needs.
  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout("emote.xml", EmoteLayout());
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(lua_, nullptr);
    ASSERT_TRUE(RunChunk(lua_, kGoodEmoteScript));
    EmoteServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    services.showHint = [this](const char* key) { hints.emplace_back(key); };
    services.formatText = [](const char* key, const std::string& argument) {
      return std::string(key) + " " + argument;
    };
    services.numberInWords = [](int32_t value) { return "n" + std::to_string(value); };
    services.userScriptObject = [](lua_State* L) { return luabind::object(L, std::string("me")); };
    // An empty object stands for a player out of view; any other comes out as "p" and the first
    // word of the id, such as "p7".
    services.playerScriptObject = [this](lua_State* L, const cvgame::msg::Mpid& id) {
      if (id.words[0] != knownPlayer) return luabind::object();
      return luabind::object(L, "p" + std::to_string(id.words[0]));
    };
    SetEmoteServices(services);
    client::hud::SetActionBarWorld(&world_);
  }

  // The world and the services hold pointers to this object, so they go first. The Lua state is
  // shared through the LuaManager, so the globals are cleared to keep them from the next test.
  void TearDown() override {
    client::hud::SetActionBarWorld(nullptr);
    SetEmoteServices({});
    CDlgEmote::destroy();
    RunChunk(lua_, "Emote = nil calls = nil learnAnswer = nil");
    DialogsTest::TearDown();
  }

  CDlgEmote& book() {
    CDlgEmote* dialog = CDlgEmote::Instance();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }

  // The owned set of the ids, the list built with the scripts' texts.
  void own(const std::vector<uint8_t>& ids) {
    // Emote ids start at 1, so id 17 is bit 0 of byte 2. An id of 0 would fall far outside the
    // array and must not be passed.
    std::array<uint8_t, kEmoteBitBytes> bits{};
    for (uint8_t id : ids)
      bits[static_cast<size_t>(id - 1) / 8] |= static_cast<uint8_t>(1u << ((id - 1) % 8));
    book().setOwnedBits(bits);
    // The rebuild reads each text through the script. Those calls are then dropped, so that a test
    // sees only the calls made by what it does next.
    book().rebuildOwnedList(true);
    TakeScriptCalls(lua_);
  }
  static std::vector<uint8_t> firstIds(int n) {
    std::vector<uint8_t> ids;
    for (int i = 1; i <= n; ++i) ids.push_back(static_cast<uint8_t>(i));
    return ids;
  }

  // Goes through ProcessMsg as a real click would and hands back its answer.
  int32_t clickWidget(orvix::engine::Widget* widget) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = widget;
    return book().ProcessMsg(&event);
  }
  // Cells of the page that show an item.
  int cellsShown() {
    int shown = 0;
    for (int32_t i = 0; i < kEmoteCells; ++i) {
      orvix::engine::GUI_cell* grid = book().cell(i);
      // Each cell is a grid of its own with the emote in slot 0; a cell the layout lacks counts as
      // not shown.
      shown += grid != nullptr && grid->getItemAt(0) != nullptr;
    }
    return shown;
  }
  std::string caption(orvix::engine::Widget* widget) {
    // A missing control gives "(none)", which can't be mistaken for an empty caption.
    return widget != nullptr ? widget->getCaption() : std::string("(none)");
  }
  bool enabled(std::string_view which) {
    orvix::engine::Widget* widget = book().control(which);
    // A missing control reads as disabled.
    return widget != nullptr && widget->isEnabled();
  }
  std::vector<uint8_t> message(std::initializer_list<uint8_t> bytes) { return bytes; }

  lua_State* lua_ = nullptr;
  IconRecordingWorld world_;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::string> hints;
  uint32_t knownPlayer = 7;
};

}  // namespace client::dialogs::test

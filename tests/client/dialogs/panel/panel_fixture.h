#pragma once
// Fixture of the character panel: the equipment's fixture (the headless
// inventory and its user, the item table, the recorded hints and script
// calls) over an "equip.xml" that also holds the panel's controls; the
// user's "EXTRA" attributes and class extension values as script tables;
// the panel's scripts ("Attribute", "ClientPlayer_PlayerExtDataInLua")
// recording their calls; the string table's texts of the panel; an
// experience table; rows of the user dialogs recording the portrait and
// the experience bar; and the shell's views making a recording preview.
// Everything goes at the end.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/user_dialogs.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/equip_actions_fixture.h"
#include "client/game/shell_views.h"
#include "orvix/engine/gui/gui_event.h"
#include "zephrin/lua_enum.h"

namespace client::dialogs::test {

// The panel's controls beside the cells and set boxes of EquipLayout.
inline std::string PanelLayout() {
  orvix::test::LayoutControl window{"window", "equip", {0, 0, 400, 320}};
  for (uint32_t position = 0; position < kEquipPositions; ++position) {
    const int32_t x = 4 + static_cast<int32_t>(position % 7) * 40;
    const int32_t y = 4 + static_cast<int32_t>(position / 7) * 40;
    window.children.push_back({"cell", kEquipCellNames[position], {x, y, 36, 36}});
  }
  window.children.push_back({"checkbox", "equip.checkbox.equip0", {4, 100, 20, 20}});
  window.children.push_back({"checkbox", "equip.checkbox.equip1", {30, 100, 20, 20}});
  for (int tab = 0; tab < CDlgEquip::kTabBoxes; ++tab)
    window.children.push_back(
        {"checkbox", "equip.checkbox." + std::to_string(tab), {60 + tab * 24, 100, 20, 20}});
  int32_t y = 130;
  for (const char* name : {"equip.label.name", "equip.label.lvl", "equip.label.class",
                           "equip.label.race", "equip.label.ID", "equip.label.title"}) {
    window.children.push_back({"label", name, {4, y, 120, 16}});
    y += 18;
  }
  y = 130;
  for (const char* name : {"equip.statictext.str", "equip.statictext.agi", "equip.statictext.int",
                           "equip.statictext.atk", "equip.statictext.def", "equip.statictext.vel",
                           "equip.statictext.hit", "equip.statictext.dodge"}) {
    window.children.push_back({"statictext", name, {140, y, 60, 16}});
    y += 18;
  }
  window.children.push_back({"window", "equip.window.char_view", {220, 130, 120, 140}});
  window.children.push_back({"button", "equip.button.turn_left", {220, 280, 40, 20}});
  window.children.push_back({"button", "equip.button.turn_right", {300, 280, 40, 20}});
  window.children.push_back({"button", "equip.button.title", {130, 280, 60, 20}});
  return orvix::test::WriteAttributeLayout({window});
}

// The user's "EXTRA" attributes ("extra"; its class extension value
// "RACE" is the attribute "_nRace") and the panel's scripts, recording in
// "calls".
inline constexpr const char* kPanelScripts = R"(
extra = { _nStr = 20, _nAgi = 10, _nInt = 5, _nHPMax = 500, _nMPMax = 300, _nEP = 1200,
          _nRace = 2 }
panelActor = { funcGetClassExtValue = function(self, key)
  if key == 'RACE' then return extra._nRace end
end }
Attribute = {
  luaGetEntityAttribute = function(unit, kind, key) return extra[key] or 0 end,
  luaSetEntityAttribute = function(unit, kind, key, value)
    extra[key] = value
    table.insert(calls, 'set ' .. key .. ' ' .. value)
  end,
  RefreshGUI = function() table.insert(calls, 'RefreshGUI') end,
}
ClientPlayer_PlayerExtDataInLua = {
  UIOperation = { CancelAddPoint = function() table.insert(calls, 'CancelAddPoint') end },
  checkEnableAddPointBtn = function() table.insert(calls, 'checkEnableAddPointBtn') end,
}
)";

// The string table's texts of the panel: each names its key and shows its
// arguments.
inline constexpr const char* kPanelStrings =
    "<root>"
    "<string id=\"EXP_BONUS\" str=\"EXP_BONUS %lld\"/>"
    "<string id=\"EXP_BONUS_CAPTAIN\" str=\"EXP_BONUS_CAPTAIN %lld %d\"/>"
    "<string id=\"PRICE_TO_FIX\" str=\"PRICE_TO_FIX %s\"/>"
    "<string id=\"STRING_RACE_VAMPIRES\" str=\"Vampire\"/>"
    "<string id=\"STRING_RACE_WEREWOLVS\" str=\"Werewolf\"/>"
    "<string id=\"STRING_JOB_1\" str=\"Mage\"/>"
    "</root>";

// The experience each level needs: levels 1 to 5 hold 100 x level.
inline std::string ExpTable() {
  std::string xml = "<root>";
  for (int level = 1; level <= 5; ++level)
    xml += "<expinfo level=\"" + std::to_string(level) + "\" exp=\"" + std::to_string(100 * level) +
           "\"/>";
  return xml + "</root>";
}

// The portrait and the experience bar, as lines of `seen`.
class PanelRows : public client::characters::UserDialogs {
 public:
  std::vector<std::string> seen;
  void setPortraitBar(bool mana, int32_t current, int32_t max) override {
    seen.push_back(std::string(mana ? "MP " : "HP ") + pair(current, max));
  }
  void setPortraitEPBar(int32_t current, int32_t max) override {
    seen.push_back("EP " + pair(current, max));
  }
  void setPortraitLevel(int32_t level) override {
    seen.push_back("level " + std::to_string(level));
  }
  void updateExpProgress(int32_t level, int64_t exp) override {
    seen.push_back("exp " + std::to_string(level) + " " + std::to_string(exp));
  }
  // The user's worn records are the dialog's, as in the client.
  zephrin::Item* equipItem(int32_t position) override {
    return CDlgEquip::Instance()->getEquipItem(static_cast<uint8_t>(position));
  }
  std::vector<std::string> take() { return std::exchange(seen, {}); }

 private:
  static std::string pair(int64_t a, int64_t b) {
    return std::to_string(a) + "/" + std::to_string(b);
  }
};

// A preview that records what it is told, as lines of the fixture's
// `viewCalls`.
class RecordingPreview : public cvgame::CharPreviewView {
 public:
  explicit RecordingPreview(std::vector<std::string>& calls) : calls_(calls) {}
  ~RecordingPreview() override { calls_.push_back("destroyed"); }
  void advance(float seconds) override {
    calls_.push_back("advance " + std::to_string(static_cast<int>(seconds * 1000.0f + 0.5f)));
  }
  void setTurn(bool left, bool right) override {
    calls_.push_back(std::string("turn ") + (left ? "L" : "-") + (right ? "R" : "-"));
  }
  void pause() override { calls_.push_back("pause"); }
  void resume() override { calls_.push_back("resume"); }

 private:
  std::vector<std::string>& calls_;
};

class PanelTest : public EquipActionsTest {
 protected:
  void SetUp() override {
    EquipActionsTest::SetUp();
    writeLayout("equip.xml", PanelLayout());
    writeData("stringres.xml", kPanelStrings);
    cvdata::StringRes::instance().load();
    writeData("exp.xml", ExpTable());
    cvdata::SkillDBClient::instance() = cvdata::SkillDBClient();
    zephrin::attributeTypeEnum().push("EXTRA", 4);
    runScript(kPanelScripts);
    user_->_objActor = LuaManager::getInstance()->getGlobals()["panelActor"];
    client::characters::setUserDialogs(&rows);
    cvgame::world::test::characterCallSink() = [this](const std::string& call) {
      characterCalls.push_back(call);
    };
    cvgame::ShellViews views;
    views.charPreview = [this](orvix::engine::Widget* control,
                               client::characters::CClientCharBase* character)
        -> std::unique_ptr<cvgame::CharPreviewView> {
      viewCalls.push_back(character == user_ ? "made for the user" : "made for another");
      madeIn = control;
      return std::make_unique<RecordingPreview>(viewCalls);
    };
    cvgame::SetShellViews(std::move(views));
    EquipServices services;
    services.refreshActionBars = [this] { ++actionBarRefreshes; };
    services.userScriptObject = [](lua_State* L) -> luabind::object {
      return luabind::globals(L)["theUser"];
    };
    SetEquipServices(std::move(services));
    takeCalls();
    log_.clear();
  }
  void TearDown() override {
    CDlgEquip::destroy();
    cvgame::SetShellViews({});
    SetEquipServices({});
    client::characters::setUserDialogs(nullptr);
    cvgame::world::test::characterCallSink() = nullptr;
    user_->_objActor = luabind::object();
    runScript(
        "extra = nil panelActor = nil Attribute = nil "
        "ClientPlayer_PlayerExtDataInLua = nil theUser = nil");
    zephrin::attributeTypeEnum().clear();
    cvdata::SkillDBClient::instance() = cvdata::SkillDBClient();
    EquipActionsTest::TearDown();
  }

  // The panel's controls.
  orvix::engine::Widget* label(CDlgEquip::PanelLabel which) { return equip().panelLabel(which); }
  std::string caption(CDlgEquip::PanelLabel which) {
    orvix::engine::Widget* widget = label(which);
    return widget != nullptr ? widget->getCaption() : "<none>";
  }
  std::string statCaption(uint16_t slot) {
    orvix::engine::Widget* widget = equip().statText(slot);
    return widget != nullptr ? widget->getCaption() : "<none>";
  }
  // The slot's text colour as "r,g,b,a".
  std::string statColour(uint16_t slot) {
    orvix::engine::Widget* widget = equip().statText(slot);
    if (widget == nullptr) return "<none>";
    int32_t r = 0, g = 0, b = 0, a = 0;
    widget->getColor(&r, &g, &b, &a);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," +
           std::to_string(a);
  }
  int32_t post(uint32_t type, orvix::engine::Widget* widget) {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget;
    return equip().ProcessMsg(&event);
  }
  std::vector<std::string> takeViewCalls() { return std::exchange(viewCalls, {}); }
  // The hints shown since the last read.
  std::vector<std::string> takeHints() { return std::exchange(hints, {}); }

  PanelRows rows;
  std::vector<std::string> viewCalls;
  // The control the last preview was made in.
  orvix::engine::Widget* madeIn = nullptr;
  int actionBarRefreshes = 0;
  // What the game's characters were asked ("effect user 157").
  std::vector<std::string> characterCalls;
};

}  // namespace client::dialogs::test

// The bars' layout kept by the scripts: the restore from
// "SpeedbarDlg.construe" (a buffer of five records, the first-use answer,
// anything else), stored places outside the window, short buffers and
// pages outside the table, and the save through "SpeedbarDlg.save".
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/manager.h"
#include "speed_bar_script_fixture.h"
#include "support/capture_appender.h"

namespace client::hud::test {
namespace {

using Strings = std::vector<std::string>;

// A bar's state as "page x y layout open shown".
std::string stateOf(const CDlgSpeedBar* bar) {
  const int32_t* rect = bar->frame()->getRect();
  const bool shown = bar->getWindow() != nullptr && bar->getWindow()->isShown();
  return std::to_string(bar->page()) + " " + std::to_string(rect[0]) + " " +
         std::to_string(rect[1]) + " " + std::to_string(bar->layoutIndex()) + " " +
         (bar->isOpen() ? "open" : "closed") + " " + (shown ? "shown" : "hidden");
}

// Script text making a buffer of the records (five u16 each).
std::string bufferOf(const std::vector<std::array<int, 5>>& records, int size) {
  std::string text = "(function() local b = luaBuffer(" + std::to_string(size) + ")";
  for (size_t r = 0; r < records.size(); ++r)
    for (size_t f = 0; f < 5; ++f)
      text += " b:SetUint16(" + std::to_string(10 * r + 2 * f) + ", " +
              std::to_string(records[r][f]) + ")";
  return text + " return b end)()";
}

class SpeedBarLayoutTest : public SpeedBarScriptTest {
 public:
  void SetUp() override {
    SpeedBarScriptTest::SetUp();
    ASSERT_TRUE(
        run("saved = {} SpeedbarDlg = {save = function(id, b1, b2, b3, b4, b5)"
            " local s = tostring(id) for _, b in ipairs({b1, b2, b3, b4, b5}) do s = s .. ' '"
            " for i = 0, b.Size - 1 do s = s .. string.format('%02x', b:GetUint8(i)) end end"
            " table.insert(saved, s) end}"));
    main_ = CDlgSpeedBar::Instance();
    width_ = orvix::engine::DialogGuiRoot().getWidth();
    height_ = orvix::engine::DialogGuiRoot().getHeight();
  }
  void TearDown() override {
    run("SpeedbarDlg = nil saved = nil");
    SpeedBarScriptTest::TearDown();
  }
  static Strings saves() {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    Strings out;
    const luabind::object saved = luabind::globals(L)["saved"];
    if (luabind::type(saved) != LUA_TTABLE) return out;
    for (luabind::iterator it(saved), end; it != end; ++it)
      out.push_back(luabind::object_cast<std::string>(*it));
    return out;
  }
  static void click(CDlgSpeedBar* bar, const char* control) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = bar->findCtrl(control);
    bar->ProcessMsg(&event);
  }
  static std::string hex16(int32_t value) {
    char text[5];
    std::snprintf(text, sizeof text, "%02x%02x", value & 0xFF, (value >> 8) & 0xFF);
    return text;
  }
  static Strings states() {
    Strings out;
    for (int32_t number = 1; number <= 5; ++number)
      out.push_back(stateOf(CDlgSpeedBar::bar(number)));
    return out;
  }

  CDlgSpeedBar* main_ = nullptr;
  int32_t width_ = 0, height_ = 0;
  orvix::test::CaptureAppender log_;
};

// What "construe" answers decides the restore: the first-use answer opens
// bar 2 only; anything but a buffer of five records gives the layout
// without one (bars 1 and 2 on their own pages, 3 to 5 closed).
TEST_F(SpeedBarLayoutTest, AnswersOtherThanALayoutGiveTheDefaultArrangements) {
  const Strings none = {"1 40 200 0 closed shown", "2 40 170 0 closed shown",
                        "3 280 40 2 closed hidden", "4 228 40 2 closed hidden",
                        "5 176 40 2 closed hidden"};
  Strings firstUse = none;
  firstUse[0] = "";  // bar 1 as it was
  firstUse[1] = "2 40 170 0 open shown";
  const struct {
    const char* name;
    std::string construe;  // the function's body, or a whole table
    Strings after;
    const char* line;  // a line the restore writes, or ""
  } cases[] = {
      {"boolean", "SpeedbarDlg.construe = function(id) return id == 4242 end", firstUse, ""},
      {"false", "SpeedbarDlg.construe = function(id) return false end", firstUse, ""},
      {"nil", "SpeedbarDlg.construe = function(id) return nil end", none,
       "[CDlgSpeedBar::initConfig]: nObjType(0) is not"},
      {"number", "SpeedbarDlg.construe = function(id) return 7 end", none,
       "[CDlgSpeedBar::initConfig]: nObjType(3) is not"},
      {"raising", "SpeedbarDlg.construe = function(id) error('gone') end", none,
       "[LUA]error occurred when call CDlgSpeedBar::initConfig"},
      {"missing", "SpeedbarDlg.construe = nil", none, "[CDlgSpeedBar::initConfig]"},
      {"no table", "SpeedbarDlg = nil", none, "[CDlgSpeedBar::initConfig]"},
      {"20 bytes",
       "SpeedbarDlg.construe = function(id) return " +
           bufferOf({{3, 0, 0, 0, 1}, {2, 0, 0, 0, 1}}, 20) + " end",
       none, "[CDlgSpeedBar::initConfig] layout of 20 bytes: none stored"},
      {"none stored", "SpeedbarDlg.construe = function(id) return luaBuffer(50) end", none, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(run(c.construe));
    // Fresh bars, bar 1 on page 3 and bar 3 open beforehand.
    orvix::engine::CDlgMgr::instance().destroyAll();
    main_ = CDlgSpeedBar::Instance();
    click(main_, "speedbar.button.down");
    click(main_, "speedbar.button.down");
    click(main_, "speedbar.button.flexspeedbar");
    ASSERT_EQ(stateOf(CDlgSpeedBar::bar(3)), "3 280 40 2 open shown");
    run("saved = {}");
    Strings expected = c.after;
    if (expected[0].empty()) expected[0] = stateOf(main_);
    log_.clear();
    CDlgSpeedBar::initConfig();
    EXPECT_EQ(states(), expected);
    EXPECT_TRUE(saves().empty());
    if (*c.line != '\0') EXPECT_TRUE(log_.contains(c.line));
    EXPECT_FALSE(log_.contains("just test luaObj type"));
    ASSERT_TRUE(run("SpeedbarDlg = SpeedbarDlg or {save = function() end}"));
  }
}

// A stored layout: bars 1 and 2 take their pages (one outside 1 to 5
// shows page 1), bars 3 to 5 their places, layouts and open flags; a
// layout 3 on a bar at 0 is one orientation switch and one collapse; a
// place outside the window leaves that bar as it was. The restore saves
// nothing; the next change saves the five records.
TEST_F(SpeedBarLayoutTest, AStoredLayoutRestoresEachBarInsideTheWindow) {
  CDlgSpeedBar* third = CDlgSpeedBar::bar(3);
  third->toggleOrientation();
  ASSERT_EQ(third->layoutIndex(), 0);
  run("saved = {}");
  const std::string construe = "SpeedbarDlg.construe = function(id) return " +
                               bufferOf({{9, 0, 0, 0, 1},
                                         {2, 0, 0, 4, 1},
                                         {3, 100, 60, 3, 1},
                                         {4, width_ + 1, 10, 0, 1},
                                         {5, 10, height_, 2, 0}},
                                        64) +
                               " end";
  ASSERT_TRUE(run(construe));
  const std::string fourth = stateOf(CDlgSpeedBar::bar(4));
  CDlgSpeedBar::initConfig();
  EXPECT_EQ(states(),
            (Strings{"1 40 200 0 closed shown", "2 40 170 0 closed shown", "3 100 60 3 open shown",
                     fourth, "5 10 " + std::to_string(height_) + " 2 closed hidden"}));
  EXPECT_TRUE(saves().empty());

  main_->saveLayout();
  ASSERT_EQ(saves().size(), 1u);
  EXPECT_EQ(saves()[0],
            "4242 01002800c80000000100 02002800aa0000000000 030064003c0003000100 "
            "0400e400280002000000 05000a00" +
                hex16(height_) + "02000000");
}

// Without the local player there is nothing to save; "SetUint16" writes
// at offset 8 of 10 bytes and refuses offset 9.
TEST_F(SpeedBarLayoutTest, SaveNeedsThePlayerAndTheRecordsStayInsideTheirBuffers) {
  world_.databaseId.reset();
  main_->saveLayout();
  EXPECT_TRUE(saves().empty());
  ASSERT_TRUE(
      run("b = luaBuffer(10) r8 = b:SetUint16(8, 513) r9 = b:SetUint16(9, 1)"
          " v8 = b:GetUint16(8)"));
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["r8"]));
  EXPECT_FALSE(luabind::object_cast<bool>(luabind::globals(L)["r9"]));
  EXPECT_EQ(luabind::object_cast<int>(luabind::globals(L)["v8"]), 513);
  EXPECT_TRUE(log_.contains("[luaBuffer::SetData]overflow!.\r\n"));
  run("b = nil r8 = nil r9 = nil v8 = nil");
}

}  // namespace
}  // namespace client::hud::test

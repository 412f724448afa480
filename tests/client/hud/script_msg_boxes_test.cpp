// The scripts' message boxes: keys counted from one and never reused, the
// answer handed to "Common.onMsgBoxClose" with the key and the button
// (a raising script is logged, nothing escapes), unknown keys logged, the
// two script functions, and the button captions from the string table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/data/string_res.h"
#include "client/hud/common/script_msg_boxes.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/msgbox.h"
#include "support/gui_script_support.h"

namespace hud_tests {
namespace {

using client::hud::CLuaMsgBoxEx;
using orvix::engine::CMsgBox;

void* keyData(int32_t key) { return reinterpret_cast<void*>(static_cast<intptr_t>(key)); }

class ScriptMsgBoxTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    ASSERT_NE(orvix::test::GuiScriptState(), nullptr);
    CLuaMsgBoxEx::registerScripts(orvix::test::GuiScriptState());
    run("closed = {} Common = {onMsgBoxClose = function(key, ok) "
        "closed[#closed + 1] = tostring(key) .. ':' .. tostring(ok) end}");
  }
  void TearDown() override {
    run("Common = nil closed = nil");
    CMsgBox::SetCaptionProvider(nullptr);
    HudDialogTest::TearDown();
  }

  void run(const std::string& text) { orvix::test::RunGuiScript(text); }
  std::string value(const std::string& expression) {
    return orvix::test::GuiScriptValue(expression);
  }
  bool logged(const std::string& text) {
    for (const std::string& line : log.messages())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ScriptMsgBoxTest, KeysFollowEachOtherAndTheAnswerReachesTheScriptWithItsButton) {
  const int32_t first = CLuaMsgBoxEx::getNewMsgBox("Sure?", "Title", 1, false, 0);
  ASSERT_FALSE(CMsgBox::openBoxes().empty());
  CMsgBox* firstBox = CMsgBox::openBoxes().back();
  const int32_t second = CLuaMsgBoxEx::getNewMsgBox("Really?", nullptr, 1, false, 0);
  EXPECT_GE(first, 1);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(CLuaMsgBoxEx::openCount(), 2u);
  // The player's OK on the first box, which then goes.
  firstBox->onOk();
  CLuaMsgBoxEx::onCancel(keyData(second));
  EXPECT_EQ(value("closed[1]"), std::to_string(first) + ":true");
  EXPECT_EQ(value("closed[2]"), std::to_string(second) + ":false");
  EXPECT_EQ(CLuaMsgBoxEx::openCount(), 0u);
  // A key answered twice is logged, and the script still hears it.
  CLuaMsgBoxEx::onOK(keyData(first));
  EXPECT_TRUE(
      logged("[CLuaMsgBoxEx::onOK] Key: " + std::to_string(first) + " not found in _MapMsgBox!"));
  EXPECT_EQ(value("#closed"), "3");
  // A later box never takes an old key.
  EXPECT_EQ(CLuaMsgBoxEx::getNewMsgBox("Again", nullptr, 0, false, 0), second + 1);
}

TEST_F(ScriptMsgBoxTest, AScriptErrorInTheAnswerIsLoggedWithItsButtonAndGoesNoFurther) {
  run("Common.onMsgBoxClose = function(key, ok) error('broken answer') end");
  const int32_t key = CLuaMsgBoxEx::getNewMsgBox("Sure?", nullptr, 1, false, 0);
  EXPECT_NO_THROW(CLuaMsgBoxEx::onCancel(keyData(key)));
  EXPECT_EQ(errorLines({"CLuaMsgBoxEx::onCancel", "broken answer"}), 1);
  // Without the script function the answer only removes the key.
  run("Common = nil");
  const int32_t next = CLuaMsgBoxEx::getNewMsgBox("Sure?", nullptr, 1, false, 0);
  EXPECT_NO_THROW(CLuaMsgBoxEx::onOK(keyData(next)));
  EXPECT_EQ(CLuaMsgBoxEx::openCount(), 0u);
}

TEST_F(ScriptMsgBoxTest, TheScriptFunctionsOpenAndCloseByKeyAndAnUnknownKeyIsOnlyLogged) {
  const int boxesBefore = CMsgBox::openCount();
  run("k1 = luaGetNewMsgBox('One', 'T', 1, false, 0) k2 = luaGetNewMsgBox('Two', 'T', 1)");
  EXPECT_EQ(std::stoi(value("k2")), std::stoi(value("k1")) + 1);
  EXPECT_EQ(CMsgBox::openCount(), boxesBefore + 2);
  run("luaCloseMsgBox(k1)");
  EXPECT_EQ(CMsgBox::openCount(), boxesBefore + 1);
  EXPECT_EQ(CLuaMsgBoxEx::openCount(), 1u);
  const std::string unknown = std::to_string(std::stoi(value("k2")) + 1);
  run("luaCloseMsgBox(" + unknown + ")");
  EXPECT_TRUE(logged("[CLuaMsgBoxEx::closeMsgBox] MsgBox Key: " + unknown + " not found!"));
  EXPECT_EQ(CLuaMsgBoxEx::openCount(), 1u);
  run("luaCloseMsgBox(k2)");
  EXPECT_EQ(CLuaMsgBoxEx::openCount(), 0u);
  EXPECT_EQ(value("#closed"), "0") << "a box the script closes is no answer";
}

// The captions are the string table's texts at the first request (a key
// without a text gives the table's missing text); a later reload of the
// table changes none of them.
TEST_F(ScriptMsgBoxTest, TheButtonCaptionsAreTheStringTablesTexts) {
  writeData("stringres.xml",
            "<root><string id=\"STRING_OK\" str=\"Fine\"/>"
            "<string id=\"STRING_WILL\" str=\"Gladly\"/>"
            "<string id=\"STRING_UNWILL\" str=\"No thanks\"/></root>");
  cvdata::StringRes::instance().load();
  client::hud::InstallMessageBoxCaptions();
  const struct {
    int32_t index;
    std::string caption;
  } cases[] = {{0, "Fine"},
               {1, std::string(cvdata::StringRes::kMissingPrefix) + "STRING_CANCEL"},
               {4, "Gladly"},
               {5, "No thanks"},
               {6, ""}};
  for (const auto& c : cases) EXPECT_EQ(CMsgBox::buttonCaption(c.index), c.caption) << c.index;
  writeData("stringres.xml", "<root><string id=\"STRING_OK\" str=\"Other\"/></root>");
  cvdata::StringRes::instance().load();
  EXPECT_EQ(CMsgBox::buttonCaption(0), "Fine");
  EXPECT_EQ(CMsgBox::buttonCaption(4), "Gladly");
  std::filesystem::remove(config() + "/stringres.xml");
  cvdata::StringRes::instance().load();
}

}  // namespace
}  // namespace hud_tests

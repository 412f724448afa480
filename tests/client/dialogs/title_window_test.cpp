// The scripts' title list window, which every left click in the equipment
// dialog shows (on the title button or label) or hides, and the dialog's
// hiding hides; and the script tables as the scripts may leave them:
// good, missing, of the wrong type or raising, each logged under its label
// while the caller goes on.
#include <gtest/gtest.h>

#include <string>

#include "orvix/engine/gui/gui_event.h"
#include "title_fixture.h"

namespace client::dialogs::test {
namespace {

using TitleWindowTest = TitleTest;

TEST_F(TitleWindowTest, ALeftClickShowsTheListOnlyOnTheTitleButtonOrLabel) {
  CDlgEquip& dialog = equip();
  struct Case {
    const char* widget;
    const char* call;
  } cases[] = {
      {"equip.button.title", "window true"},
      {"equip.label.title", "window true"},
      {"equip.cell.helm", "window false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    orvix::engine::GUIEvent click = event(orvix::engine::kEventClick, named(c.widget));
    dialog.ProcessMsg(&click);
    EXPECT_EQ(takeCalls(), c.call);
  }
  // Other events leave the window as it is.
  orvix::engine::GUIEvent rightClick =
      event(orvix::engine::kEventRightClick, named("equip.button.title"));
  dialog.ProcessMsg(&rightClick);
  EXPECT_EQ(takeCalls(), "");
  // The dialog's hiding hides it too.
  dialog.Show(true, false);
  takeCalls();
  dialog.Show(false, false);
  EXPECT_EQ(takeCalls(), "window false");
}

TEST_F(TitleWindowTest, TheScriptTablesAsTheScriptsLeaveThem) {
  struct Case {
    const char* label;
    const char* chunk;
    std::string calls;
    const char* logged;
  } cases[] = {
      {"good", "", "list 5=Sage worn 255", nullptr},
      {"missing", "Title = nil", "", "No such a lua obj:Title in Title.insertTitle2List"},
      {"wrong type", "Title.insertTitle2List = 5", "",
       "No such a lua obj:insertTitle2List in Title.insertTitle2List"},
      {"raising", "Title.insertTitle2List = function() error('broken list') end", "",
       "[LUA]error occurred when call [CDlgEquip::refreshTitle]:Title.insertTitle2List"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    runScript(kTitleScripts);
    runScript(c.chunk);
    own({kSage}, CDlgEquip::kNoTitle);
    log_.clear();
    equip().refreshTitle();
    EXPECT_EQ(takeCalls(), c.calls);
    if (c.logged != nullptr) {
      EXPECT_EQ(logLines(c.logged), 1) << c.logged;
    }
    // The caller goes on: the list and the head title are made all the same.
    EXPECT_EQ(equip().ownedTitleList(), (std::vector<uint8_t>{255, kSage}));
    EXPECT_EQ(user_->_cPrefixKind, CDlgEquip::kNoTitle);
  }
}

TEST_F(TitleWindowTest, TheFatigueIndicatorAsTheScriptsLeaveIt) {
  struct Case {
    const char* label;
    const char* chunk;
    std::string calls;
    const char* logged;
  } cases[] = {
      {"good", "", "fatigue", nullptr},
      {"missing", "DlgFatigue = nil", "", "No such a lua obj:DlgFatigue in DlgFatigue.changeState"},
      {"wrong type", "DlgFatigue = {changeState = 'x'}", "",
       "No such a lua obj:changeState in DlgFatigue.changeState"},
      {"raising", "DlgFatigue.changeState = function() error('no indicator') end", "",
       "[LUA]error occurred when call [CDlgEquip::renewGuiFatigue]:DlgFatigue.changeState"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    runScript(kTitleScripts);
    runScript(c.chunk);
    log_.clear();
    EXPECT_TRUE(equip().renewGuiFatigue());
    EXPECT_EQ(takeCalls(), c.calls);
    if (c.logged != nullptr) {
      EXPECT_EQ(logLines(c.logged), 1) << c.logged;
    }
  }
}

}  // namespace
}  // namespace client::dialogs::test

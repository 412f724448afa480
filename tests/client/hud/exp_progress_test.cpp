// The experience bar and the background: the bar out of 10000 with its
// caption for the level's need from "exp.xml", the single-precision ratio,
// the adjustments of level, need and experience, the copy to the vehicle
// tool bar, the bound controls' flags, and the background's disabled window
// without keys.
#include "client/hud/toolbars/exp_progress.h"

#include <gtest/gtest.h>

#include <string>

#include "client/data/mob_db.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_event.h"

namespace hud_tests {
namespace {

using client::hud::CDlgBackground;
using client::hud::CDlgExpProgress;

// The child whose name equals the argument is left out, so one builder serves both the full layout
// and the layouts with a gap. A name that matches neither child gives the full layout.
std::string ExpLayout(const std::string& without = "") {
  LayoutControl window{"window", "expbar", {0, 460, 640, 20}, {}, "", "default"};
  if (without != "expbar.progressbar")
    window.children.push_back({"progressbar", "expbar.progressbar", {0, 0, 640, 8}, {}, "", ""});
  if (without != "expbar.lable.info")
    window.children.push_back({"label", "expbar.lable.info", {280, 6, 80, 14}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// Level 4 needs a large amount so that rounding shows in the ratio, and level 5 needs 0 to reach
// the divide-by-zero edge. The cases below depend on these exact needs.
std::string ExpTable() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
  // Only the first element names std::pair. The loop takes its element type from that one, and the
  // plain braces after it convert to the same type.
  for (const auto& [level, exp] : {std::pair{1, 100}, {2, 400}, {3, 1000}, {4, 1000000}, {5, 0}})
    xml += "  <expinfo level=\"" + std::to_string(level) + "\" exp=\"" + std::to_string(exp) +
           "\" petnum=\"1\"/>\n";
  return xml + "</root>\n";
}

// The numbers start at -1, a value the tests never expect, so a callback that did not run cannot
// pass for a copied 0. The count shows how often the callback ran, which the last values alone
// would hide.
struct Copy {
  int32_t maximum = -1, position = -1;
  std::string caption;
  int copies = 0;
};

class ExpProgressTest : public HudDialogTest {
 public:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeData("exp.xml", ExpTable());
    // The table is loaded from the file written just above, so the write has to come first. The
    // level needs are then in place before a test calls refresh.
    cvdata::SkillDBClient::instance().loadExpInfo();
    writeLayout("expprogress.xml", ExpLayout());
    writeLayout("background.xml", BackgroundLayout());
    // The lambda holds this and writes into the fixture's own member, so it may stay registered
    // only as long as the fixture lives.
    CDlgExpProgress::setVehicleExpBar(
        [this](int32_t maximum, int32_t position, const std::string& caption) {
          copy.maximum = maximum;
          copy.position = position;
          copy.caption = caption;
          ++copy.copies;
        });
  }
  // The callback is unhooked before the dialogs are destroyed and before the fixture with its copy
  // goes away. The base fixture is torn down last, as it was set up first.
  void TearDown() override {
    CDlgExpProgress::setVehicleExpBar(nullptr);
    CDlgExpProgress::destroy();
    CDlgBackground::destroy();
    HudDialogTest::TearDown();
  }
  static std::string BackgroundLayout() {
    LayoutControl window{"window", "background.window", {0, 0, 640, 480}, {}, "", "default"};
    return orvix::test::WriteAttributeLayout({window});
  }
  Copy copy;
};

struct ExpCase {
  int32_t level, experience;
  int32_t position;
  const char* caption;
};

// The position is experience / need * 10000, cut to a whole number and held within 0 to 10000: 250
// / 1000 gives 2500, and 999999 / 1000000 gives 9999.99, so 9999 and not a full bar. The caption
// keeps an experience above the need, as in "1500/1000", but shows a negative one as 0. Levels
// below 1 read the row of level 1.
TEST_F(ExpProgressTest, PositionAndCaptionFollowTheLevelsNeed) {
  CDlgExpProgress* dialog = CDlgExpProgress::Instance();
  ASSERT_NE(dialog->bar(), nullptr);
  const ExpCase cases[] = {
      {3, 250, 2500, "250/1000"},    {4, 999999, 9999, "999999/1000000"},
      {3, 1500, 10000, "1500/1000"}, {0, 50, 5000, "50/100"},  // level 0 reads row 1
      {-7, 100, 10000, "100/100"},   {3, -40, 0, "0/1000"},
      {5, 3, 10000, "3/1"},  // a need of 0 counts as 1
      {3, 0, 0, "0/1000"},
  };
  for (const ExpCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.experience));
    dialog->refresh(c.level, c.experience);
    EXPECT_EQ(dialog->bar()->getMax(), 10000);
    EXPECT_EQ(dialog->bar()->getValue(), c.position);
    EXPECT_EQ(dialog->label()->getCaption(), c.caption);
    // The vehicle tool bar's bar shows the same.
    EXPECT_EQ(copy.maximum, 10000);
    EXPECT_EQ(copy.position, c.position);
    EXPECT_EQ(copy.caption, c.caption);
  }
  // Eight cases give eight copies, so each refresh copies once and creating the dialog copies
  // nothing.
  EXPECT_EQ(copy.copies, 8);
}

TEST_F(ExpProgressTest, StartsHiddenWithItsControlsBehindAndTheBarDisabled) {
  CDlgExpProgress* dialog = CDlgExpProgress::Instance();
  ASSERT_NE(dialog->getWindow(), nullptr);
  EXPECT_FALSE(CDlgExpProgress::isShow());
  EXPECT_TRUE(dialog->getAlwaysShow());
  EXPECT_FALSE(dialog->isTopMost());
  EXPECT_FALSE(dialog->bar()->isEnabled());
  EXPECT_TRUE(dialog->label()->isEnabled());
  orvix::engine::GUIEvent enter;
  enter.type = orvix::engine::kEventMouseEnter;
  enter.widget = dialog->bar();
  // Entering the bar is answered with 2 and entering the label with 0, so the answer depends on
  // the widget and not on the event type alone. A click on the bar and a null event both give 0.
  EXPECT_EQ(dialog->ProcessMsg(&enter), 2);
  enter.widget = dialog->label();
  EXPECT_EQ(dialog->ProcessMsg(&enter), 0);
  orvix::engine::GUIEvent click;
  click.type = orvix::engine::kEventClick;
  click.widget = dialog->bar();
  EXPECT_EQ(dialog->ProcessMsg(&click), 0);
  EXPECT_EQ(dialog->ProcessMsg(nullptr), 0);
}

TEST_F(ExpProgressTest, AMissingControlIsSkipped) {
  for (const char* without : {"expbar.progressbar", "expbar.lable.info"}) {
    SCOPED_TRACE(without);
    CDlgExpProgress::destroy();
    // The dialog and the manager's dialogs are dropped before the new layout is written, so that
    // the next Instance call builds its controls from the changed file.
    orvix::engine::CDlgMgr::instance().destroyAll();
    writeLayout("expprogress.xml", ExpLayout(without));
    CDlgExpProgress* dialog = CDlgExpProgress::Instance();
    dialog->refresh(3, 250);
    if (dialog->bar() != nullptr) {
      EXPECT_EQ(dialog->bar()->getValue(), 2500);
    }
    if (dialog->label() != nullptr) {
      EXPECT_EQ(dialog->label()->getCaption(), "250/1000");
    }
    // The copied caption follows the label: with the bar left out it is still "250/1000", and with
    // the label left out it is empty. The second pass also proves that the copy runs, since it has
    // to replace the caption of the first.
    EXPECT_EQ(copy.caption, dialog->label() != nullptr ? "250/1000" : "");
  }
}

TEST_F(ExpProgressTest, TheBackgroundIsDisabledAndTakesNoKeys) {
  CDlgBackground* background = CDlgBackground::Instance();
  ASSERT_NE(background->getWindow(), nullptr);
  EXPECT_TRUE(background->getAlwaysShow());
  EXPECT_FALSE(background->isKeyInput());
  EXPECT_FALSE(background->getWindow()->isEnabled());
}

}  // namespace
}  // namespace hud_tests

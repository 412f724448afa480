// The input box: what each mode and limit accepts, the number clamped as it
// is typed, which callbacks each way of closing runs (the close callback
// once on every way), Enter and Escape, the gold field and the text read
// back; the cancel callback run by the second button alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/common/input_box.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/msgbox.h"

namespace hud_tests {
namespace {

using client::hud::CInputBox;
using orvix::engine::CMsgBox;
using orvix::engine::GUI_edit;
using orvix::engine::kEditModeNormal;
using orvix::engine::kEditModeNumber;

// withOk = false drops only the OK button; the cancel button and both edit fields stay, so the box
// can still be answered and closed.
std::string InputBoxLayout(bool withOk) {
  LayoutControl window{"window", "inputbox", {100, 100, 300, 140}, {}, "", "default"};
  window.children.push_back({"label", "input.label.text", {10, 10, 280, 20}, {}, "", ""});
  window.children.push_back({"edit", "inputbox.edit.input", {10, 40, 280, 20}, {}, "", ""});
  window.children.push_back({"edit", "inputbox.edit.selfgold", {10, 70, 280, 20}, {}, "", ""});
  if (withOk)
    window.children.push_back({"button", "inputbox.button.ok", {40, 100, 80, 24}, {}, "", ""});
  window.children.push_back({"button", "inputbox.button.cancel", {180, 100, 80, 24}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

class InputBoxTest : public HudDialogTest {
 protected:
  // The layout has to be on disk before the first Instance(), because the box binds its controls
  // when it is created.
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("inputbox.xml", InputBoxLayout(true));
  }

  // Shows the box with both callbacks counted.
  CInputBox* open(int32_t mode, int32_t limit, const std::string& text, bool gold = false) {
    CInputBox* box = CInputBox::Instance();
    box->show("How many?", text.c_str(), mode, limit, gold, nullptr, nullptr, nullptr);
    box->setOkCallback([this] { ++oks; });
    box->setCloseCallback([this] { ++closes; });
    return box;
  }

  GUI_edit* input(CInputBox* box) {
    return dynamic_cast<GUI_edit*>(box->findCtrl("inputbox.edit.input"));
  }

  int32_t click(CInputBox* box, const char* control) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = box->findCtrl(control);
    return box->ProcessMsg(&event);
  }

  int oks = 0;
  int closes = 0;
};

// In number mode the value must lie in 1..limit and the text may have at most nine characters:
// "0000000007" is only 7 but has ten, so it is refused. In normal mode the limit counts bytes and
// includes its end, 256 passing and 257 not. A password passes only without a limit; "x" is
// refused at limit 5 although it is shorter. A refusal closes the box as well and opens one
// message box.
TEST_F(InputBoxTest, OkAcceptsByModeAndLimitAndARefusedFieldShowsTheErrorWithoutTheCallback) {
  const std::string bytes256(256, 'a');
  const struct {
    const char* name;
    int32_t mode, limit;
    std::string text;
    bool accepted;
  } cases[] = {
      {"number in the limit", kEditModeNumber, 20, "7", true},
      {"number at the limit", kEditModeNumber, 20, "20", true},
      {"empty number", kEditModeNumber, 20, "", false},
      {"zero", kEditModeNumber, 20, "0", false},
      {"nine characters", kEditModeNumber, 2000000000, "000000007", true},
      {"ten characters", kEditModeNumber, 2000000000, "0000000007", false},
      {"256 bytes", kEditModeNormal, 256, bytes256, true},
      {"257 bytes", kEditModeNormal, 256, bytes256 + "a", false},
      {"no limit, empty", kEditModeNormal, -1, "", true},
      {"no limit, a password", orvix::engine::kEditModePassword, -1, "x", true},
      {"a password with a limit", orvix::engine::kEditModePassword, 5, "x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    oks = closes = 0;
    // Counted anew for each case, as the loop does not close the message boxes that refused cases
    // open.
    const int32_t boxesBefore = CMsgBox::openCount();
    CInputBox* box = open(c.mode, c.limit, c.text);
    ASSERT_TRUE(box->isShow());
    // The preset text comes back whole, even the 257 bytes that OK then refuses: the length is
    // judged on closing, not when the text is set.
    EXPECT_EQ(box->getText(), c.text);
    EXPECT_EQ(click(box, "inputbox.button.ok"), 2);
    EXPECT_EQ(oks, c.accepted ? 1 : 0);
    EXPECT_EQ(closes, 1) << "every close runs the close callback once";
    EXPECT_FALSE(box->isShow());
    EXPECT_EQ(CMsgBox::openCount() - boxesBefore, c.accepted ? 0 : 1);
  }
  // open() passed no error text, so the default applies. It is compared with the table's own
  // answer and not with a literal, so the check does not depend on the strings loaded.
  EXPECT_EQ(CInputBox::Instance()->errorText(),
            cvdata::StringRes::instance().getString("TRADE_INPUT_MAX_ERROR"));
}

// With limit 20, typing "25" first leaves 2, which is allowed; the 5 makes 25, which turns into 20
// at once. A limit of -1 switches the clamping off, so 25 stays.
TEST_F(InputBoxTest, ANumberTypedAboveTheLimitBecomesTheLimitAtOnceReadIn64Bits) {
  const struct {
    const char* typed;
    int32_t limit;
    const char* shown;
  } cases[] = {
      {"25", 20, "20"},
      {"19", 20, "19"},
      // 2^32 + 1 would read as 1 in 32 bits.
      {"4294967297", 20, "20"},
      {"25", -1, "25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CInputBox* box = open(kEditModeNumber, c.limit, "");
    GUI_edit* edit = input(box);
    ASSERT_NE(edit, nullptr);
    // Typed one character at a time, because the clamping belongs to typing; a text handed to
    // show() would not go through insertChar here.
    for (const char* p = c.typed; *p != '\0'; ++p) edit->insertChar(static_cast<char16_t>(*p));
    EXPECT_EQ(box->getText(), c.shown);
    CInputBox::hide();
  }
  // Text mode never clamps.
  CInputBox* box = open(kEditModeNormal, 5, "");
  // 25 is above 5 as a number but only two bytes long, and in text mode the limit concerns the
  // length.
  for (const char c : std::string("25")) input(box)->insertChar(static_cast<char16_t>(c));
  EXPECT_EQ(box->getText(), "25");
}

// The refused number "0" matters for cancel: leaving the box that way must not depend on whether
// OK would have accepted the field.
TEST_F(InputBoxTest, EveryWayOfClosingRunsTheCloseCallbackOnceAndNeverTheOkCallback) {
  const struct {
    const char* name;
    const char* text;
  } ways[] = {{"cancel, accepted number", "7"},
              {"cancel, refused number", "0"},
              {"close button", "7"},
              {"escape", "7"},
              {"hide", "7"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    oks = closes = 0;
    CInputBox* box = open(kEditModeNumber, 20, way.text);
    const std::string name = way.name;
    // The prefix matches both cancel rows; the last branch below takes the "hide" row.
    if (name.starts_with("cancel")) {
      EXPECT_EQ(click(box, "inputbox.button.cancel"), 2);
    } else if (name == "close button") {
      orvix::engine::GUIEvent event;
      event.type = orvix::engine::kEventClick;
      // This is the window's own close button, which the layout does not list as a control, so
      // findCtrl is not used to get it.
      event.widget = box->getWindow()->getCloseButton();
      ASSERT_TRUE(event.widget);
      EXPECT_EQ(box->ProcessMsg(&event), 2);
    } else if (name == "escape") {
      EXPECT_EQ(box->ProcessKeyUp(CInputBox::kKeyEscape), 2);
    } else {
      CInputBox::hide();
    }
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(oks, 0);
    EXPECT_FALSE(box->isShow());
  }
  // After a close both callbacks are gone: a later hide runs nothing.
  oks = closes = 0;
  CInputBox* box = open(kEditModeNumber, 20, "7");
  CInputBox::hide();
  // Show() makes the box visible without going through show() or open(), so no callbacks are set
  // again. The first hide brings closes to 1 and the second must leave it there; a callback that
  // was kept would make it 2.
  box->Show(true, false);
  CInputBox::hide();
  EXPECT_EQ(closes, 1);
}

TEST_F(InputBoxTest, EnterIsOkWithAnOkButtonElseCancelAndOtherKeysPassOn) {
  CInputBox* box = open(kEditModeNumber, 20, "7");
  EXPECT_EQ(box->ProcessKeyUp('a'), 0);
  EXPECT_TRUE(box->isShow());
  EXPECT_EQ(box->ProcessKeyUp(CInputBox::kKeyEnter), 2);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(closes, 1);
  // A layout without the OK button: Enter cancels.
  orvix::engine::CDlgMgr::instance().destroyDialog(box);
  // The layout is read when the box is created, so the old box had to be destroyed first;
  // otherwise Instance() would return the one that still has its OK button.
  writeLayout("inputbox.xml", InputBoxLayout(false));
  oks = closes = 0;
  box = open(kEditModeNumber, 20, "7");
  EXPECT_EQ(box->findCtrl("inputbox.button.ok"), nullptr);
  // The field holds "7", a number OK would accept, so oks staying 0 shows that Enter took the
  // cancel way and was not merely refused.
  EXPECT_EQ(box->ProcessKeyUp(CInputBox::kKeyEnter), 2);
  EXPECT_EQ(oks, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(box->isShow());
}

TEST_F(InputBoxTest, TheGoldVariantShowsItsOwnFieldAndTheCaptionsFallBackToTheStringTable) {
  CInputBox* box = CInputBox::Instance();
  // Checked before any show(): the gold field is hidden from creation on.
  EXPECT_FALSE(box->findCtrl("inputbox.edit.selfgold")->isVisible());
  box->show("Gold", "150", kEditModeNumber, -1, true, "Pay", nullptr, "Too much");
  EXPECT_FALSE(box->findCtrl("inputbox.edit.input")->isVisible());
  EXPECT_TRUE(box->findCtrl("inputbox.edit.selfgold")->isVisible());
  // getText() reads the field in use, here the gold one, as the ordinary input is hidden.
  EXPECT_EQ(box->getText(), "150");
  EXPECT_EQ(box->findCtrl("input.label.text")->getCaption(), "Gold");
  EXPECT_EQ(box->findCtrl("inputbox.button.ok")->getCaption(), "Pay");
  EXPECT_EQ(box->findCtrl("inputbox.button.cancel")->getCaption(),
            cvdata::StringRes::instance().getString("STRING_CANCEL"));
  EXPECT_EQ(box->errorText(), "Too much");
  // Shows the same box again without closing it. The gold field, the "Pay" caption and the text
  // must all give way, so nothing of the earlier variant carries over.
  box->show("Name", "Ann", kEditModeNormal, 10, false, nullptr, nullptr, nullptr);
  EXPECT_TRUE(box->findCtrl("inputbox.edit.input")->isVisible());
  EXPECT_FALSE(box->findCtrl("inputbox.edit.selfgold")->isVisible());
  EXPECT_EQ(box->getText(), "Ann");
  EXPECT_EQ(box->findCtrl("inputbox.button.ok")->getCaption(),
            cvdata::StringRes::instance().getString("STRING_OK"));
  EXPECT_EQ(orvix::engine::GUIManager::instance().getFocus(), box->findCtrl("inputbox.edit.input"));
}

// The check goes by checkNumber and not by the mode, so "abc" is refused even in normal mode,
// while a limit of -1 lets it through. A refusal skips the callback and writes the limit into the
// field: "0" with limit 20 leaves "20". Without the check even "0" and eleven digits reach the
// callback. The box closes in every case.
TEST_F(InputBoxTest, TheCancelCallbackRunsOnTheSecondButtonWithTheNumberCheckWhenAsked) {
  const struct {
    const char* name;
    bool checkNumber;
    int32_t mode, limit;
    const char* text;
    bool runs;
    const char* fieldAfter;
  } cases[] = {
      {"checked, in the limit", true, kEditModeNumber, 20, "7", true, "7"},
      {"checked, zero", true, kEditModeNumber, 20, "0", false, "20"},
      {"checked, letters", true, kEditModeNormal, 20, "abc", false, "20"},
      {"checked, ten characters", true, kEditModeNormal, 2000000000, "0000000007", false,
       "2000000000"},
      {"checked, no limit", true, kEditModeNormal, -1, "abc", true, "abc"},
      {"unchecked, zero", false, kEditModeNumber, 20, "0", true, "0"},
      {"unchecked, letters", false, kEditModeNormal, 20, "abc", true, "abc"},
      {"unchecked, eleven digits", false, kEditModeNormal, 30, "12345678901", true, "12345678901"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    oks = closes = 0;
    int cancels = 0;
    std::string seen;
    CInputBox* box = open(c.mode, c.limit, c.text);
    // The lambda refers to locals of this pass. That holds because the click below closes the box,
    // which releases the callback before cancels and seen go out of scope.
    box->setCancelCallback(
        [&] {
          ++cancels;
          // Reads the text inside the callback, as a real caller would, to show that the field is
          // still filled at that moment.
          seen = box->getText();
          EXPECT_TRUE(box->isShow()) << "the callback runs before the hide";
        },
        c.checkNumber);
    EXPECT_EQ(click(box, "inputbox.button.cancel"), 2);
    EXPECT_EQ(cancels, c.runs ? 1 : 0);
    if (c.runs) EXPECT_EQ(seen, c.text);
    // Looks at the edit control itself after the hide, since a refused value is replaced there and
    // the callback that records seen did not run.
    input(box)->prepareCaption();
    EXPECT_EQ(input(box)->getCaption(), c.fieldAfter);
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(closes, 1) << "the close callback still runs once";
    EXPECT_FALSE(box->isShow());
  }
}

// Each way is followed by a second opening without a callback, so a callback kept by mistake would
// be counted there.
TEST_F(InputBoxTest, OnlyTheSecondButtonRunsTheCancelCallbackAndEveryCloseReleasesIt) {
  const char* ways[] = {"ok", "close button", "escape", "hide", "cancel"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    int cancels = 0;
    CInputBox* box = open(kEditModeNormal, 30, "Ash");
    // The number check is off; with it on and limit 30, "Ash" would be refused and the cancel way
    // would count nothing.
    box->setCancelCallback([&] { ++cancels; }, false);
    const std::string name = way;
    if (name == "ok") {
      click(box, "inputbox.button.ok");
    } else if (name == "close button") {
      orvix::engine::GUIEvent event;
      event.type = orvix::engine::kEventClick;
      event.widget = box->getWindow()->getCloseButton();
      ASSERT_TRUE(event.widget);
      box->ProcessMsg(&event);
    } else if (name == "escape") {
      box->ProcessKeyUp(CInputBox::kKeyEscape);
    } else if (name == "hide") {
      CInputBox::hide();
    } else {
      click(box, "inputbox.button.cancel");
    }
    EXPECT_EQ(cancels, name == "cancel" ? 1 : 0);
    EXPECT_EQ(oks, name == "ok" ? 1 : 0);
    // Shown again without a new callback, the second button runs nothing.
    box->show("Again", "Ash", kEditModeNormal, 30, false, nullptr, nullptr, nullptr);
    // For "cancel" the count must stay at 1 and for the other ways at 0, which shows that ways
    // that never ran the callback released it too.
    click(box, "inputbox.button.cancel");
    EXPECT_EQ(cancels, name == "cancel" ? 1 : 0);
    EXPECT_FALSE(box->isShow());
    // Reset at the end of the pass; the first pass relies on the members starting at 0.
    oks = closes = 0;
  }
}

}  // namespace
}  // namespace hud_tests

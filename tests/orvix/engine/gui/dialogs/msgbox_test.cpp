// The message box: the standard box's sizes, cascade and button sets with
// their captions, the single-line form measured with a real font, the
// count-down through the drivers' walk on both routes, the button actions,
// the script callbacks (caught and logged), the template stack and the
// template box.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "platform/fonts.h"
#include "script_fixture.h"

namespace msgbox_tests {

using orvix::engine::CDlgMgr;
using orvix::engine::CMsgBox;
using orvix::engine::CMsgBoxTemplate;
using orvix::engine::GUIEvent;
using orvix::engine::Widget;
using orvix::test::LayoutControl;
using orvix::test::WriteAttributeLayout;

struct Calls {
  std::vector<std::string> seen;
};
void okCall(void* data) { static_cast<Calls*>(data)->seen.push_back("ok"); }
void cancelCall(void* data) { static_cast<Calls*>(data)->seen.push_back("cancel"); }

class MsgBoxes : public orvix::test::FontDialogTest {
 public:
  void TearDown() override {
    FontDialogTest::TearDown();
    EXPECT_EQ(CMsgBox::openCount(), 0);
    EXPECT_TRUE(CMsgBox::openBoxes().empty());
  }

  std::vector<int32_t> windowRect(CMsgBox* box) {
    return rectOf(box != nullptr ? box->getWindow() : nullptr);
  }

  GUIEvent click(Widget* widget) {
    GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = widget;
    return event;
  }
};

TEST_F(MsgBoxes, BoxesCascadeFromTheCentreAndComeBack) {
  std::vector<CMsgBox*> boxes;
  for (int i = 0; i < 3; ++i)
    boxes.push_back(
        CMsgBox::Show("Hello", nullptr, 0, nullptr, nullptr, nullptr, nullptr, false, 0));
  EXPECT_EQ(windowRect(boxes[0]), (std::vector<int32_t>{260, 243, 280, 115}));
  EXPECT_EQ(windowRect(boxes[1]), (std::vector<int32_t>{290, 273, 280, 115}));
  EXPECT_EQ(windowRect(boxes[2]), (std::vector<int32_t>{320, 303, 280, 115}));
  EXPECT_EQ(CMsgBox::openCount(), 3);
  EXPECT_EQ(CMsgBox::openBoxes(), boxes);
  // A re-layout keeps each box centred plus its own offset.
  CDlgMgr::instance().relayoutAll();
  EXPECT_EQ(windowRect(boxes[1]), (std::vector<int32_t>{290, 273, 280, 115}));
  for (CMsgBox* box : boxes) box->onOk();
  EXPECT_EQ(CMsgBox::openCount(), 0);
  CMsgBox* again = CMsgBox::Show("Again", "", 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  EXPECT_EQ(windowRect(again), (std::vector<int32_t>{260, 243, 280, 115}));
  EXPECT_TRUE(again->getWindow()->isMovable());
  EXPECT_TRUE(again->getAlwaysShow());
  again->onCancel();
}

TEST_F(MsgBoxes, ButtonSetsPlaceTheirButtonsWithCaptions) {
  struct Case {
    uint32_t set;
    int32_t okX;
    std::string ok;
    int32_t cancelX;
    std::string cancel;
  };
  const std::vector<Case> cases = {{0, 110, "OK", -1, ""},
                                   {1, -1, "", -1, ""},
                                   {2, 50, "OK", 160, "Cancel"},
                                   {3, 50, "OK", 160, "Cancel"},
                                   {4, 50, "Accept", 160, "Refuse"},
                                   {5, 50, "Yes", 160, "No"},
                                   {6, -1, "", -1, ""},
                                   {255, -1, "", -1, ""}};
  for (const bool provided : {false, true}) {
    if (provided)
      CMsgBox::SetCaptionProvider([](int32_t index) { return "cap" + std::to_string(index); });
    for (const Case& c : cases) {
      CMsgBox* box = CMsgBox::Show("Text", "", c.set, nullptr, nullptr, nullptr, nullptr, false, 0);
      ASSERT_NE(box, nullptr);
      auto check = [&](Widget* button, int32_t x, const std::string& caption, uint32_t index) {
        if (x < 0) {
          EXPECT_EQ(button, nullptr) << c.set;
          return;
        }
        ASSERT_NE(button, nullptr) << c.set;
        EXPECT_EQ(rectOf(button), (std::vector<int32_t>{x, 75, 60, 24})) << c.set;
        const std::string expected = provided ? "cap" + std::to_string(index) : caption;
        EXPECT_EQ(button->getCaption(), expected) << c.set;
      };
      const uint32_t okIndex = c.set == 4 ? 2 : c.set == 5 ? 4 : 0;
      check(box->okButton(), c.okX, c.ok, okIndex);
      check(box->cancelButton(), c.cancelX, c.cancel, okIndex + 1);
      box->onCancel();
    }
  }
}

TEST_F(MsgBoxes, StyleBitMakesTheBoxTopMost) {
  CMsgBox* box = CMsgBox::Show("Top", "", 0x102, nullptr, nullptr, nullptr, nullptr, false, 0);
  const auto& topMost = CDlgMgr::instance().topMostDialogs();
  EXPECT_NE(std::find(topMost.begin(), topMost.end(), box), topMost.end());
  EXPECT_TRUE(box->isTopMost());
  EXPECT_NE(box->okButton(), nullptr);
  EXPECT_NE(box->cancelButton(), nullptr);
  CMsgBox* plain = CMsgBox::Show("Plain", "", 2, nullptr, nullptr, nullptr, nullptr, false, 0);
  EXPECT_EQ(std::find(topMost.begin(), topMost.end(), plain), topMost.end());
  EXPECT_FALSE(plain->isTopMost());
  plain->onOk();
  box->onOk();
}

TEST_F(MsgBoxes, ShortTextIsCentredOnOneLineAndLongTextSwitchesForm) {
  const std::u16string text = u"Short notice";
  CMsgBox* box = CMsgBox::ShowW(text, u"", 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  ASSERT_NE(box->label(), nullptr);
  const int32_t width = textWidth(text);
  ASSERT_GT(width, 0);
  const std::vector<int32_t> rect = rectOf(box->label());
  EXPECT_EQ(rect[0], 140 - width / 2);
  EXPECT_EQ(rect[1], 40);
  EXPECT_EQ(rect[2], width);
  EXPECT_FALSE(box->isMultiLine());
  EXPECT_TRUE(box->label()->isVisible());
  EXPECT_EQ(box->label()->getCaptionW(), text);
  box->onOk();

  const std::u16string wide(80, u'W');
  ASSERT_GT(textWidth(wide), 260);
  CMsgBox* long_ = CMsgBox::ShowW(wide, u"", 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  EXPECT_TRUE(long_->isMultiLine());
  ASSERT_NE(long_->label(), nullptr);
  EXPECT_FALSE(long_->label()->isVisible());
  long_->onOk();
}

TEST_F(MsgBoxes, MultiLineTextTallerThanTheBodyGrowsTheBox) {
  std::u16string text;
  for (int i = 0; i < 12; ++i) text += u"line\n";
  text += u"end";
  CMsgBox* box = CMsgBox::ShowW(text, u"", 0, nullptr, nullptr, nullptr, nullptr, true, 0);
  ASSERT_NE(box->editLog(), nullptr);
  auto* node = dynamic_cast<orvix::engine::GUIVNode_editlog*>(box->editLog()->getNode());
  ASSERT_NE(node, nullptr);
  const int32_t lines = node->linesHeight() - node->textArea()[1];
  ASSERT_GT(lines, 100);
  EXPECT_EQ(windowRect(box)[3], lines + 50);
  EXPECT_EQ(rectOf(box->editLog())[3], lines);
  EXPECT_EQ(box->okButton()->getY(), lines + 50 - 40);
  EXPECT_FALSE(box->editLog()->isEnabled());
  box->onOk();

  // A short multi-line text is centred in the 100-pixel body.
  CMsgBox* small = CMsgBox::ShowW(u"one\ntwo", u"", 0, nullptr, nullptr, nullptr, nullptr, true, 0);
  auto* smallNode = dynamic_cast<orvix::engine::GUIVNode_editlog*>(small->editLog()->getNode());
  ASSERT_NE(smallNode, nullptr);
  const int32_t height = smallNode->linesHeight() - smallNode->textArea()[1];
  EXPECT_EQ(windowRect(small)[3], 150);
  EXPECT_EQ(rectOf(small->editLog())[1], 20 + (100 - height) / 2);
  small->onOk();
}

TEST_F(MsgBoxes, NativeTextIsCutAt511Characters) {
  const std::string text(600, 'a');
  CMsgBox* box =
      CMsgBox::Show(text.c_str(), text.c_str(), 1, nullptr, nullptr, nullptr, nullptr, true, 0);
  EXPECT_EQ(box->text().size(), 511u);
  EXPECT_EQ(box->caption().size(), 511u);
  box->onOk();
}

TEST_F(MsgBoxes, CountDownRunsThroughTheDrivers) {
  Calls calls;
  CMsgBox* withCancel =
      CMsgBox::Show("Wait", "", 1, &okCall, &calls, &cancelCall, &calls, false, 10);
  EXPECT_EQ(windowRect(withCancel)[3], 95 + 46);  // row y + 46 with the bar
  ASSERT_NE(withCancel->progressBar(), nullptr);
  EXPECT_EQ(withCancel->progressBar()->getMax(), 10000);
  EXPECT_EQ(withCancel->progressBar()->getValue(), 10000);
  for (int frame = 0; frame < 9; ++frame) CMsgBox::UpdateOpenBoxes(1.0f);
  EXPECT_TRUE(calls.seen.empty());
  EXPECT_EQ(withCancel->remainingMs(), 1000u);
  EXPECT_EQ(withCancel->progressBar()->getValue(), 1000);
  CMsgBox::UpdateOpenBoxes(1.0f);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"cancel"}));
  EXPECT_TRUE(CMsgBox::openBoxes().empty());

  // Without a cancel action the time-out takes the OK route; of two boxes
  // run out in one frame only the older one is handled.
  calls.seen.clear();
  CMsgBox::Show("A", "", 0, &okCall, &calls, nullptr, nullptr, false, 1);
  CMsgBox::Show("B", "", 0, &okCall, &calls, nullptr, nullptr, false, 1);
  CMsgBox::UpdateOpenBoxes(2.0f);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"ok"}));
  EXPECT_EQ(CMsgBox::openBoxes().size(), 1u);
  CMsgBox::UpdateOpenBoxes(2.0f);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"ok", "ok"}));
  EXPECT_TRUE(CMsgBox::openBoxes().empty());

  // A box without a count-down never runs out.
  CMsgBox* still = CMsgBox::Show("Still", "", 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  EXPECT_FALSE(still->update(1000.0f));
  CMsgBox::UpdateOpenBoxes(1000.0f);
  EXPECT_EQ(CMsgBox::openBoxes().size(), 1u);
  still->onOk();
}

TEST_F(MsgBoxes, ScriptBoxesAlwaysTakeTheCancelRoute) {
  run("got = {} function onOk(d) got[#got + 1] = 'ok ' .. tostring(d) end "
      "function onCancel(d) got[#got + 1] = 'cancel ' .. tostring(d) end "
      "MsgBox('Scripted', 'Cap', 2, onOk, 'a', onCancel, 'b', false, 2) "
      "MsgBox('Nil cancel', '', 0, onOk, 'c', nil, nil, false, 1)");
  ASSERT_EQ(CMsgBox::openBoxes().size(), 2u);
  EXPECT_TRUE(CMsgBox::openBoxes()[1]->hasCancelAction());
  CMsgBox::UpdateOpenBoxes(1.5f);  // the second runs out: nothing to call, destroyed
  EXPECT_EQ(CMsgBox::openBoxes().size(), 1u);
  CMsgBox::UpdateOpenBoxes(1.0f);
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  EXPECT_EQ(global("table.concat(got, ',')"), "cancel b");
}

TEST_F(MsgBoxes, ButtonsRunTheirActionsAndScriptErrorsAreCaught) {
  Calls calls;
  CMsgBox* box = CMsgBox::Show("Ask", "", 2, &okCall, &calls, &cancelCall, &calls, false, 0);
  GUIEvent ok = click(box->okButton());
  EXPECT_EQ(CDlgMgr::instance().onGUIEvent(&ok), 2);
  box = CMsgBox::Show("Ask", "", 2, &okCall, &calls, &cancelCall, &calls, false, 0);
  GUIEvent cancel = click(box->cancelButton());
  EXPECT_EQ(CDlgMgr::instance().onGUIEvent(&cancel), 2);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"ok", "cancel"}));
  EXPECT_TRUE(CMsgBox::openBoxes().empty());

  // A native callback wins over a script function.
  run("both = 0 MsgBox('Both', '', 2, function() both = both + 1 end, nil, nil, nil, false, 0)");
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  box = CMsgBox::openBoxes()[0];
  GUIEvent other = click(box->getWindow());
  EXPECT_EQ(box->ProcessMsg(&other), 0);
  box->onOk();
  EXPECT_EQ(global("both"), "1");

  run("MsgBox('Fails', '', 2, function() error('ok failed') end, nil, "
      "function() error('cancel failed') end, nil, false, 0)");
  box = CMsgBox::openBoxes()[0];
  log_.clear();
  GUIEvent fail = click(box->cancelButton());
  EXPECT_EQ(CDlgMgr::instance().onGUIEvent(&fail), 2);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call CMsgBox::onCancel. bug:"));
  EXPECT_TRUE(log_.contains("cancel failed"));
  EXPECT_TRUE(CMsgBox::openBoxes().empty()) << "destroyed all the same";
  run("MsgBox('Fails', '', 2, function() error('ok failed') end, nil, nil, nil, false, 0)");
  log_.clear();
  CMsgBox::openBoxes()[0]->onOk();
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call CMsgBox::onOk. bug:"));
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
}

TEST_F(MsgBoxes, ShownHookSeesEveryNewBox) {
  std::vector<CMsgBox*> shown;
  CMsgBox::SetShownHook([&](CMsgBox* box) { shown.push_back(box); });
  CMsgBox* box = CMsgBox::Show("Seen", "", 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  EXPECT_EQ(shown, (std::vector<CMsgBox*>{box}));
  box->onOk();
}

TEST_F(MsgBoxes, TemplateStackFunctions) {
  run("SetMsgBoxTemplate('a.xml')");
  EXPECT_EQ(CMsgBox::templateStack(), (std::vector<std::string>{"a.xml"}));
  run("PushMsgBoxTemplate() SetMsgBoxTemplate('b.xml') PushMsgBoxTemplate()");
  EXPECT_EQ(CMsgBox::templateStack(), (std::vector<std::string>{"a.xml", "b.xml", ""}));
  // An empty top name: the standard box.
  CMsgBox* box = CMsgBox::Show("Std", "", 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  EXPECT_EQ(dynamic_cast<CMsgBoxTemplate*>(box), nullptr);
  box->onOk();
  run("PopMsgBoxTemplate() PopMsgBoxTemplate() PopMsgBoxTemplate() PopMsgBoxTemplate()");
  EXPECT_TRUE(CMsgBox::templateStack().empty());
}

TEST_F(MsgBoxes, TemplateBoxesAreBuiltFromTheirLayout) {
  LayoutControl main{"window", "msgbox.window.main", {-150, -70, 300, 140}, {2, 2, 0, 0}};
  LayoutControl box{"window", "msgbox.window.box", {5, 5, 290, 130}};
  box.children.push_back({"label", "msgbox.label.singleline", {10, 30, 270, 20}});
  LayoutControl row{"window", "msgbox.window.buttons", {0, 70, 290, 30}};
  row.children.push_back({"button", "msgbox.button.ok", {20, 3, 60, 24}});
  row.children.push_back({"button", "msgbox.button.cancel", {200, 3, 60, 24}});
  box.children.push_back(row);
  LayoutControl timer{"window", "msgbox.window.timer", {0, 100, 290, 20}};
  timer.children.push_back({"progressbar", "msgbox.progressbar.timer", {10, 5, 200, 10}});
  box.children.push_back(timer);
  main.children.push_back(box);
  const std::string file = writeLayout("msgbox.xml", WriteAttributeLayout({main}));
  CMsgBox::SetTemplate(file.c_str());

  Calls calls;
  CMsgBox* first =
      CMsgBox::Show("Templated", "", 4, &okCall, &calls, &cancelCall, &calls, false, 0);
  ASSERT_NE(dynamic_cast<CMsgBoxTemplate*>(first), nullptr);
  ASSERT_NE(first->okButton(), nullptr);
  EXPECT_EQ(first->okButton()->getCaption(), "Accept");
  EXPECT_EQ(first->cancelButton()->getCaption(), "Refuse");
  EXPECT_EQ(first->label()->getCaption(), "Templated");
  // No count-down: the timer row hides and the box shrinks by its height + 2.
  EXPECT_FALSE(first->findCtrl("msgbox.window.timer")->isVisible());
  EXPECT_EQ(first->findCtrl("msgbox.window.box")->getHeight(), 130 - 22);
  EXPECT_EQ(rectOf(first->findCtrl("msgbox.window.main")),
            (std::vector<int32_t>{250, 230, 300, 140 - 22}));
  // A second box from the same layout coexists, offset by the cascade.
  CMsgBox* second = CMsgBox::Show("Again", "", 0, nullptr, nullptr, nullptr, nullptr, false, 3);
  EXPECT_EQ(rectOf(second->findCtrl("msgbox.window.main")),
            (std::vector<int32_t>{280, 260, 300, 140}));
  EXPECT_EQ(second->okButton()->getX(), (290 - 60) / 2);
  EXPECT_FALSE(second->cancelButton()->isVisible());
  ASSERT_NE(second->progressBar(), nullptr);
  EXPECT_EQ(second->progressBar()->getMax(), 3000);
  EXPECT_EQ(CMsgBox::openCount(), 2);
  GUIEvent ok = click(first->okButton());
  EXPECT_EQ(CDlgMgr::instance().onGUIEvent(&ok), 2);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"ok"}));
  second->onOk();

  // Set 1 hides the buttons with their row.
  CMsgBox* none = CMsgBox::Show("None", "", 1, nullptr, nullptr, nullptr, nullptr, false, 0);
  EXPECT_FALSE(none->findCtrl("msgbox.window.buttons")->isVisible());
  none->onOk();

  // A layout that cannot be loaded gives the standard box.
  CMsgBox::SetTemplate("/gui/absent.xml");
  CMsgBox* standard = CMsgBox::Show("Std", "", 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  EXPECT_EQ(windowRect(standard), (std::vector<int32_t>{260, 243, 280, 115}));
  standard->onOk();
}

}  // namespace msgbox_tests

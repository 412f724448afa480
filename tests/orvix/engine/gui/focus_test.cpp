// Keyboard focus: only text-input widgets of class "GUI_edit" take it; the
// focus key walks the tab stops of the focus widget's layer; keys go to the
// focus first, and a hidden or disabled focus is dropped.
#include "orvix/kernel/flat_objects.h"
#include "support/gui_test_fixture.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiTest;

// Until the toolkit's edit box is registered under "GUI_edit", a stand-in
// of that class name that takes the keys offered to it while it has the
// focus. The first registration of a name wins, so the
// real edit box replaces it once it exists.
class FocusProbeEdit : public Widget {
 public:
  FocusProbeEdit() { isTextInput_ = 1; }
  int32_t processMouse(const MouseInput& input, Manager* manager) override {
    if ((input.action == kActionKeyDown || input.action == kActionChar) && hasFocus())
      return kHandled;
    return Widget::processMouse(input, manager);
  }
};

orvix::kernel::q5Object* createFocusProbe() { return new FocusProbeEdit(); }
void destroyFocusProbe(orvix::kernel::q5Object* object) { delete object; }

class Focus : public GuiTest {
 public:
  void SetUp() override {
    GuiTest::SetUp();
    q5Kernel_RegisterObjectType("GUI_edit", &createFocusProbe, &destroyFocusProbe,
                                &Widget::Widget_ScriptInterface::Instance());
  }
  WidgetRef edit(const char* name, int32_t y, bool tabStop = true) {
    WidgetRef made = make("edit", {10, y, 100, 20}, nullptr, 3, name);
    made->setTextInput(true);
    made->setTabStop(tabStop);
    return made;
  }
};

TEST_F(Focus, FocusKeyWalksTheTabStopsAndWraps) {
  auto first = edit("first", 10);
  auto skipped = edit("skipped", 40, false);
  auto second = edit("second", 70);
  auto disabled = edit("disabled", 100);
  disabled->setEnable(false);
  manager_->setFocus(first.get());
  ASSERT_EQ(manager_->getFocus(), first.get());
  for (Widget* expected : {second.get(), first.get(), second.get()}) {
    EXPECT_TRUE(manager_->inputKeyDown(kFocusKey));
    EXPECT_EQ(manager_->getFocus(), expected) << expected->GetObjectName();
  }
}

TEST_F(Focus, FocusKeyWithoutAnotherTabStopIsNotHandled) {
  auto only = edit("only", 10);
  manager_->setFocus(only.get());
  EXPECT_FALSE(manager_->inputKeyDown(kFocusKey));
  EXPECT_EQ(manager_->getFocus(), only.get());
}

TEST_F(Focus, KeysGoToTheFocusAndAButtonDoesNotTakeIt) {
  auto box = edit("box", 10);
  auto button = make("button", {10, 100, 50, 20}, nullptr, 3, "button");
  EXPECT_FALSE(manager_->inputKeyDown(90)) << "no focus yet";
  manager_->setFocus(box.get());
  EXPECT_TRUE(manager_->inputKeyDown(90));
  EXPECT_TRUE(manager_->inputChar('a', u'a'));
  manager_->setFocus(button.get());
  EXPECT_EQ(manager_->getFocus(), box.get()) << "a button leaves the focus where it was";
}

TEST_F(Focus, HiddenFocusIsDroppedAndAnUnhandledPressClearsIt) {
  auto box = edit("box", 10);
  manager_->setFocus(box.get());
  box->setVisible(false);
  EXPECT_FALSE(manager_->inputKeyDown(90));
  EXPECT_EQ(manager_->getFocus(), nullptr);
  box->setVisible(true);
  manager_->setFocus(box.get());
  EXPECT_FALSE(manager_->inputButtonDown(kButtonLeft, 300, 200));
  EXPECT_EQ(manager_->getFocus(), nullptr);
}

}  // namespace

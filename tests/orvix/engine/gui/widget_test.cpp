// Widget fields, colours, coordinates, layers and the attribute table.
#include <string>

#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/core_config.h"
#include "support/capture_appender.h"
#include "support/gui_test_fixture.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiTest;

using Widgets = GuiTest;

TEST_F(Widgets, AttributeTableHasNineEntriesBeforeTheObjectTable) {
  auto& table = Widget::Widget_ScriptInterface::Instance();
  auto& base = orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
  const char* const names[] = {"caption", "prompt",         "capalignH", "capalignV", "font",
                               "enable",  "autoCutCaption", "show",      "windowz"};
  // The count takes in the base table: indices 0 to 8 are the widget's own entries, and from 9 on
  // the index continues in the base table from 0.
  ASSERT_EQ(table.GetAttribCount(), 9 + base.GetAttribCount());
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(table.GetAttribAccessorAt(i)->name(), names[i]);
  EXPECT_EQ(table.GetAttribAccessorAt(9), base.GetAttribAccessorAt(0));
  // The count itself is one past the last entry. It and a negative index give null instead of
  // reading outside the tables.
  EXPECT_EQ(table.GetAttribAccessorAt(table.GetAttribCount()), nullptr);
  EXPECT_EQ(table.GetAttribAccessorAt(-1), nullptr);
  // A name not found among the widget's own entries is looked up in the base table, which returns
  // the very same accessor.
  EXPECT_EQ(table.GetAttribAccessor("ObjectName"), base.GetAttribAccessor("ObjectName"));
  EXPECT_EQ(table.GetAttribAccessor("Caption"), nullptr) << "names compare exactly";
  EXPECT_FALSE(table.GetAttribAccessor("caption")->isPersistent());
  EXPECT_TRUE(table.GetAttribAccessor("windowz")->hasDefault());
}

TEST_F(Widgets, AttributesSetAndReadThroughTheKernel) {
  auto button = make("button", {0, 0, 10, 10}, nullptr, 3, "attributed");
  orvix::kernel::AttribValue value;
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(button.get(), "windowz", value));
  struct Case {
    const char* attribute;
    int32_t written;
    // Differs from the written value just for "windowz", where 9 is held at the top layer 6.
    int32_t read;
  };
  for (const Case& c :
       {Case{"windowz", 9, 6}, Case{"capalignH", 0, 0}, Case{"show", 0, 0}, Case{"enable", 0, 0}}) {
    const orvix::kernel::AttribValue in(c.written);
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(button.get(), c.attribute, in)) << c.attribute;
    orvix::kernel::AttribValue out;
    ASSERT_TRUE(q5Kernel_GetObjectAttrib(button.get(), c.attribute, out));
    // The values are read back as 32-bit integers, also for the on and off attributes; another
    // stored type has to fail here before the pointer is used.
    ASSERT_NE(out.get<int32_t>(), nullptr);
    EXPECT_EQ(*out.get<int32_t>(), c.read) << c.attribute;
  }
  EXPECT_EQ(button->getState(), kStateDisabled) << "\"enable\" goes through setEnable";
}

TEST_F(Widgets, ColourSlotsOutsideTheArraysAreRefused) {
  orvix::test::CaptureAppender log;
  auto button = make("button", {0, 0, 10, 10}, nullptr, 3, "tinted");
  // Green is 0 here and 255 in the colour a new button has, so the second component tells whether
  // a slot was written.
  const int32_t red[4] = {255, 0, 0, 255};
  // 5 is one past the last slot. The two large values times four components give 2^32 and -2^32,
  // which both wrap to 0 in 32 bits, so the range has to be checked before the slot is scaled.
  for (int32_t slot : {-1, 5, 7, 1 << 30, -(1 << 30)}) {
    // Cleared each round, so the count of three below stands for one line from each of the two
    // setters and one from the getter.
    log.clear();
    button->setWidgetColor(red, slot);
    button->setTextColor(1, 2, 3, 4, slot);
    // A marker: a refused read must leave the caller's array as it was.
    int32_t colour[4] = {9, 9, 9, 9};
    EXPECT_FALSE(button->getWidgetColor(slot, colour));
    EXPECT_EQ(colour[0], 9);
    EXPECT_EQ(log.lines().size(), 3u) << "slot " << slot;
  }
  int32_t colour[4];
  for (int32_t slot = 0; slot < kColourSlotCount; ++slot) {
    ASSERT_TRUE(button->getWidgetColor(slot, colour));
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 255) << "no slot was written";
  }
  button->setWidgetColor(red, kAllColourSlots);
  // Slot 4 is the last one, so the write to all slots reached the end of the array.
  ASSERT_TRUE(button->getWidgetColor(4, colour));
  EXPECT_EQ(colour[1], 0);
}

TEST_F(Widgets, TextColourOfAnotherSlotDoesNotShow) {
  auto button = make("button", {0, 0, 10, 10}, nullptr, 3, "coloured");
  // Fills every slot with the same colour; the next call then changes just the slot for the
  // mouse-on state.
  button->setColor(10, 10, 10, 255);
  button->setTextColor(200, 100, 50, 255, kStateMouseOn);
  int32_t r, g, b, a;
  // The getter picks the slot by the button's current state, so the same call gives 10 now and 200
  // once the state is mouse-on.
  button->getColor(&r, &g, &b, &a);
  EXPECT_EQ(r, 10);
  button->setState(kStateMouseOn);
  button->getColor(&r, &g, &b, &a);
  EXPECT_EQ(r, 200);
  button->setState(kStatePressed);
  // Also overwrites the slot that had its own colour of 200, whatever state the button is in at
  // the time.
  button->setColor(7, 7, 7, 255);
  int32_t slot[4];
  for (int32_t each = 0; each < kColourSlotCount; ++each) {
    ASSERT_TRUE(button->getTextColorSlot(each, slot));
    EXPECT_EQ(slot[0], 7) << "setColor writes all five slots";
  }
}

TEST_F(Widgets, HitTestIncludesEdgesAndFollowsCanvasOffsets) {
  auto window = make("window", {100, 50, 200, 100}, nullptr, 3, "scrolled");
  auto child = make("button", {10, 10, 20, 20}, window.get(), 3, "inside");
  struct Case {
    int32_t x, y;
    // The child starts at 100 + 10 = 110 and 50 + 10 = 60 on the screen and is 20 by 20. Both
    // edges count, so 130, 80 is still inside and 131 is not.
    bool inside;
  };
  for (const Case& c :
       {Case{110, 60, true}, Case{130, 80, true}, Case{131, 80, false}, Case{109, 60, false}})
    EXPECT_EQ(child->hitTest(c.x, c.y), c.inside) << c.x << "," << c.y;
  // A canvas offset of 10 moves the children up by 10: the child now covers 50 to 70, so 50 hits
  // and 71 misses.
  window->setCanvasY(10);
  EXPECT_TRUE(child->hitTest(110, 50));
  EXPECT_FALSE(child->hitTest(110, 71));
  int32_t rect[4];
  child->getScreenRect(rect);
  EXPECT_EQ((std::vector<int32_t>(rect, rect + 4)), (std::vector<int32_t>{110, 50, 20, 20}));
}

TEST_F(Widgets, WindowZIsClampedAndMovesToTheEndOfTheLayer) {
  // Already in layer 6, so that the check of the layer's last entry shows that the moved widget is
  // added behind it.
  auto first = make("button", {0, 0, 10, 10}, nullptr, 6, "first");
  auto moved = make("button", {0, 0, 10, 10}, nullptr, 3, "moved");
  moved->setWindowZ(9);
  EXPECT_EQ(moved->getWindowZ(), 6);
  EXPECT_EQ(manager_->getLayer(6).back(), moved.get());
  // The widget has to leave its old layer, or it would be listed in two at once.
  EXPECT_TRUE(manager_->getLayer(3).empty());
  moved->setWindowZ(-2);
  EXPECT_EQ(moved->getWindowZ(), 0);
  EXPECT_EQ(manager_->getLayer(0).size(), 1u);
}

TEST_F(Widgets, BringToFrontClimbsAndRaiseMovesTheFrontChild) {
  auto window = make<Container>("window", {0, 0, 100, 100}, nullptr, 3, "parent");
  auto a = make("button", {0, 0, 10, 10}, window.get(), 3, "a");
  auto b = make("button", {0, 0, 10, 10}, window.get(), 3, "b");
  // Marks the button as front child of its window and the window as front child of the manager.
  // The order in the layer does not change until the raise.
  a->bringToFront();
  EXPECT_EQ(window->getFrontChild(), a.get());
  EXPECT_EQ(manager_->getFrontChild(), window.get());
  window->raiseFrontChild();
  // The first button was made before the second and so lay below it; the raise puts it last, which
  // is the top.
  EXPECT_EQ(window->getLayer(3).back(), a.get());
}

// Raises wait for the frame step; none asked meanwhile is lost, and each
// is carried out in the order asked.
TEST_F(Widgets, EveryChildBroughtToTheFrontBeforeTheRaiseIsRaisedInTheOrderAsked) {
  const struct {
    const char* asked;  // children brought to the front, in order; '-' takes "a" out
    // A child asked for twice counts at its latest place: "aba" raises b and then a, which gives
    // "cba". Taking a child out drops its request, so after "ba-" the front child falls back to b.
    const char* layer;  // the layer after the raise, bottom first
    char front;         // the front child before the raise
  } cases[] = {
      {"", "abc", 0},      {"a", "bca", 'a'}, {"ab", "cab", 'b'}, {"aba", "cba", 'a'},
      {"cba", "cba", 'a'}, {"a-", "bc", 0},   {"ba-", "cb", 'b'},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // Names of this round: the widgets stay with the manager until the end.
    const std::string suffix = std::to_string(++round);
    auto window =
        make<Container>("window", {0, 0, 100, 100}, nullptr, 3, ("parent" + suffix).c_str());
    // These references keep a child alive after the window has let it go, so that its parent can
    // still be checked at the end.
    orvix::utils::AutoRef<Widget> children[3];
    for (int i = 0; i < 3; ++i) {
      const std::string name = static_cast<char>('a' + i) + suffix;
      children[i] = make("button", {0, 0, 10, 10}, window.get(), 3, name.c_str());
    }
    for (const char* step = c.asked; *step != '\0'; ++step) {
      if (*step == '-')
        window->removeChild(children[0].get());
      else
        children[*step - 'a']->bringToFront();
    }
    const Widget* front = window->getFrontChild();
    EXPECT_EQ(front, c.front != 0 ? children[c.front - 'a'].get() : nullptr);
    window->raiseFrontChild();
    std::string layer;
    // The window's own unnamed parts lie in the layer too.
    for (const auto& child : window->getLayer(3))
      if (const char* name = child->GetObjectName(); name != nullptr && *name != '\0')
        layer += name[0];
    EXPECT_EQ(layer, c.layer);
    EXPECT_EQ(window->getFrontChild(), nullptr) << "every raise is carried out";
    // The expected layer also tells the expected parent: the first child belongs to the window
    // exactly when its letter is in it.
    EXPECT_EQ(children[0]->getParent() == window.get(),
              std::string(c.layer).find('a') != std::string::npos)
        << "a child taken out is not brought back";
  }
}

TEST_F(Widgets, FontAndStyleFallbacks) {
  auto button = make("button", {0, 0, 10, 10}, nullptr, 3, "styled");
  // Resets the flag, so the check below sees the effect of the one call that follows.
  button->setFontChanged(false);
  // A null font name falls back to "labelfont", which the button already has. The cast makes the
  // argument a typed null pointer.
  button->setFont(static_cast<const char*>(nullptr));
  EXPECT_EQ(button->getFont(), "labelfont");
  EXPECT_FALSE(button->isFontChanged()) << "the same font again is no change";
  button->setImageFile("picture.tga");
  // Choosing a style also ends the use of the single picture set just before, which the image mode
  // below shows.
  button->setStyle("pressed");
  EXPECT_EQ(button->getStyle()->name, "default") << "the type has only \"default\"";
  EXPECT_EQ(button->getImageMode(), kImageStyle);
  auto label = make("label", {0, 0, 10, 10}, nullptr, 3, "unstyled");
  label->setStyle("anything");
  EXPECT_EQ(label->getStyle(), &GUIStyleMgr::instance().nullStyle());
}

TEST_F(Widgets, DefaultTextColoursComeFromTheConfiguration) {
  // The file does not exist, so the configuration holds nothing but the variables set here.
  orvix::kernel::CoreConfig config("no-such-config.xml");
  config.setStringVar("DefaultGUITextColor", "10,20,30");
  config.setStringVar("DefaultGUITextColor_Disable", "1,2,3");
  LoadDefaultTextColours(config);
  auto label = make("label", {0, 0, 10, 10}, nullptr, 3, "configured");
  int32_t colour[4];
  ASSERT_TRUE(label->getTextColorSlot(kCheckedColourSlot, colour));
  // The text gives three numbers, and the fourth component, alpha, is filled in as 255.
  EXPECT_EQ((std::vector<int32_t>(colour, colour + 4)), (std::vector<int32_t>{10, 20, 30, 255}));
  ASSERT_TRUE(label->getTextColorSlot(kStateMouseOn, colour));
  EXPECT_EQ(colour[0], 0) << "a missing variable leaves black";
  // The default colours outlive the test, so they are loaded again from a configuration without
  // variables.
  LoadDefaultTextColours(orvix::kernel::CoreConfig("no-such-config.xml"));
}

TEST_F(Widgets, CaptionsStayEqualInBothForms) {
  auto button = make("button", {0, 0, 10, 10}, nullptr, 3, "captioned");
  button->setCaptionF("%d items", 12);
  EXPECT_EQ(button->getCaptionW(), u"12 items");
  button->setCaption(u"wide");
  EXPECT_EQ(button->getCaption(), "wide");
  std::string longText(3000, 'x');
  button->setCaptionF("%s", longText.c_str());
  // Formatted text longer than the limit is cut: of 3000 characters 2047 remain, which leaves room
  // for the terminator in 2048.
  EXPECT_EQ(button->getCaption().size(), 2047u);
}

}  // namespace

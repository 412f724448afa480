// Labels, buttons, check boxes and progress bars: their events and states.
#include "support/capture_appender.h"
#include "support/gui_test_fixture.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiTest;
using orvix::test::SeenEvent;

using Controls = GuiTest;

using Types = std::vector<uint32_t>;

TEST_F(Controls, ButtonClickThenDoubleClickThenClickAgain) {
  make("button", {10, 10, 50, 20}, nullptr, 3, "ok");
  int callbacks = 0;
  manager_->getLayer(3).back()->setClickCallback([&callbacks](Widget*) { ++callbacks; });
  click(20, 20);
  EXPECT_EQ(drainTypes(), (Types{kEventPressed, kEventLeftDown, kEventClick}));
  clock_.advance(manager_->getDoubleClickTime());
  click(20, 20);
  EXPECT_EQ(drainTypes(), (Types{kEventPressed, kEventLeftDown, kEventDoubleClick}));
  clock_.advance(10);
  click(20, 20);
  EXPECT_EQ(drainTypes(), (Types{kEventPressed, kEventLeftDown, kEventClick}))
      << "the double click reset the last click time";
  EXPECT_EQ(callbacks, 2);
}

TEST_F(Controls, RightClickPostsRightDownAndRightClick) {
  make("button", {10, 10, 50, 20}, nullptr, 3, "ok");
  click(20, 20, kButtonRight);
  EXPECT_EQ(drainTypes(), (Types{kEventPressed, kEventRightDown, kEventRightClick}));
}

TEST_F(Controls, ClickTimesWrapAroundTheClock) {
  make("button", {10, 10, 50, 20}, nullptr, 3, "ok");
  clock_.set(0xFFFFFF00u);
  click(20, 20);
  clock_.set(0x40);  // 0x140 ms later, across the wrap
  click(20, 20);
  EXPECT_EQ(drainTypes().back(), kEventDoubleClick);
}

TEST_F(Controls, NewLabelIgnoresPressesUntilEnabled) {
  auto label = make("label", {10, 10, 50, 20}, nullptr, 5, "caption");
  auto below = make("button", {10, 10, 50, 20}, nullptr, 3, "below");
  EXPECT_EQ(label->getState(), kStateDisabled);
  click(20, 20);
  std::vector<SeenEvent> events = drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().widget, "below") << "the click goes on to the widget below";
  label->setEnable(true);
  click(20, 20);
  events = drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].widget, "caption");
  EXPECT_EQ(events[1].type, kEventLeftDown);
  EXPECT_EQ(events[1].data1, 0u) << "labels post data1 0 on button down";
  EXPECT_EQ(events[2].type, kEventClick);
  EXPECT_EQ(label->getState(), kStateNormal) << "a label never shows pressed";
}

TEST_F(Controls, LabelDoubleClickCarriesTheButtons) {
  auto label = make("label", {10, 10, 50, 20}, nullptr, 3, "caption");
  label->setEnable(true);
  click(20, 20);
  click(20, 20);
  const std::vector<SeenEvent> events = drain();
  EXPECT_EQ(events.back().type, kEventDoubleClick);
  EXPECT_EQ(events.back().data1, kButtonLeft);
}

TEST_F(Controls, HyperlinkLabelHandsItsTextToItsParent) {
  auto window = make("window", {0, 0, 200, 100}, nullptr, 3, "page");
  auto link = make("label", {10, 10, 50, 20}, window.get(), 3, "link");
  link->setEnable(true);
  link->setHyperText("item:42");
  manager_->inputMouseMove(0, 20, 20);
  EXPECT_EQ(manager_->getHover(), link.get());
  drain();
  click(20, 20);
  const std::vector<SeenEvent> events = drain();
  EXPECT_EQ(events.back().type, kEventHyperLink);
  EXPECT_EQ(events.back().widget, "page");
  EXPECT_EQ(window->getHyperText(), "item:42");
}

TEST_F(Controls, CheckBoxTogglesOnceForAClickAndADoubleClick) {
  auto box = make<GUI_checkbox>("checkbox", {10, 10, 16, 16}, nullptr, 3, "box");
  click(15, 15);
  clock_.advance(GUI_checkbox::kDoubleClickLimit);
  click(15, 15);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(drainTypes(), (Types{kEventPressed, kEventLeftDown, kEventClick, kEventPressed,
                                 kEventLeftDown, kEventDoubleClick}));
  clock_.advance(GUI_checkbox::kDoubleClickLimit + 1);
  click(15, 15);
  EXPECT_FALSE(box->isChecked()) << "past 400 ms it is a click again";
}

TEST_F(Controls, CheckBoxWithoutAutoCheckStaysUnchanged) {
  auto box = make<GUI_checkbox>("checkbox", {10, 10, 16, 16}, nullptr, 3, "box");
  box->setAutoCheck(false);
  click(15, 15);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(drainTypes().back(), kEventClick);
}

TEST_F(Controls, CheckedBoxShowsTheCheckedColourInStateNormal) {
  auto box = make<GUI_checkbox>("checkbox", {10, 10, 16, 16}, nullptr, 3, "box");
  box->setTextColor(10, 20, 30, 255, kCheckedColourSlot);
  box->setChecked(true);
  int32_t r, g, b, a;
  box->getColor(&r, &g, &b, &a);
  EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{10, 20, 30}));
  box->setState(kStateMouseOn);
  box->setTextColor(1, 2, 3, 255, kStateMouseOn);
  box->getColor(&r, &g, &b, &a);
  EXPECT_EQ(r, 1) << "other states keep their own slot";
}

TEST_F(Controls, CheckBoxRefusesColourSlotFive) {
  orvix::test::CaptureAppender log;
  auto box = make<GUI_checkbox>("checkbox", {10, 10, 16, 16}, nullptr, 3, "box");
  float before[4];
  box->getColorF(&before[0], &before[1], &before[2], &before[3]);
  box->applyStateColor(5);
  float after[4];
  box->getColorF(&after[0], &after[1], &after[2], &after[3]);
  EXPECT_EQ(std::vector<float>(before, before + 4), std::vector<float>(after, after + 4));
  EXPECT_TRUE(log.contains("colour slot 5"));
}

TEST_F(Controls, CheckBoxDropCarriesTheSourceDragData) {
  auto box = make<GUI_checkbox>("checkbox", {10, 10, 16, 16}, nullptr, 3, "box");
  auto source = make("button", {100, 100, 10, 10}, nullptr, 3, "grid");
  source->setDragData(0x12345);
  box->setAcceptDrag(true);
  manager_->processMouse(MouseInput{kActionDragOver, 0, PackPosition(15, 15), source.get()},
                         manager_.get());
  EXPECT_TRUE(box->isDragOver());
  manager_->processMouse(MouseInput{kActionDragOver, 0, PackPosition(90, 90), source.get()},
                         manager_.get());
  EXPECT_FALSE(box->isDragOver());
  manager_->processMouse(MouseInput{kActionDrop, 0, PackPosition(15, 15), source.get()},
                         manager_.get());
  GUIEvent event;
  ASSERT_TRUE(manager_->takeEvent(&event));
  EXPECT_EQ(event.type, kEventDrop);
  EXPECT_EQ(event.data1, source->getSerial());
  EXPECT_EQ(event.data2, 0x2345u);
  EXPECT_EQ(event.data1Widget.get(), source.get());
}

TEST_F(Controls, CheckBoxStyleCentresTheCaption) {
  auto box = make<GUI_checkbox>("checkbox", {10, 10, 16, 16}, nullptr, 3, "box");
  EXPECT_EQ(box->getCaptionCentred(), 1u) << "the default style's middle_label is 1";
  EXPECT_EQ(box->getCapAlignH(), 2);
  box->setStyle("three");
  EXPECT_EQ(box->getCapAlignH(), 0);
}

TEST_F(Controls, ProgressBarStoresItsRangeAndWhiteCaption) {
  auto bar = make<GUI_progressbar>("progressbar", {0, 0, 100, 8}, nullptr, 3, "progress");
  bar->setRange(0, 256, 128);
  EXPECT_EQ(bar->getMin(), 0);
  EXPECT_EQ(bar->getMax(), 256);
  EXPECT_EQ(bar->getValue(), 128);
  int32_t colour[4];
  ASSERT_TRUE(bar->getTextColorSlot(kStateDisabled, colour));
  EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4 * 255);
}

}  // namespace

// The scroll bar: parts for each kind, arrows, track, wheel and thumb drag,
// and positions beyond any 32-bit range.
#include <climits>

#include "support/gui_test_fixture.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiTest;
using orvix::test::SeenEvent;

// Records what the bar tells its owner.
class ScrollOwner : public GUI_button {
 public:
  // Counts every call, even one that repeats the last position, so a test can tell an ignored
  // press from one that led nowhere. The second argument is not recorded.
  void scrollTo(int32_t position, bool) override {
    ++calls;
    last = position;
  }
  int calls = 0;
  // Starts at -1, a value no bar here can report, since the positions run from 0 upwards.
  int32_t last = -1;
};

class ScrollBars : public GuiTest {
 public:
  // A bar at (100, 20) of the default style: arrows 20 long (vertical) or
  // 20 wide (horizontal) halved to 10, thumb 10 long.
  orvix::utils::AutoRef<GUI_scrollbar> bar(int32_t kind, int32_t max) {
    // The rectangle is x, y, width, height. Along its length of 120 the two arrows take 10 each,
    // which leaves a track of 100 and, with a thumb of 10, 90 units of travel. The numbers in the
    // tests below rest on that 90.
    std::vector<int32_t> rect =
        kind == 1 ? std::vector<int32_t>{100, 20, 12, 120} : std::vector<int32_t>{100, 20, 120, 12};
    auto made = make<GUI_scrollbar>("scrollbar", rect, nullptr, 3, "bar");
    made->setKind(kind);
    made->setStyle(nullptr);
    made->setMax(max);
    made->setOwner(&owner_);
    // The track presses depend on this step: a press above the thumb takes position 10 to 5, one
    // below takes 5 back to 10.
    made->setPageStep(5);
    return made;
  }
  ScrollOwner owner_;
};

// Part rectangles are relative to the bar, so the first arrow is at 0, 0 although the bar itself
// is at 100, 20.
TEST_F(ScrollBars, PartsOfEachKind) {
  struct Case {
    int32_t kind;
    std::vector<int32_t> arrow1, arrow2, track, thumb;
  };
  // clang-format off
  const Case cases[] = {
    {1, {0, 0, 12, 10}, {0, 110, 12, 10}, {0, 10, 12, 100}, {0, 10, 12, 10}},
    {0, {0, 0, 10, 12}, {110, 0, 10, 12}, {10, 0, 100, 12}, {10, 0, 10, 12}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto made = bar(c.kind, 10);
    auto part = [&](int32_t which) {
      const int32_t* rect = made->partRect(which);
      return std::vector<int32_t>(rect, rect + 4);
    };
    EXPECT_EQ(part(GUI_scrollbar::kPartArrow1), c.arrow1);
    EXPECT_EQ(part(GUI_scrollbar::kPartArrow2), c.arrow2);
    EXPECT_EQ(part(GUI_scrollbar::kPartTrack), c.track);
    EXPECT_EQ(part(GUI_scrollbar::kPartThumb), c.thumb);
    // At the maximum the thumb starts at 10 + 90 * 10 / 10 = 100, so its far end touches the
    // second arrow at 110.
    made->setPosition(10, false, false);
    // Index 1 is y, the axis a vertical thumb moves along; index 0 is x for the horizontal one.
    EXPECT_EQ(part(GUI_scrollbar::kPartThumb)[c.kind == 1 ? 1 : 0], 100) << "thumb at the end";
    // The next round makes another bar with the same name and place, so this one has to go first.
    manager_->destroyWidget(made.get());
  }
}

// A layout gives the bar its rectangle and style before its kind: the
// parts follow the kind named last, wherever the thumb stands.
TEST_F(ScrollBars, PartsFollowAKindNamedAfterTheStyle) {
  struct Case {
    int32_t from, to;
    std::vector<int32_t> rect, arrow2, track, thumb;
  };
  // clang-format off
  const Case cases[] = {
    {1, 0, {100, 20, 120, 12}, {110, 0, 10, 12}, {10, 0, 100, 12}, {100, 0, 10, 12}},
    {0, 1, {100, 20, 12, 120}, {0, 110, 12, 10}, {0, 10, 12, 100}, {0, 100, 12, 10}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    auto made = make<GUI_scrollbar>("scrollbar", c.rect, nullptr, 3, "bar");
    made->setKind(c.from);
    made->setStyle(nullptr);
    made->setMax(10);
    // The thumb is sent to the end while the bar still has the old kind, so the later change of
    // kind has to place it again along the other axis.
    made->setPosition(10, false, false);
    made->setKind(c.to);
    auto part = [&](int32_t which) {
      const int32_t* rect = made->partRect(which);
      return std::vector<int32_t>(rect, rect + 4);
    };
    EXPECT_EQ(part(GUI_scrollbar::kPartArrow2), c.arrow2);
    EXPECT_EQ(part(GUI_scrollbar::kPartTrack), c.track);
    EXPECT_EQ(part(GUI_scrollbar::kPartThumb), c.thumb) << "the thumb at the track's end";
    manager_->destroyWidget(made.get());
  }
}

TEST_F(ScrollBars, PressesOnArrowsTrackAndThumb) {
  auto vertical = bar(1, 20);
  vertical->setPosition(10, false, false);  // thumb at y 10 + 90 * 10 / 20 = 55 (screen 75)
  struct Case {
    const char* what;
    // Screen coordinates: with the bar's top at 20, the arrows cover 20 to 30 and 130 to 140 and
    // the track lies between them. The press at 130 is on the edge shared by track and second
    // arrow, and counts as the track.
    int32_t y;
    // The position after the press. All cases act on one bar, so their order matters: from 10 it
    // goes to 9, 10, 5, 10 and stays at 10. A case moved or added changes what the later ones must
    // expect.
    int32_t position;
    int32_t dragPart;
  };
  // clang-format off
  const Case cases[] = {
    {"first arrow steps up", 25, 9, GUI_scrollbar::kPartArrow1},
    {"second arrow steps down", 135, 10, GUI_scrollbar::kPartArrow2},
    {"track above the thumb pages up", 40, 5, GUI_scrollbar::kPartTrack},
    {"track below the thumb pages down", 130, 10, GUI_scrollbar::kPartTrack},
    {"the thumb starts a drag without moving", 80, 10, GUI_scrollbar::kPartThumb},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager_->inputButtonDown(kButtonLeft, 105, c.y);
    EXPECT_EQ(vertical->getPosition(), c.position);
    EXPECT_EQ(vertical->getDragPart(), c.dragPart);
    // The release ends the drag; without it the next case would begin with this one's part still
    // held.
    manager_->inputButtonUp(kButtonLeft, 105, c.y);
    EXPECT_EQ(vertical->getDragPart(), GUI_scrollbar::kPartNone);
  }
  EXPECT_EQ(owner_.last, 10);
}

TEST_F(ScrollBars, ArrowAtMinimumPostsNothingButStillScrollsTheOwner) {
  auto vertical = bar(1, 20);
  // Discards what making the bar has queued, so that the loop below sees the events of the press
  // alone.
  drain();
  manager_->inputButtonDown(kButtonLeft, 105, 25);
  // The step up from 0 is held at 0. The owner is still called once, while the event goes out just
  // for a real change.
  EXPECT_EQ(owner_.calls, 1);
  for (const SeenEvent& event : drain()) EXPECT_NE(event.type, kEventScroll);
  manager_->inputButtonUp(kButtonLeft, 105, 25);
}

TEST_F(ScrollBars, WheelStepsAndEventCarriesNewAndOld) {
  auto vertical = bar(1, 20);
  vertical->setPosition(10, false, false);
  drain();
  // Wheel steps are subtracted from the position: 10 - 3 = 7. A positive step therefore moves
  // towards the minimum.
  EXPECT_TRUE(manager_->inputMouseWheel(3, 105, 80));
  EXPECT_EQ(vertical->getPosition(), 7);
  const std::vector<SeenEvent> events = drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, kEventScroll);
  EXPECT_EQ(events.back().data1, 7u);
  EXPECT_EQ(events.back().data2, 10u);
  EXPECT_FALSE(manager_->inputMouseWheel(3, 10, 10)) << "outside the bar";
}

TEST_F(ScrollBars, NothingToScrollAnswersNotHandled) {
  auto vertical = bar(1, 0);
  // Calls the bar directly at a point inside its rectangle, so the answer is its own and not the
  // result of the manager's search for a widget under the pointer.
  for (int32_t action : {kActionMove, kActionButtonDown, kActionWheel})
    EXPECT_EQ(vertical->processMouse(MouseInput{action, 1, PackPosition(105, 80), nullptr},
                                     manager_.get()),
              kNotHandled);
}

TEST_F(ScrollBars, StepsAcrossTheWholeIntegerRangeDoNotWrap) {
  auto vertical = bar(1, INT_MAX);
  vertical->setPosition(INT_MAX, false, false);
  // Subtracting INT_MIN from INT_MAX gives 4294967295, which needs more than 32 bits before it can
  // be held at the maximum.
  EXPECT_TRUE(manager_->inputMouseWheel(INT_MIN, 105, 80));
  EXPECT_EQ(vertical->getPosition(), INT_MAX) << "position + 2^31 stays at the maximum";
  vertical->setPosition(0, false, false);
  EXPECT_TRUE(manager_->inputMouseWheel(INT_MAX, 105, 80));
  EXPECT_EQ(vertical->getPosition(), 0);
  // The thumb's place multiplies the position by the 90 units of travel, about 193 thousand
  // million here, so that product must not be formed in 32 bits either.
  vertical->setPosition(INT_MAX - 1, false, false);
  const int32_t* thumb = vertical->partRect(GUI_scrollbar::kPartThumb);
  EXPECT_GE(thumb[1], 10) << "the thumb stays on the track";
  EXPECT_LE(thumb[1], 100);
}

TEST_F(ScrollBars, ThumbDragFollowsThePointerAndStopsAtMax) {
  // A maximum of 90 over 90 units of travel makes one unit of the pointer one position.
  auto vertical = bar(1, 90);
  manager_->inputButtonDown(kButtonLeft, 105, 32);  // thumb at screen y 30..40
  ASSERT_EQ(vertical->getDragPart(), GUI_scrollbar::kPartThumb);
  // The position follows from the pointer's distance to the start of the track at 30, so 75 gives
  // 45. Measured from the press at 32 it would be 43.
  manager_->inputMouseMove(kButtonLeft, 105, 30 + 45);
  EXPECT_EQ(vertical->getPosition(), 45);
  // The pointer is now far below the bar, yet the held button keeps the drag going and the result
  // stops at the maximum.
  manager_->inputMouseMove(kButtonLeft, 105, 400);
  EXPECT_EQ(vertical->getPosition(), 90);
  manager_->inputButtonUp(kButtonLeft, 105, 400);
}

TEST_F(ScrollBars, ThumbWithoutRoomDoesNotMove) {
  auto vertical = bar(1, 50);
  const int32_t squeezed[4] = {100, 20, 12, 30};  // track of 10 for a thumb of 10
  vertical->setRect(squeezed);
  // Track and thumb are both 10 long, so the travel is 0. Turning a pointer distance into a
  // position must not divide by it, and the drag leaves the position at 0.
  manager_->inputButtonDown(kButtonLeft, 105, 32);
  ASSERT_EQ(vertical->getDragPart(), GUI_scrollbar::kPartThumb);
  manager_->inputMouseMove(kButtonLeft, 105, 45);
  EXPECT_EQ(vertical->getPosition(), 0);
  manager_->inputButtonUp(kButtonLeft, 105, 45);
}

TEST_F(ScrollBars, SetPositionNotifiesOnlyWhenAsked) {
  auto vertical = bar(1, 20);
  vertical->setPosition(4, false, false);
  drain();
  vertical->setPosition(9, false, false);
  EXPECT_TRUE(drain().empty());
  // Goes back to 4 silently, so the single event that follows has 4 as its old value.
  vertical->setPosition(4, false, false);
  vertical->setPosition(9, false, true);
  const std::vector<SeenEvent> events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].data1, 9u);
  EXPECT_EQ(events[0].data2, 4u);
  vertical->setMax(-1);
  EXPECT_EQ(vertical->getMax(), 20) << "a maximum below the minimum is ignored";
  // Lowering the maximum below the current position pulls the position along, here from 9 to 3.
  vertical->setMax(3);
  EXPECT_EQ(vertical->getPosition(), 3);
}

TEST_F(ScrollBars, ContainerPlacesItsBarByPlacementAndKind) {
  struct Case {
    // Placement 1 puts the bar beyond the right or lower edge with a gap of 3; placement 2 puts it
    // against the left or upper edge without a gap. The bar is 15 thick and as long as the
    // window's side.
    int32_t placement, kind;
    std::vector<int32_t> rect;
  };
  // clang-format off
  const Case cases[] = {
    {1, 1, {50 + 100 + 3, 40, 15, 80}},
    {1, 0, {50, 40 + 80 + 3, 100, 15}},
    {2, 1, {50 - 15, 40, 15, 80}},
    {2, 0, {50, 40 - 15, 100, 15}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.placement << "/" << c.kind);
    auto window = make<GUI_window>("window", {50, 40, 100, 80}, nullptr, 3, "scroller");
    window->setScrollPlacement(c.placement);
    window->setScrollKind(c.kind);
    window->showScrollBar(true);
    Widget* placed = window->getScrollBar();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(std::vector<int32_t>(placed->getRect(), placed->getRect() + 4), c.rect);
    EXPECT_STREQ(placed->GetObjectName(), "scroller_scrollbar");
    manager_->destroyWidget(window.get());
  }
}

}  // namespace

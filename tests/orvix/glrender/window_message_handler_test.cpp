// The render windows' message handling, message by message: the events it
// fires with their records, and its results (100: not handled).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvix/glrender/render_window_keys.h"
#include "orvix/glrender/window_events.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "support/window_event_log.h"

namespace og = orvix::glrender;
namespace pw = platform::window;

namespace {

// A window's events with every event recorded, and its message handling.
class Handling : public ::testing::Test {
 protected:
  // Has to run before the first message, since only events fired after it are recorded. Each test
  // gets a fixture of its own, so the list starts empty.
  void SetUp() override { orvix::test::recordWindowEvents(events, &fired); }

  // Goes through the one handler of the fixture, so what a message leaves behind, such as the
  // focus or the last mouse position, is seen by the next one.
  int32_t send(uint32_t message, uint32_t wParam = 0, int32_t lParam = 0) {
    return handler.handle(events, message, wParam, lParam);
  }

  // Gives the record of the event at an index in firing order. The bytes are copied out rather
  // than cast, because a byte buffer need not be aligned for Record. An index past the last event
  // makes at() throw, which fails the test.
  template <typename Record>
  Record recordOf(size_t index) {
    Record record{};
    EXPECT_EQ(fired.at(index).record.size(), sizeof record);
    std::memcpy(&record, fired.at(index).record.data(), sizeof record);
    return record;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& f : fired) out.push_back(f.name);
    return out;
  }

  orvix::kernel::Signaler events;
  og::WindowMessageHandler handler;
  std::vector<orvix::test::FiredEvent> fired;
};

using Names = std::vector<std::string>;

TEST_F(Handling, WindowLifeMessagesAndTheirResults) {
  // The result does not tell whether an event was fired: a size change fires "resize" and still
  // answers kNotHandled. The mouse leave and host mode messages give the same answer but fire
  // nothing, so only four names are expected below.
  EXPECT_EQ(send(pw::kMsgSize, pw::kSizeRestored, pw::packPoint(640, 480)), og::kNotHandled);
  EXPECT_EQ(send(pw::kMsgPaint), 0);
  EXPECT_EQ(send(pw::kMsgClose), 1);
  EXPECT_EQ(send(pw::kMsgDestroy), 1);
  EXPECT_EQ(send(pw::kMsgMouseLeave), og::kNotHandled);
  EXPECT_EQ(send(pw::kMsgHostMode, 0, pw::packPoint(64, 64)), og::kNotHandled);
  EXPECT_EQ(names(), (Names{"resize", "expose", "close", "destroy"}));
  const auto size = recordOf<og::SizeRecord>(0);
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 480);
  EXPECT_EQ(handler.width(), 640);

  // With drawing off, a paint message fires no "expose", so the count stays at the four events
  // from before.
  handler.setCanDraw(false);
  send(pw::kMsgPaint);
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(Handling, ActivationFiresOnChangeAndFocusFiresBoth) {
  send(pw::kMsgActivate, 1);
  // The repeated activation fires nothing, since the state does not change. Losing the focus then
  // fires two events, "active" and "focus", both with 0, which makes three in all.
  send(pw::kMsgActivate, 1);
  EXPECT_TRUE(handler.hasFocus());
  send(pw::kMsgKillFocus);
  EXPECT_EQ(names(), (Names{"active", "active", "focus"}));
  EXPECT_EQ(recordOf<og::FlagRecord>(0).value, 1);
  EXPECT_EQ(recordOf<og::FlagRecord>(1).value, 0);
  EXPECT_EQ(recordOf<og::FlagRecord>(2).value, 0);
  EXPECT_FALSE(handler.hasFocus());
  // A minimised window does not become active.
  send(pw::kMsgSize, pw::kSizeMinimized, 0);
  // Drops whatever came before, so the empty list below speaks for the activation alone.
  fired.clear();
  send(pw::kMsgActivate, 1);
  EXPECT_EQ(names(), Names{});
  EXPECT_TRUE(handler.minimized());
}

TEST_F(Handling, KeysCarryEngineCodesAndAltReleaseKeepsTheMenuClosed) {
  const uint32_t a = pw::virtualKey(pw::Key::A);
  const uint32_t leftAlt = pw::virtualKey(pw::Key::LeftAlt);
  const uint32_t rightAlt = pw::virtualKey(pw::Key::RightAlt);
  const uint32_t f10 = pw::virtualKey(pw::Key::F10);
  EXPECT_EQ(send(pw::kMsgKeyDown, a), 0);
  // A system key press fires the same "keydown" as a plain one but answers kNotHandled, which
  // leaves further handling to the caller.
  EXPECT_EQ(send(pw::kMsgSysKeyDown, a), og::kNotHandled);
  EXPECT_EQ(send(pw::kMsgKeyUp, a), 0);
  EXPECT_EQ(send(pw::kMsgSysKeyUp, leftAlt), 1);
  EXPECT_EQ(send(pw::kMsgSysKeyUp, rightAlt), 1);
  // F10 opens the menu on release just as Alt does, so it gets the same answer of 1. Any other
  // system key, like A below, is left unhandled.
  EXPECT_EQ(send(pw::kMsgSysKeyUp, f10), 1);
  EXPECT_EQ(send(pw::kMsgSysKeyUp, a), og::kNotHandled);
  EXPECT_EQ(names(), (Names{"keydown", "keydown", "keyup", "keyup", "keyup", "keyup", "keyup"}));
  EXPECT_EQ(recordOf<og::KeyRecord>(0).key, 44u);
  // Records 0 to 2 are the two presses and the plain release of A, so 3 is the left Alt, 4 the
  // right Alt and 5 F10. The codes are the engine's own, not the virtual keys that were sent.
  EXPECT_EQ(recordOf<og::KeyRecord>(3).key, 120u);
  EXPECT_EQ(recordOf<og::KeyRecord>(4).key, 119u);
  EXPECT_EQ(recordOf<og::KeyRecord>(5).key, 106u);
}

TEST_F(Handling, DoubleByteCharacterFiresOnceWithBothBytes) {
  // In code page 936 the byte 0xD6 starts a two-byte character, so the handler holds it back and
  // fires nothing until the second byte comes.
  handler.setCodePage(936);
  EXPECT_EQ(send(pw::kMsgChar, 0xD6), 0);
  EXPECT_TRUE(fired.empty());
  send(pw::kMsgChar, 0xD0);
  send(pw::kMsgChar, 'a');
  ASSERT_EQ(names(), (Names{"char", "char"}));
  // The first byte is the high one: 0xD6 and 0xD0 give 0xD6D0, whose UTF-16 unit is 0x4E2D. The
  // letter after it fires alone, which shows that no first byte was left waiting.
  EXPECT_EQ(recordOf<og::CharRecord>(0).code, 0xD6D0);
  EXPECT_EQ(recordOf<og::CharRecord>(0).unit, 0x4E2D);
  EXPECT_EQ(recordOf<og::CharRecord>(1).code, 'a');
  EXPECT_EQ(recordOf<og::CharRecord>(1).unit, 'a');
}

TEST_F(Handling, SingleByteCodePageAndInputMethodCharacters) {
  handler.setCodePage(1252);
  send(pw::kMsgChar, 0xE9);
  // Input method characters arrive as UTF-16 units, so they skip the code page and have no byte
  // code: their records carry 0 there. They also answer 1, where a plain character answers 0.
  for (const uint16_t unit : {0x4E2D, 0x6587, 0x5B57}) EXPECT_EQ(send(pw::kMsgImeChar, unit), 1);
  ASSERT_EQ(fired.size(), 4u);
  EXPECT_EQ(recordOf<og::CharRecord>(0).code, 0xE9);
  EXPECT_EQ(recordOf<og::CharRecord>(0).unit, 0xE9);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(recordOf<og::CharRecord>(i).code, 0);
  EXPECT_EQ(recordOf<og::CharRecord>(3).unit, 0x5B57);
}

TEST_F(Handling, MouseMovesAreDeduplicatedAndCarryTheirDifference) {
  EXPECT_EQ(send(pw::kMsgMouseMove, pw::kButtonLeft, pw::packPoint(10, 20)), 0);
  // The same position again answers 1 and fires nothing, so the next move is measured from (10,
  // 20): 7 - 10 is -3 and 25 - 20 is 5. The first move had nothing to be measured from, so its
  // difference is 0.
  EXPECT_EQ(send(pw::kMsgMouseMove, pw::kButtonLeft, pw::packPoint(10, 20)), 1);
  send(pw::kMsgMouseMove, 0, pw::packPoint(7, 25));
  ASSERT_EQ(fired.size(), 2u);
  const auto first = recordOf<og::MouseMoveRecord>(0);
  EXPECT_EQ(first.x, 10);
  EXPECT_EQ(first.dx, 0);
  EXPECT_EQ(first.dy, 0);
  EXPECT_EQ(first.buttons, pw::kButtonLeft);
  const auto second = recordOf<og::MouseMoveRecord>(1);
  EXPECT_EQ(second.dx, -3);
  EXPECT_EQ(second.dy, 5);

  // After the program moves the mouse, arriving there raises nothing and
  // the next move is measured from there.
  handler.setLastMousePos(30, 30);
  EXPECT_EQ(send(pw::kMsgMouseMove, 0, pw::packPoint(30, 30)), 1);
  send(pw::kMsgMouseMove, 0, pw::packPoint(-2, 31));
  ASSERT_EQ(fired.size(), 3u);
  // A coordinate left of the window must come back as -2 and not as 65534, so the packed halves
  // are read as signed 16-bit values. The difference is -2 - 30 = -32.
  EXPECT_EQ(recordOf<og::MouseMoveRecord>(2).x, -2);
  EXPECT_EQ(recordOf<og::MouseMoveRecord>(2).dx, -32);
}

TEST_F(Handling, HiddenCursorWantedHidesOnMove) {
  handler.setCursorWanted(false);
  send(pw::kMsgMouseMove, 0, pw::packPoint(1, 1));
  EXPECT_FALSE(handler.cursorShown());
}

TEST_F(Handling, WheelNotchesRoundTowardZeroAndPositionsAreClientRelative) {
  // Wheel messages carry screen positions, unlike the other mouse messages. With the client area
  // at (100, 50), the point (110, 70) becomes (10, 20).
  handler.setClientOrigin(100, 50);
  struct Turn {
    int delta;
    uint32_t bits;
    int notches;
    uint32_t modifiers;
  };
  // One notch is 120. 240 gives 2, 60 gives 0, and -200 gives -1, where rounding down would give
  // -2. Control adds 12 to the modifiers and shift 3, so both together give 15.
  const Turn turns[] = {{240, 0, 2, 0},
                        {-120, pw::kWheelControl, -1, 12},
                        {60, pw::kWheelShift, 0, 3},
                        {-200, pw::kWheelControl | pw::kWheelShift, -1, 15}};
  for (const Turn& turn : turns) {
    // The turn sits in the high 16 bits, above the buttons and modifier keys. The mask cuts the
    // sign bits of a negative turn: -120 becomes 0xFF88 before the shift.
    const uint32_t wParam =
        pw::kButtonMiddle | turn.bits | (static_cast<uint32_t>(turn.delta) & 0xFFFF) << 16;
    EXPECT_EQ(send(pw::kMsgMouseWheel, wParam, pw::packPoint(110, 70)), 0);
  }
  // A turn of less than one notch still fires its event, with a delta of 0, so all four turns are
  // counted.
  ASSERT_EQ(fired.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const auto record = recordOf<og::MouseWheelRecord>(i);
    EXPECT_EQ(record.delta, turns[i].notches) << turns[i].delta;
    EXPECT_EQ(record.modifiers, turns[i].modifiers);
    EXPECT_EQ(record.x, 10);
    EXPECT_EQ(record.y, 20);
    EXPECT_EQ(record.buttons, pw::kButtonMiddle);
  }
}

TEST_F(Handling, ButtonsCarryPositionAndOneButton) {
  const uint32_t messages[] = {pw::kMsgButtonDown, pw::kMsgButtonUp, pw::kMsgButtonDblClk};
  for (const uint32_t message : messages) {
    EXPECT_EQ(send(message, pw::kButtonRight, pw::packPoint(3, -4)), 0);
  }
  EXPECT_EQ(names(), (Names{"buttondown", "buttonup", "buttondblclk"}));
  // The last of the three events stands for all, as they were sent with the same button and
  // position. The y of -4 lies above the client area and has to keep its sign.
  const auto record = recordOf<og::ButtonRecord>(2);
  EXPECT_EQ(record.x, 3);
  EXPECT_EQ(record.y, -4);
  EXPECT_EQ(record.button, pw::kButtonRight);
}

}  // namespace

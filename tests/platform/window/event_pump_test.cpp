// The event pump: events of the window system, pushed onto its queue, come
// out as the window messages of this system.
#include "platform/window/event_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace pw = platform::window;

namespace {

// Events of the tests name a window that does not exist, so that events the
// X server sends for real windows do not mix in.
constexpr uint32_t kTestWindow = 4242;

// Polls until the pump has nothing more, so it also empties the queue for the next test. Messages
// for other windows are taken out and dropped, while those kept stay in the order they came.
std::vector<pw::Message> messagesFor(pw::EventPump& pump, uint32_t window) {
  std::vector<pw::Message> out;
  pw::Message message;
  while (pump.poll(&message)) {
    if (message.window == window) out.push_back(message);
  }
  return out;
}

// For a size change SDL puts the new width in data1 and the height in data2. The other kinds leave
// both at zero.
SDL_Event windowEvent(uint8_t kind, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = kTestWindow;
  e.window.event = kind;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

// Fills in the scancode but leaves the key symbol at zero, so the messages expected for it must
// come from the scancode. That is also the value the cases expect in wParam.
SDL_Event keyEvent(uint32_t type, SDL_Scancode code, uint16_t mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = kTestWindow;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event buttonEvent(uint32_t type, uint8_t button, int x, int y, uint8_t clicks = 1) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = kTestWindow;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = clicks;
  return e;
}

// state is SDL's mask of the buttons held during the move, not a button that changed.
SDL_Event motionEvent(int x, int y, uint32_t state) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = kTestWindow;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

SDL_Event textEvent(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = kTestWindow;
  // Copies at most one byte less than the array holds. The event starts zeroed, so the text stays
  // terminated even when it is cut.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// One event and the messages it must give, in order. codePage goes to the pump's constructor and
// decides how typed text is split into character messages. An empty expected list, as for
// extraButton, means the event gives nothing.
struct PumpCase {
  const char* name;
  SDL_Event event;
  int codePage;
  std::vector<pw::Message> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PumpCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PumpCase& c, std::ostream* os) { *os << c.name; }

class PumpTranslation : public ::testing::TestWithParam<PumpCase> {};

TEST_P(PumpTranslation, EventGivesItsMessages) {
  const PumpCase& c = GetParam();
  pw::EventPump pump(c.codePage);
  // A copy, because the parameter is const and SDL_PushEvent takes a pointer to a mutable event.
  SDL_Event event = c.event;
  // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value on
  // error.
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  const auto got = messagesFor(pump, kTestWindow);
  // Must hold before the loop, which indexes both lists by the same number.
  ASSERT_EQ(got.size(), c.expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    // The window is not compared here, since messagesFor has already kept just the ones for
    // kTestWindow.
    EXPECT_EQ(got[i].message, c.expected[i].message) << i;
    EXPECT_EQ(got[i].wParam, c.expected[i].wParam) << i;
    EXPECT_EQ(got[i].lParam, c.expected[i].lParam) << i;
  }
}

constexpr uint32_t W = kTestWindow;
// The packed form of the point 10, 20 that the button cases and the plain move use; change them
// together.
const int32_t kAt = pw::packPoint(10, 20);

// Enter and Escape expect a character message right after the key message, 13 or 27, but not on
// release or with Alt held. Releasing Alt or F10 gives the system form even with no modifier set.
// For text, C3 A9 is U+00E9, which code page 1252 holds as the byte E9. The last case is U+1F600:
// less 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D and whose lower ten bits 0x200
// give 0xDE00.
INSTANTIATE_TEST_SUITE_P(
    All, PumpTranslation,
    ::testing::Values(
        PumpCase{"resize",
                 windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 48, 32),
                 1252,
                 {{pw::kMsgSize, pw::kSizeRestored, pw::packPoint(48, 32), W}}},
        PumpCase{"minimize",
                 windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                 1252,
                 {{pw::kMsgSize, pw::kSizeMinimized, 0, W}}},
        PumpCase{"expose", windowEvent(SDL_WINDOWEVENT_EXPOSED), 1252, {{pw::kMsgPaint, 0, 0, W}}},
        PumpCase{"focus",
                 windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                 1252,
                 {{pw::kMsgActivate, 1, 0, W}, {pw::kMsgSetFocus, 0, 0, W}}},
        PumpCase{"blur",
                 windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                 1252,
                 {{pw::kMsgActivate, 0, 0, W}, {pw::kMsgKillFocus, 0, 0, W}}},
        PumpCase{"close", windowEvent(SDL_WINDOWEVENT_CLOSE), 1252, {{pw::kMsgClose, 0, 0, W}}},
        PumpCase{"keydown",
                 keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A),
                 1252,
                 {{pw::kMsgKeyDown, SDL_SCANCODE_A, 0, W}}},
        PumpCase{"enterTypesItsCharacter",
                 keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN),
                 1252,
                 {{pw::kMsgKeyDown, SDL_SCANCODE_RETURN, 0, W}, {pw::kMsgChar, 13, 0, W}}},
        PumpCase{"keypadEnterTypesItsCharacter",
                 keyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER),
                 1252,
                 {{pw::kMsgKeyDown, SDL_SCANCODE_KP_ENTER, 0, W}, {pw::kMsgChar, 13, 0, W}}},
        PumpCase{"escapeTypesItsCharacter",
                 keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE),
                 1252,
                 {{pw::kMsgKeyDown, SDL_SCANCODE_ESCAPE, 0, W}, {pw::kMsgChar, 27, 0, W}}},
        PumpCase{"enterUpTypesNothing",
                 keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN),
                 1252,
                 {{pw::kMsgKeyUp, SDL_SCANCODE_RETURN, 0, W}}},
        PumpCase{"altEnterTypesNothing",
                 keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT),
                 1252,
                 {{pw::kMsgSysKeyDown, SDL_SCANCODE_RETURN, 0, W}}},
        PumpCase{"altKeydown",
                 keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LALT),
                 1252,
                 {{pw::kMsgSysKeyDown, SDL_SCANCODE_A, 0, W}}},
        PumpCase{"altUp",
                 keyEvent(SDL_KEYUP, SDL_SCANCODE_LALT),
                 1252,
                 {{pw::kMsgSysKeyUp, SDL_SCANCODE_LALT, 0, W}}},
        PumpCase{"f10Up",
                 keyEvent(SDL_KEYUP, SDL_SCANCODE_F10),
                 1252,
                 {{pw::kMsgSysKeyUp, SDL_SCANCODE_F10, 0, W}}},
        PumpCase{"move",
                 motionEvent(10, 20, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK),
                 1252,
                 {{pw::kMsgMouseMove, pw::kButtonLeft | pw::kButtonRight, kAt, W}}},
        PumpCase{"moveNegative",
                 motionEvent(-3, -4, 0),
                 1252,
                 {{pw::kMsgMouseMove, 0, pw::packPoint(-3, -4), W}}},
        PumpCase{"leftDown",
                 buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
                 1252,
                 {{pw::kMsgButtonDown, pw::kButtonLeft, kAt, W}}},
        PumpCase{"middleUp",
                 buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 20),
                 1252,
                 {{pw::kMsgButtonUp, pw::kButtonMiddle, kAt, W}}},
        PumpCase{"rightDouble",
                 buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20, 2),
                 1252,
                 {{pw::kMsgButtonDblClk, pw::kButtonRight, kAt, W}}},
        PumpCase{"extraButton", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 20), 1252, {}},
        PumpCase{"textSingleByte",
                 textEvent("a\xC3\xA9"),
                 1252,
                 {{pw::kMsgChar, 'a', 0, W}, {pw::kMsgChar, 0xE9, 0, W}}},
        // GBK holds the character as a lead and a trail byte.
        PumpCase{"textDoubleByte",
                 textEvent("\xE4\xB8\xAD"),
                 936,
                 {{pw::kMsgChar, 0xD6, 0, W}, {pw::kMsgChar, 0xD0, 0, W}}},
        // Code page 1252 cannot hold it: it goes out as its UTF-16 unit.
        PumpCase{"textNotInCodePage",
                 textEvent("\xE4\xB8\xAD!"),
                 1252,
                 {{pw::kMsgImeChar, 0x4E2D, 0, W}, {pw::kMsgChar, '!', 0, W}}},
        PumpCase{"textOutsideTheBasicPlane",
                 textEvent("\xF0\x9F\x98\x80"),
                 936,
                 {{pw::kMsgImeChar, 0xD83D, 0, W}, {pw::kMsgImeChar, 0xDE00, 0, W}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A flipped direction turns the sign, so 1.0 gives -120, and half a notch gives 60 instead of
// being rounded away.
TEST(EventPump, WheelDeltaIsThePreciseValueTimes120) {
  struct Turn {
    float precise;
    uint32_t direction;
    int delta;
  };
  for (const Turn turn :
       {Turn{2.0f, SDL_MOUSEWHEEL_NORMAL, 240}, Turn{-1.0f, SDL_MOUSEWHEEL_NORMAL, -120},
        Turn{0.5f, SDL_MOUSEWHEEL_NORMAL, 60}, Turn{1.0f, SDL_MOUSEWHEEL_FLIPPED, -120}}) {
    pw::EventPump pump(1252);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = kTestWindow;
    e.wheel.preciseY = turn.precise;
    // The cast cuts towards zero, so 0.5 leaves y at 0 and the expected 60 can come only from
    // preciseY.
    e.wheel.y = static_cast<int>(turn.precise);
    e.wheel.direction = turn.direction;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    const auto got = messagesFor(pump, kTestWindow);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, pw::kMsgMouseWheel);
    // The delta is the signed upper half of wParam. -120 sits there as 0xFF88, and the cast to
    // int16_t brings back the sign.
    EXPECT_EQ(static_cast<int16_t>(got[0].wParam >> 16), turn.delta) << turn.precise;
  }
}

// The posted message must come out on the first poll, ahead of the quit request made after it. The
// remaining polls accept other messages around the quit, since the window system may have queued
// some.
TEST(EventPump, QuitAndPostedMessagesKeepTheirOrder) {
  pw::EventPump pump(1252);
  pump.post({pw::kMsgHostNotice, 1, 2, kTestWindow});
  pw::postQuit();
  pw::Message message;
  ASSERT_TRUE(pump.poll(&message));
  EXPECT_EQ(message.message, pw::kMsgHostNotice);
  bool quit = false;
  while (pump.poll(&message)) quit = quit || message.message == pw::kMsgQuit;
  EXPECT_TRUE(quit);
}

// The pushed event carries no size, so the 64 by 48 in the answer has to be looked up from the
// window. That is why this test needs a real one, unlike those that use kTestWindow.
TEST(EventPump, RestoredWindowReportsItsClientSize) {
  auto window = pw::Window::create("sized", 0, 0, 64, 48, pw::kResizable);
  ASSERT_NE(window, nullptr);
  pw::EventPump pump(1252);
  // Throws away what creating the window queued, so the later search sees mainly the pushed event.
  messagesFor(pump, window->id());
  SDL_Event e = windowEvent(SDL_WINDOWEVENT_MAXIMIZED);
  // Replaces the test id set by windowEvent, which names no window whose size could be read.
  e.window.windowID = window->id();
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  bool seen = false;
  for (const pw::Message& m : messagesFor(pump, window->id())) {
    if (m.message != pw::kMsgSize || m.wParam != pw::kSizeMaximized) continue;
    seen = true;
    EXPECT_EQ(m.lParam, pw::packPoint(64, 48));
  }
  EXPECT_TRUE(seen);
}

}  // namespace

namespace {

// The left and right keys of a modifier lead to the same bit, and two modifiers held together set
// both.
TEST(EventPump, WheelCarriesButtonsAndModifierBitsApart) {
  struct Held {
    SDL_Keymod mods;
    uint32_t bits;
  };
  for (const Held held :
       {Held{KMOD_NONE, 0}, Held{KMOD_LSHIFT, pw::kWheelShift}, Held{KMOD_RCTRL, pw::kWheelControl},
        Held{static_cast<SDL_Keymod>(KMOD_LCTRL | KMOD_RSHIFT),
             pw::kWheelControl | pw::kWheelShift}}) {
    // A wheel event has no modifier field, so the state is set in SDL itself, before the pump
    // translates the event.
    SDL_SetModState(held.mods);
    pw::EventPump pump(1252);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = kTestWindow;
    e.wheel.preciseY = 1.0f;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    const auto got = messagesFor(pump, kTestWindow);
    ASSERT_EQ(got.size(), 1u);
    // Masked because the upper half of wParam holds the wheel delta.
    EXPECT_EQ(got[0].wParam & (pw::kWheelShift | pw::kWheelControl), held.bits);
    EXPECT_EQ(got[0].wParam & 0x7u, 0u);  // no button is held
  }
  // The modifier state belongs to the whole process and would otherwise carry over into later
  // tests.
  SDL_SetModState(KMOD_NONE);
}

}  // namespace

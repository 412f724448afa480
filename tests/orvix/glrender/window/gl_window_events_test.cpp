// The OpenGL window's events from window-system events: each event pushed
// onto the queue reaches its named handler with its record through
// PumpMessages, after "pre_trans_msg".
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvix/glrender/gl_window.h"
#include "support/window_event_log.h"

namespace og = orvix::glrender;

namespace {

using orvix::test::FiredEvent;
using orvix::test::recordWindowEvents;

// Pushes hand-made SDL events onto the queue and checks which named handlers IGLWindow fires for
// them from PumpMessages, and with which record bytes. The builder functions return zeroed events
// with a few fields set; each EventCase pairs one with the handler and record it must lead to.
// recordWindowEvents collects what is fired in a vector, which is declared before the window
// because closing the window still fires into it. Two tests of their own cover events dropped by
// "pre_trans_msg" and the end by quit and close.
template <typename Record>
std::vector<uint8_t> bytesOf(const Record& r) {
  return orvix::test::recordBytes(r);
}

struct EventCase {
  const char* name;
  SDL_Event event;
  // The handler that must be among those fired; the test passes over others that fire as well.
  const char* fires;
  std::vector<uint8_t> record;  // empty: the event carries none
};

// GoogleTest finds this function by its argument type and prints the case's name in place of the
// raw bytes of the event.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

SDL_Event windowEvent(uint8_t kind, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}
// Only the scancode is set and keysym.sym stays 0, so the key code in the record has to come from
// the scancode.
SDL_Event keyEvent(uint32_t type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}
// The click count chooses the handler: a button pressed with clicks at 2 is expected as
// "buttondblclk", with 1 as "buttondown". The fixed position 5, 6 comes back in the records.
SDL_Event buttonEvent(uint32_t type, uint8_t button, uint8_t clicks) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = 5;
  e.button.y = 6;
  e.button.clicks = clicks;
  return e;
}
// The relative fields stay 0, yet the case expects a move of 10, 10. It is measured from the
// SetCursorPos(1, 2) of the test: 11 - 1 and 12 - 2.
SDL_Event motionEvent() {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 11;
  e.motion.y = 12;
  e.motion.state = SDL_BUTTON_LMASK;
  return e;
}
// Both the whole and the precise amount are set, so they agree whichever is read. The case lists
// no record, so only the firing is checked.
SDL_Event wheelEvent() {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = -2.0f;
  e.wheel.y = -2;
  return e;
}
SDL_Event textEvent() {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "z");
  return e;
}

class GLWindowEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(GLWindowEvents, ReachTheirHandlerWithTheirRecord) {
  std::vector<FiredEvent> fired;  // outlives the window, whose closing fires "destroy"
  og::IGLWindow window;
  og::WindowRequest request;
  request.width = 64;
  request.height = 64;
  request.naked = 1;
  ASSERT_TRUE(window.Open("events", &request, true, 0));
  recordWindowEvents(window, &fired);
  // Moves are measured from where the program put the mouse.
  window.SetCursorPos(1, 2);
  window.PumpMessages();  // what the X server sent for the new window
  // Opening the window causes events of its own, which must not be mistaken for the pushed one.
  fired.clear();

  SDL_Event event = GetParam().event;
  // The id is known only once the window is open, so it is filled in here and not by the builders.
  event.window.windowID = window.GetWindowId();  // the same place in every event kind
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  EXPECT_FALSE(window.PumpMessages());
  bool preTranslated = false;
  bool seen = false;
  for (const FiredEvent& f : fired) {
    if (f.name == "pre_trans_msg") preTranslated = true;
    if (f.name != GetParam().fires) continue;
    EXPECT_TRUE(preTranslated) << "\"pre_trans_msg\" comes first";
    // One matching event is enough, since the same handler may also fire with another record. With
    // an empty expected record, whatever record arrives is accepted.
    if (GetParam().record.empty() || f.record == GetParam().record) seen = true;
  }
  EXPECT_TRUE(seen) << GetParam().fires;
}

// Buttons are expected as bits, not as SDL's numbers: left is 1, middle 2, and right, SDL's button
// 3, is 4. The function at the end names each test after its case, so case names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    All, GLWindowEvents,
    ::testing::Values(EventCase{"resize", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 40, 30),
                                "resize", bytesOf(og::SizeRecord{40, 30})},
                      EventCase{"expose", windowEvent(SDL_WINDOWEVENT_EXPOSED), "expose", {}},
                      EventCase{"active", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), "active",
                                bytesOf(og::FlagRecord{1})},
                      EventCase{"focus", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), "focus",
                                bytesOf(og::FlagRecord{0})},
                      EventCase{"close", windowEvent(SDL_WINDOWEVENT_CLOSE), "close", {}},
                      EventCase{"keydown", keyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z), "keydown",
                                bytesOf(og::KeyRecord{69})},
                      EventCase{"keyup", keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE), "keyup",
                                bytesOf(og::KeyRecord{6})},
                      EventCase{"char", textEvent(), "char", bytesOf(og::CharRecord{'z', u'z'})},
                      EventCase{"mousemove", motionEvent(), "mousemove",
                                bytesOf(og::MouseMoveRecord{11, 12, 10, 10, 1})},
                      EventCase{"buttondown", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1),
                                "buttondown", bytesOf(og::ButtonRecord{5, 6, 1})},
                      EventCase{"buttonup", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1),
                                "buttonup", bytesOf(og::ButtonRecord{5, 6, 4})},
                      EventCase{"buttondblclk",
                                buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2),
                                "buttondblclk", bytesOf(og::ButtonRecord{5, 6, 2})},
                      EventCase{"mousewheel", wheelEvent(), "mousewheel", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A return of 0 from a "pre_trans_msg" handler stops the event before its own handler is reached.
uint32_t dropAll(orvix::kernel::NamedHandlerTable*, void*, void*, void*) { return 0; }

TEST(GLWindowEvent, DroppedByPreTranslationMeansNoEvent) {
  std::vector<FiredEvent> fired;
  og::IGLWindow window;
  og::WindowRequest request;
  request.width = 64;
  request.height = 64;
  ASSERT_TRUE(window.Open("dropped", &request, true, 0));
  // Only "keydown" and "char" are recorded, so an empty list at the end means that both pushed
  // events were stopped, whatever else the window fired.
  recordWindowEvents(window, &fired, "keydown");
  recordWindowEvents(window, &fired, "char");
  window.Connect("pre_trans_msg", dropAll, nullptr, nullptr);
  SDL_Event key = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A);
  key.key.windowID = window.GetWindowId();
  SDL_Event text = textEvent();
  text.text.windowID = window.GetWindowId();
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  ASSERT_EQ(SDL_PushEvent(&text), 1);
  window.PumpMessages();
  EXPECT_TRUE(fired.empty());
}

TEST(GLWindowEvent, CloseFiresDestroyAndQuitMessageEndsThePump) {
  std::vector<FiredEvent> fired;
  og::IGLWindow window;
  og::WindowRequest request;
  request.width = 64;
  request.height = 64;
  ASSERT_TRUE(window.Open("destroy", &request, true, 0));
  recordWindowEvents(window, &fired, "destroy");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // The quit event makes PumpMessages return true but does not close the window; that is left to
  // the caller.
  EXPECT_TRUE(window.PumpMessages());
  window.Close();
  // Exactly one "destroy" for the quit and the Close together. Closing by hand lets the test read
  // the list before the window's destructor runs.
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].name, "destroy");
}

}  // namespace

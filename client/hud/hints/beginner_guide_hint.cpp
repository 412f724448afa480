// The beginner guide's hint buttons: the topic list, the flights and the
// clicks.
#include "client/hud/hints/beginner_guide_hint.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/hud/common/dialog_controls.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::hud {

namespace {

// Shows waiting guide topics as a row of buttons that fly in from a start icon's place, and asks a
// Lua function for the guide when one is clicked. Button i stands for topic i of the list; topics
// past the end of the row share the start icon, which answers for the newest one. addNewHint()
// stores a topic and starts a flight, update() advances the flights, and removeHint() or clear()
// take topics and buttons away. A timer of zero or more means a flight under way.
constexpr const char* kGuideFunction = "BeginnersGuide.showBeginnerGuide";

BeginnerGuideWorld& guideWorld() {
  static BeginnerGuideWorld world;
  return world;
}

CDlgBeginnerGuideHint::Place placeOf(const orvix::engine::Widget& widget) {
  const int32_t* rect = widget.getRect();
  return {rect[0], rect[1], rect[2], rect[3]};
}

void hideWidget(orvix::engine::Widget* widget) {
  if (widget != nullptr) widget->setVisible(false);
}

}  // namespace

void SetBeginnerGuideWorld(BeginnerGuideWorld world) { guideWorld() = std::move(world); }

// The -1 for a bad index is harmless to showGuideFor(), as askGuide() ignores negative topics.
int32_t BeginnerGuideHint::getValue(int32_t index) const {
  if (index < 0 || index >= size()) {
    orvix::kernel::LogError("[BeginnerGuideHint::getValue] index is over flow!\r\n");
    return -1;
  }
  return topics_[static_cast<size_t>(index)];
}

int32_t BeginnerGuideHint::getLastValue() const {
  if (topics_.empty()) {
    orvix::kernel::LogError("[BeginnerGuideHint::getLastValue] _vectorHint is empty!\r\n");
    return -1;
  }
  return topics_.back();
}

// Takes out the first match only. Later topics move down one place and so pass to the button
// before.
bool BeginnerGuideHint::remove(int32_t topic) {
  const auto found = std::find(topics_.begin(), topics_.end(), topic);
  if (found == topics_.end()) return false;
  topics_.erase(found);
  return true;
}

// Without this the timers would not read as idle, and startMoveButton() would refuse the first
// flights.
CDlgBeginnerGuideHint::CDlgBeginnerGuideHint() { timers_.fill(kNotFlying); }

CDlgBeginnerGuideHint::~CDlgBeginnerGuideHint() {
  startIcon_.reset();
  for (auto& held : buttons_) held.reset();
}

void CDlgBeginnerGuideHint::onInitDlg() {
  for (int32_t i = 0; i < kButtons; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, kButtonFormat, i);
    BindControl(*this, buttons_[i], name);
    // A missing button is logged and left null; the row goes on without it, and the later uses
    // test for it.
    if (!buttons_[i]) {
      orvix::kernel::LogError("[CDlgBeginnerGuideHint::OnInitDlg] no button %s\r\n", name);
      continue;
    }
    buttons_[i]->setVisible(false);
    // The place is noted before any flight moves the button, because it is where each flight must
    // end.
    places_[i] = placeOf(*buttons_[i]);
  }
  BindControl(*this, startIcon_, kStartIconName);
  if (startIcon_) {
    startPlace_ = placeOf(*startIcon_);
    startIcon_->setVisible(false);
  } else {
    orvix::kernel::LogError("[CDlgBeginnerGuideHint::OnInitDlg] no button %s\r\n", kStartIconName);
  }
  setAlwaysShow(true);
}

void CDlgBeginnerGuideHint::addNewHint(int32_t topic) {
  const BeginnerGuideWorld& world = guideWorld();
  // Without a function that accepts topics, every topic is refused and none is stored.
  if (!world.acceptsTopics || !world.acceptsTopics()) return;
  topics_.add(topic);
  // The new topic is the last in the list, so its index names the button to fly.
  startMoveButton(topics_.size() - 1);
  if (!isShow()) Show(true, true);
}

// A missing widget leaves the timer idle, so update() has no flight to advance.
void CDlgBeginnerGuideHint::startFlight(orvix::engine::Widget* widget, float& timer) {
  if (widget == nullptr) return;
  widget->setPosition(startPlace_.x, startPlace_.y);
  timer = 0.0f;
  widget->setVisible(true);
}

void CDlgBeginnerGuideHint::startMoveButton(int32_t index) {
  if (index < 0) {
    orvix::kernel::LogError("[CDlgBeginnerGuideHint::startMoveButton] invalid index!\r\n");
    return;
  }
  if (index >= kButtons) {
    // One flight of the icon serves all topics beyond the row, so one already under way is left
    // alone rather than started over.
    if (startTimer_ >= 0.0f) return;
    startFlight(startIcon_.get(), startTimer_);
    return;
  }
  if (timers_[index] >= 0.0f) {
    orvix::kernel::LogError(
        "[CDlgBeginnerGuideHint::startMoveButton] _nButtonMoveTimer[%d] is moving!\r\n", index);
    return;
  }
  startFlight(buttons_[index].get(), timers_[index]);
}

bool CDlgBeginnerGuideHint::flightStep(orvix::engine::Widget& widget, float& timer,
                                       const Place& from, const Place& to, float ms) {
  timer += ms;
  const float dx = static_cast<float>(to.x - from.x);
  const float dy = static_cast<float>(to.y - from.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  // The speed is a distance per millisecond, since the timer counts milliseconds. It is read at
  // each step, so a changed setting also affects flights under way.
  const float speed = client::scripts::scriptConfigValues().beginnerButtonSpeed;
  const float travelled = timer * speed;
  // Equal places would mean a division by zero below, and a speed of zero or less would never
  // arrive; both jump straight to the end.
  if (length < 0.00001f || speed <= 0.0f || travelled >= length) {
    timer = kNotFlying;
    widget.setPosition(to.x, to.y);
    return true;
  }
  // From (0, 0) to (300, 400) the length is 500; after travelling 250 the share is 0.5 and the
  // widget stands at (150, 200). Working from the start each time keeps rounding errors from
  // adding up.
  const float share = travelled / length;
  widget.setPosition(from.x + static_cast<int32_t>(dx * share),
                     from.y + static_cast<int32_t>(dy * share));
  return false;
}

void CDlgBeginnerGuideHint::update(float interval) {
  // Flights stand still while the dialog is hidden and go on from the same point when it shows
  // again.
  if (!isShow()) return;
  const float ms = interval * 1000.0f;
  for (int32_t i = 0; i < kButtons; ++i)
    if (timers_[i] >= 0.0f && buttons_[i])
      flightStep(*buttons_[i], timers_[i], startPlace_, places_[i], ms);
  // The icon flies to the last button's place and vanishes on arrival, as that button already
  // stands there.
  if (startTimer_ >= 0.0f && startIcon_ &&
      flightStep(*startIcon_, startTimer_, startPlace_, places_[kButtons - 1], ms))
    startIcon_->setVisible(false);
}

void CDlgBeginnerGuideHint::askGuide(int32_t topic) {
  // The function's index is looked up once, at the first call; whether the function is defined is
  // asked each time.
  static const int guideIndex = client::scripts::cachedFunctionIndex(kGuideFunction);
  if (topic < 0 || !client::scripts::isCachedFunctionDefined(guideIndex)) return;
  const luabind::object& guide = client::scripts::cachedFunction(guideIndex);
  orvix::script::ScriptCall(kGuideFunction,
                            [&](lua_State*) { luabind::call_function<void>(guide, topic); });
}

void CDlgBeginnerGuideHint::showGuideFor(int32_t index) {
  // An index of kButtons stands for the start icon and picks the newest topic.
  askGuide(index < kButtons ? topics_.getValue(index) : topics_.getLastValue());
}

int32_t CDlgBeginnerGuideHint::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  const orvix::engine::Widget* clicked = event->widget.get();
  if (clicked == nullptr) return 0;
  for (int32_t i = 0; i < kButtons; ++i) {
    if (buttons_[i] && clicked == buttons_[i].get()) {
      // A click only opens the guide; the topic stays in the list until removeHint() is called for
      // it.
      showGuideFor(i);
      return 2;
    }
  }
  if (startIcon_ && clicked == startIcon_.get()) {
    showGuideFor(kButtons);
    startIcon_->setVisible(false);
    return 2;
  }
  return 0;
}

void CDlgBeginnerGuideHint::removeHint(int32_t topic) {
  topics_.remove(topic);
  const int32_t left = topics_.size();
  // The remaining topics fill the row from the left, so the last used button goes, whichever topic
  // was removed: of 3 topics 2 are left, and button 2 is hidden. With kButtons or more left the
  // row stays full.
  if (left < kButtons) {
    // The button leaves the row: a flight of it under way ends with it.
    hideWidget(buttons_[left].get());
    timers_[left] = kNotFlying;
  }
  if (left == 0) Show(false, true);
}

void CDlgBeginnerGuideHint::clear() {
  topics_.clear();
  for (int32_t i = 0; i < kButtons; ++i) {
    hideWidget(buttons_[i].get());
    // The flights end along with the list; a timer left running would go on moving a hidden button
    // when the dialog shows again.
    timers_[i] = kNotFlying;
  }
  hideWidget(startIcon_.get());
  startTimer_ = kNotFlying;
  Show(false, true);
}

}  // namespace client::hud

#pragma once
// The beginner guide's hint buttons ("beginner_guide_hint.xml"): a small,
// always-shown dialog of the game screen. The scripts add a guide topic by
// its number; a button then flies from the start icon's place to its own
// place in a row of at most five buttons. A click on a button asks
// "BeginnersGuide.showBeginnerGuide" for its topic. A sixth or later topic
// has no button: the start icon flies to the fifth button's place and
// vanishes there, and a click on it asks for the last topic. Removing the
// last topic hides the dialog; topics are only taken while the player's
// option to show the guide by itself is on.
//
// Flights are worked out in floats from the time since the flight began:
// the distance travelled is time times the speed
// ("BeginnersGuide.g_fBeginnerBtnSpeed", pixels per millisecond), and the
// flight ends when that distance reaches the leg's length. Main thread
// only.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/gui_basic_controls.h"

namespace client::hud {

// What the dialog asks of the game. An unset hook answers false.
struct BeginnerGuideWorld {
  // A local player is in the game and its option to show the guide by
  // itself is on.
  std::function<bool()> acceptsTopics;
};

void SetBeginnerGuideWorld(BeginnerGuideWorld world);

// The topics in the order they were added.
class BeginnerGuideHint {
 public:
  // The topic at the index; -1 after "[BeginnerGuideHint::getValue] index
  // is over flow!\r\n" for an index outside the list.
  int32_t getValue(int32_t index) const;
  // The last topic; -1 after "[BeginnerGuideHint::getLastValue]
  // _vectorHint is empty!\r\n" for an empty list.
  int32_t getLastValue() const;
  void add(int32_t topic) { topics_.push_back(topic); }
  // Takes the first occurrence away; false when the topic is not listed.
  bool remove(int32_t topic);
  void clear() { topics_.clear(); }
  int32_t size() const { return static_cast<int32_t>(topics_.size()); }
  const std::vector<int32_t>& topics() const { return topics_; }

 private:
  std::vector<int32_t> topics_;
};

class CDlgBeginnerGuideHint : public FamilyDialog<CDlgBeginnerGuideHint> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgBeginnerGuideHint";
  static constexpr int32_t kButtons = 5;
  static constexpr const char* kButtonFormat = "beginner_guide_hint.btn.%d";
  static constexpr const char* kStartIconName = "beginner_guide_hint.btn.startpos";
  static constexpr float kNotFlying = -1.0f;

  // A control's rectangle as the layout gives it.
  struct Place {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  ~CDlgBeginnerGuideHint() override;
  void onInitDlg() override;
  // Left clicks on a hint button or the start icon; 2 when consumed.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Script "addNewHint": the topic is listed and its button (or, past the
  // fifth, the start icon) starts flying; the dialog shows.
  void addNewHint(int32_t topic);
  // Script "removeHint": the first occurrence goes; the button past the
  // remaining topics hides (its flight, if any, stops); none left hides
  // the dialog.
  void removeHint(int32_t topic);
  // No topics, every button and the start icon hidden and not flying, the
  // dialog hidden.
  void clear();
  // The frame step (seconds), while shown.
  void update(float interval);
  // Button index 0 to 4 starts that button's flight; 5 or more the start
  // icon's. A negative index or a button already flying is logged.
  void startMoveButton(int32_t index);
  // The guide of button index (0 to 4) or of the last topic (5 or more).
  void showGuideFor(int32_t index);

  orvix::engine::GUI_button* button(int32_t index) const { return buttons_[index].get(); }
  orvix::engine::GUI_button* startIcon() const { return startIcon_.get(); }
  const Place& buttonPlace(int32_t index) const { return places_[index]; }
  const Place& startPlace() const { return startPlace_; }
  // Milliseconds since the flight began; kNotFlying when not flying.
  float moveTimer(int32_t index) const { return timers_[index]; }
  float startIconTimer() const { return startTimer_; }
  const BeginnerGuideHint& hintList() const { return topics_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgBeginnerGuideHint();

  // Advances one flight by ms; true (timer kNotFlying, the widget at to)
  // when the distance travelled reaches the leg's length.
  static bool flightStep(orvix::engine::Widget& widget, float& timer, const Place& from,
                         const Place& to, float ms);
  void startFlight(orvix::engine::Widget* widget, float& timer);
  void askGuide(int32_t topic);

  std::array<orvix::utils::AutoRef<orvix::engine::GUI_button>, kButtons> buttons_;
  std::array<Place, kButtons> places_{};
  std::array<float, kButtons> timers_{};
  orvix::utils::AutoRef<orvix::engine::GUI_button> startIcon_;
  Place startPlace_{};
  float startTimer_ = kNotFlying;
  BeginnerGuideHint topics_;
};

}  // namespace client::hud

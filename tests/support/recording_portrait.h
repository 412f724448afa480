#pragma once
// A portrait of the shell views that records what it is told: its
// control, its viewport, the characters shown and the turns, in order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/game/shell_views.h"

namespace orvix::test {

struct PortraitRecord {
  orvix::engine::Widget* control = nullptr;
  std::vector<std::string> calls;  // "size x y w h", "show", "show none"
  std::vector<float> turns;
  client::characters::CClientCharBase* shown = nullptr;
  bool alive = false;
};

class RecordingPortrait : public cvgame::CharPortraitView {
 public:
  explicit RecordingPortrait(PortraitRecord& record) : record_(record) { record_.alive = true; }
  ~RecordingPortrait() override { record_.alive = false; }
  void setSize(int32_t x, int32_t y, int32_t width, int32_t height) override {
    record_.calls.push_back("size " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(width) + " " + std::to_string(height));
  }
  void showCharacter(client::characters::CClientCharBase* character) override {
    record_.calls.push_back(character != nullptr ? "show" : "show none");
    record_.shown = character;
  }
  void turn(float radians) override { record_.turns.push_back(radians); }

 private:
  PortraitRecord& record_;
};

// Shell views whose portrait records into the record.
inline cvgame::ShellViews RecordingPortraitViews(PortraitRecord& record) {
  cvgame::ShellViews views;
  views.portrait = [&record](orvix::engine::Widget* control) {
    record.control = control;
    return std::make_unique<RecordingPortrait>(record);
  };
  return views;
}

}  // namespace orvix::test

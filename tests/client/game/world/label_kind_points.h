#pragma once
// The characters' kind points as the game's tests see them: the head
// text and stall look refreshes and magic effects of the noted characters,
// noted as "<operation> <name>" (a magic effect as "effect <name> <kind>"),
// also in a recorder when one is given, and the user's display option
// bits. Installed for the life of the object.
#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/char_kind_points.h"
#include "game_fakes.h"

namespace cvgame::world::test {

class LabelKindPoints : public client::characters::CharKindPoints {
 public:
  explicit LabelKindPoints(Recorder* recorder = nullptr) : recorder_(recorder) {
    client::characters::setCharKindPoints(this);
    characterCallSink() = [this](const std::string& call) { note(call); };
  }
  ~LabelKindPoints() override {
    characterCallSink() = nullptr;
    client::characters::setCharKindPoints(nullptr);
  }
  LabelKindPoints(const LabelKindPoints&) = delete;
  LabelKindPoints& operator=(const LabelKindPoints&) = delete;

  bool displayOption(int32_t bit) override { return ((bits >> bit) & 1u) != 0; }

  uint64_t bits = 0;
  std::vector<std::string> noted;

 private:
  void note(const std::string& call) {
    noted.push_back(call);
    if (recorder_ != nullptr) recorder_->note(call);
  }
  Recorder* recorder_;
};

}  // namespace cvgame::world::test

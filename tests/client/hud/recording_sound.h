#pragma once
// The sound page's sinks as lines of text, in order: "music N" and "sound
// N" for a volume of N tenths, "music off" / "music on", "music restart",
// "battle bgm" and "save config".
#include <string>
#include <vector>

#include "client/hud/settings/sound_config.h"

namespace hud_tests {

class RecordingSound : public client::hud::SoundSinks {
 public:
  std::vector<std::string> calls;
  void setMusicVolume(float v) override {
    calls.push_back("music " + std::to_string(int(v * 10 + 0.5f)));
  }
  void setMusicDisabled(bool off) override { calls.push_back(off ? "music off" : "music on"); }
  void restartMusic() override { calls.push_back("music restart"); }
  void setSoundVolume(float v) override {
    calls.push_back("sound " + std::to_string(int(v * 10 + 0.5f)));
  }
  void tryPlayBattleBgm() override { calls.push_back("battle bgm"); }
  void saveUserConfig() override { calls.push_back("save config"); }
};

}  // namespace hud_tests

#pragma once
// The loading screen and the background loads' status window inside the
// client. The map load drives the loading screen through the game object's
// loading interface (ScreenLoading); the game update's rows reach it
// through the game's dialog point; the idle pass updates the status
// window; the screen draws its frames through the main view, mutes and
// restores the audio's master volume, asks the play modes whether
// "cartoonplay" runs, and takes its pictures from the level table. Main
// thread only.
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/game/world/game.h"

namespace client::view {
class MyView;
}

namespace client::shell {

// The game's loading interface over the loading screen. A screen whose
// layout could not be read cannot show: the load still counts as shown
// until its end, which then completes it at once.
class ScreenLoading : public cvgame::world::GameLoading {
 public:
  void setCompletion(std::function<void()> completion) override;
  bool shown() override;
  void show(int32_t mapId) override;
  void advance(int32_t percent) override;
  void finish() override;
  void setMinimumTime(float seconds) override;
  // Hides the screen at once (the role creation's scene, which needs no
  // minimum time); it ends as its own update would end it.
  void hide();

 private:
  bool withoutScreen_ = false;
};

// The game's dialog point's answer for the dialogs built so far ("CLoading":
// "shown", and "update" with the frame time in milliseconds); every other
// name answers as the empty point does.
int64_t AnswerGameDialog(std::string_view name, std::string_view operation, int64_t value);

// The screen's services on the view, the status window in the idle pass and
// the game's dialog point.
void WireLoadingScreen(client::view::MyView& view);

}  // namespace client::shell

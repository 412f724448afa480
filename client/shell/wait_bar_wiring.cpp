// The wait bar's rows of the game's dialog point.
#include "client/shell/wait_bar_wiring.h"

#include <cstdint>

#include "client/game/world/game.h"
#include "client/hud/common/wait_dialog.h"

namespace client::shell {
namespace {

using client::hud::DlgWait;

// The bar of a cast: the cast mode, no kind and no text, for the time.
void showCastProgress(int64_t milliseconds) {
  if (milliseconds <= 0 || milliseconds > INT32_MAX) return;
  DlgWait* wait = DlgWait::Instance();
  if (wait == nullptr) return;
  wait->setMode(DlgWait::kModeCast);
  wait->setKind(0);
  wait->setText(nullptr);
  wait->start(static_cast<int32_t>(milliseconds));
}

// The server learns that the local player's cast or item use time is up,
// through the game object's notice.
void completionSends(void (cvgame::world::CGame::*notice)()) {
  DlgWait* wait = DlgWait::existing();
  if (wait == nullptr) return;
  wait->setCompletion([notice] {
    if (cvgame::world::CGame* game = cvgame::world::currentGame()) (game->*notice)();
  });
}

void stopWait() {
  if (DlgWait* wait = DlgWait::existing()) wait->stop();
}

bool answerDlgWait(std::string_view operation, int64_t value, int64_t& answer) {
  if (operation == "shown" || operation == "isShow") {
    answer = DlgWait::isShow() ? 1 : 0;
    return true;
  }
  answer = 0;
  if (operation == "update") {
    if (DlgWait* wait = DlgWait::existing()) wait->update();
  } else if (operation == "showProgress") {
    showCastProgress(value);
  } else if (operation == "completionSendsCastComplete") {
    completionSends(&cvgame::world::CGame::sendCastComplete);
  } else if (operation == "completionSendsItemUseComplete") {
    completionSends(&cvgame::world::CGame::sendItemUseComplete);
  } else if (operation == "closeProgress" || operation == "stop") {
    stopWait();
  } else if (operation == "onResult") {
    // A crafting step's end: its mode's success or failure hint and sound.
    if (DlgWait* wait = DlgWait::existing()) wait->onResult(value != 0);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool AnswerWaitBar(std::string_view name, std::string_view operation, int64_t value,
                   int64_t& answer) {
  if (name == "DlgWait") return answerDlgWait(operation, value, answer);
  if (name == "CDlgWait" && operation == "close") {
    stopWait();
    answer = 0;
    return true;
  }
  return false;
}

}  // namespace client::shell

#pragma once
// The wait bar's operations on the dialog port: the bar of the user's
// gathering, and its end.
#include <cstdint>
#include <functional>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the wait bar (DlgWait) and of the pet dialog (CDlgPet)
// that a gathering makes.
class WaitPort : public DialogPortGroup {
 public:
  // The bar of the user's gathering: the gathering mode (4) with the kind
  // as its data word, no text, started for the time; the completion is
  // called once when the time is up.
  virtual void startGatherWait(uint8_t kind, uint32_t gatherMs, std::function<void()> completion) {
    (void)kind, (void)gatherMs, (void)completion;
    absent("DlgWait", "startGather");
  }
  // Hides the bar and ends its wait without the completion.
  virtual void hideWait() { absent("DlgWait", "hide"); }
  // The pet dialog's buttons may be used again once the user's gathering
  // stops.
  virtual void unlockPetButtons() { absent("CDlgPet", "unlockButtons"); }
};

}  // namespace cvgame::world

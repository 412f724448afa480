#pragma once
// What the pet page asks of the client while it draws: the player's level,
// class number 0..3 and money, whether the pet page is unlocked and its
// unlocking (the equipment dialog's option flag, request 593), the
// portrait's pet button, the server time and the tick. Each function falls
// back to the equipment dialog, the running game's local player and the
// clocks when not installed; the portrait's button has no fallback (the
// shell installs it, the portrait lying above the dialogs). Main thread
// only.
#include <cstdint>
#include <functional>

namespace client::dialogs {

struct PetViewServices {
  std::function<int32_t()> playerLevel;
  std::function<int32_t()> playerClass;
  std::function<uint32_t()> playerMoney;
  std::function<bool()> pageUnlocked;
  // Sets the flag, sends it and shows its hint; false when it was set.
  std::function<bool()> unlockPage;
  std::function<void(bool enabled)> portraitPetButton;
  std::function<int64_t()> serverTime;
  std::function<uint32_t()> tick;
};
void SetPetViewServices(PetViewServices services);

namespace pet_view {
int32_t PlayerLevel();
// The class number from the class word's bits 5, 6 and 7 (1, 2, 3; 0
// without any).
int32_t PlayerClass();
uint32_t PlayerMoney();
bool PageUnlocked();
bool UnlockPage();
void PortraitPetButton(bool enabled);
int64_t ServerTime();
uint32_t Tick();
// The class number of a class word.
int32_t ClassNumber(int32_t classes);
}  // namespace pet_view

}  // namespace client::dialogs

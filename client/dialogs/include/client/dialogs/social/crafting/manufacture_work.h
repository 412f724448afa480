#pragma once
// The manufacture window's state and rules apart from its controls: the
// recipe list of a profession (learnt bits, rarity and class filters,
// ordered by the script's level), the makeable counts, the count field's
// text, and the make cycle 408 -> 410 -> 409 -> result with its repeats
// and its cancel. The window mirrors the count text into its edit.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "client/dialogs/social/crafting/manufacture_services.h"
#include "client/game/messages/craft_messages.h"

namespace cvdata {
struct ManufactureRecipeInfo;
}

namespace client::dialogs {

class ManufactureWork {
 public:
  static constexpr int32_t kNoLimit = 60000;
  static constexpr int32_t kMakeState = 5;

  // The recipe ids in display order (empty without the user's record).
  void calcRecipeList();
  // How many of a recipe the inventory allows (kNoLimit without materials).
  int32_t makeableCount(const cvdata::ManufactureRecipeInfo& recipe) const;
  // The product shown for a recipe: the last non-zero of its three.
  static uint32_t displayedProduct(const cvdata::ManufactureRecipeInfo& recipe);
  // maxCount from the chosen recipe's materials (at least 1); false when
  // the recipe lists none.
  bool updateMaxCount();
  // The count edit's text-changed rule.
  void onCountTextChanged();

  void sendStartMakeMsg();
  // Message 410 for the user: the recipe of (type, id) starts the bar.
  void onMakeStart(uint16_t type, uint16_t recipeId, uint32_t ms);
  void sendEndMakeMsg();
  void onMakeFinished();
  void cancelMake();

  uint16_t profession = 0;
  const cvdata::ManufactureRecipeInfo* recipe = nullptr;
  std::vector<uint32_t> recipeIds;
  std::vector<int32_t> lockedSlots;
  int32_t maxCount = 1;
  int32_t rarityFilter = 0;
  int32_t classFilter = 0;
  bool classFilterEnabled = false;
  int32_t makeCount = 0;
  int32_t countGeneration = -1;
  int32_t selectedRecipeId = -1;
  bool making = false;
  std::string countText = "1";

 private:
  bool passesFilters(const cvdata::ManufactureRecipeInfo& recipe) const;
  // The inventory slots a material is drawn from, as the end request's
  // entries (slot, count taken); false when the inventory holds too few.
  // completing is the slot at which the need is met.
  bool drawMaterial(uint32_t item, int32_t need, std::vector<cvgame::msg::MakeMaterial>& entries,
                    int32_t& completing) const;
  bool craftingNpc(uint16_t type, cvgame::msg::Mpid& npc) const;
  void messageBox(const char* key) const;
  void needNpcBox(uint16_t type) const;
};

}  // namespace client::dialogs

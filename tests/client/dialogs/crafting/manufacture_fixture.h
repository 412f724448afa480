/*
 * Stands in for the game around the manufacture code: plain maps and a slot vector are the inputs,
 * and each service call reads them or records its arguments. A test fills the inputs, drives the
 * work object and compares the recorded members. The services are global and capture the fixture's
 * address, so two fixtures cannot be active side by side. Nothing is consumed from the slots by a
 * make; a test that needs fewer items changes the slots itself.
 */
#pragma once
// A recipe table, the user's profession records, an inventory and the
// crafting NPCs in view behind recording manufacture services; each test
// owns one fixture, which installs its services and removes them at the
// end.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/data/recipe.h"
#include "client/dialogs/social/crafting/manufacture_work.h"
#include "zephrin/profession.h"

namespace client::dialogs::manufacture_test {

using cvdata::ManufactureRecipeInfo;

// Fills materials from index 0 without gaps; entries past the sixth are dropped silently.
inline ManufactureRecipeInfo makeRecipe(uint16_t id, uint16_t type, uint32_t exp,
                                        std::vector<std::pair<uint32_t, uint8_t>> materials,
                                        uint32_t product = 9000, uint32_t rare = 0) {
  ManufactureRecipeInfo r;
  r.id = id;
  r.professionType = type;
  r.exp = exp;
  for (size_t i = 0; i < materials.size() && i < 6; ++i) {
    r.materials[i] = materials[i].first;
    r.materialCounts[i] = materials[i].second;
  }
  r.products[0] = product;
  r.rare = rare;
  r.name = "recipe " + std::to_string(id);
  return r;
}

// Copying is disabled because the installed callbacks hold this object's address, and destroying a
// copy would remove the services of the original.
class ManufactureFixture {
 public:
  ManufactureFixture() { install(); }
  ~ManufactureFixture() { SetManufactureServices({}); }
  ManufactureFixture(const ManufactureFixture&) = delete;
  ManufactureFixture& operator=(const ManufactureFixture&) = delete;

  void addRecipe(const ManufactureRecipeInfo& recipe) { recipes[recipe.key()] = recipe; }
  // Calling it again for the same type replaces the experience but keeps the recipes already
  // learnt, since the bits are only added. The returned reference stays valid while other
  // professions are added to the map.
  zephrin::ProfessionRecord& addProfession(uint16_t type, uint32_t exp,
                                           std::vector<uint32_t> learnt) {
    zephrin::ProfessionRecord& record = professions[type];
    record.wProfessionType = type;
    record.exp = exp;
    for (const uint32_t id : learnt) {
      int32_t word = 0;
      int32_t bit = 0;
      // An id for which recipeBit answers false is skipped, so such a recipe simply stays
      // unlearnt.
      if (zephrin::ProfessionRecord::recipeBit(id, word, bit)) record.recipes[word] |= 1u << bit;
    }
    return record;
  }
  // The pointer leads into the map and remains valid as more recipes are added; adding the same
  // key again changes the recipe it points to.
  const ManufactureRecipeInfo* recipe(uint16_t id, uint16_t type) const {
    const auto found = recipes.find(cvdata::RecipeKey(id, type));
    return found == recipes.end() ? nullptr : &found->second;
  }
  // Grows the inventory up to index and leaves default slots in any gap. The index must not be
  // negative.
  void putSlot(int32_t index, uint32_t item, int32_t count) {
    if (static_cast<int32_t>(slots.size()) <= index) slots.resize(index + 1);
    slots[index] = MakeSlot{.itemId = item, .useCount = count};
  }
  // The slot itself counts as one of item 7777, so itemCount does not see the contents. Code has
  // to read bundledId and bundledCount from the slot to find them.
  void putBundle(int32_t index, uint32_t inside, int32_t count) {
    if (static_cast<int32_t>(slots.size()) <= index) slots.resize(index + 1);
    slots[index] = MakeSlot{
        .itemId = 7777, .useCount = 1, .bundle = true, .bundledId = inside, .bundledCount = count};
  }
  // The requests sent, each as its bytes.
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::string> shown;  // "hint KEY" and "box TEXT"
  // Holds the last state per slot: an unlocked slot stays in the map as false, while a slot never
  // touched has no entry.
  std::map<int32_t, bool> locks;
  std::vector<int32_t> states;
  std::vector<int32_t> actions;
  int32_t stops = 0;
  int32_t waitsShown = 0;
  // Kept for the test to call, as no clock runs here.
  std::function<void()> waitCompletion;
  std::string waitText;
  uint32_t waitMs = 0;

  std::map<uint32_t, ManufactureRecipeInfo> recipes;
  std::map<uint16_t, zephrin::ProfessionRecord> professions;
  std::vector<MakeSlot> slots;
  std::map<uint16_t, cvgame::msg::Mpid> npcs;  // type -> NPC in range
  std::map<uint32_t, uint32_t> itemFlags;
  bool busy = false;
  bool moving = false;
  // The level formula: the recipe's exp as its level unless overridden.
  std::map<uint32_t, double> levels;

 private:
  void install() {
    ManufactureServices s;
    s.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    s.hasUser = [] { return true; };
    s.userBusy = [this] { return busy; };
    s.userMoving = [this] { return moving; };
    s.setUserState = [this](int32_t state) { states.push_back(state); };
    s.setUserAction = [this](int32_t action) { actions.push_back(action); };
    s.profession = [this](uint16_t type) -> const zephrin::ProfessionRecord* {
      const auto found = professions.find(type);
      return found == professions.end() ? nullptr : &found->second;
    };
    s.recipe = [this](uint16_t id, uint16_t type) { return recipe(id, type); };
    s.recipeByKey = [this](uint32_t key) -> const ManufactureRecipeInfo* {
      const auto found = recipes.find(key);
      return found == recipes.end() ? nullptr : &found->second;
    };
    // The lookup goes through count first, so asking for an unknown item answers 0 without adding
    // an entry.
    s.itemFlags = [this](uint32_t item) { return itemFlags.count(item) ? itemFlags[item] : 0u; };
    // The room is the number of slots set up, which bounds the indexes that may be passed to slot
    // below; that access is unchecked.
    s.inventoryRoom = [this] { return static_cast<int32_t>(slots.size()); };
    s.slot = [this](int32_t index) { return slots[static_cast<size_t>(index)]; };
    s.itemCount = [this](uint32_t item) {
      int32_t total = 0;
      for (const MakeSlot& slot : slots)
        if (slot.itemId == item) total += slot.useCount;
      return total;
    };
    s.lockSlot = [this](int32_t slot, bool locked) { locks[slot] = locked; };
    // The NPC is written when one is found and left alone otherwise, so the result has to be
    // tested before it is used.
    s.craftingNpc = [this](uint16_t type, cvgame::msg::Mpid& npc) {
      const auto found = npcs.find(type);
      if (found == npcs.end()) return false;
      npc = found->second;
      return true;
    };
    // Overrides are keyed by the recipe's experience, not by its id, and the first argument is
    // ignored. Without an override, experience 10 gives level 10.0.
    s.recipeLevel = [this](uint32_t, uint32_t recipeExp) {
      return levels.count(recipeExp) ? levels[recipeExp] : static_cast<double>(recipeExp);
    };
    s.genderChoice = [] { return uint8_t{1}; };
    // Hints and boxes share one list, so their order relative to each other can be compared as
    // well.
    s.showHint = [this](const char* key) { shown.push_back(std::string("hint ") + key); };
    s.messageBox = [this](const std::string& text) { shown.push_back("box " + text); };
    // A key is its own text, except for the one with a placeholder: "need %s" filled with the name
    // for type 201 reads "need forge 201".
    s.text = [](const char* key) {
      return std::string(key) == "MAKE_NEED_NPC" ? std::string("need %s") : std::string(key);
    };
    s.makeNpcName = [](uint16_t type) { return "forge " + std::to_string(type); };
    s.stopWork = [this] { ++stops; };
    s.showWait = [this] { ++waitsShown; };
    s.startWait = [this](int32_t, int32_t, const std::string& text, uint32_t ms,
                         std::function<void()> completion) {
      waitText = text;
      waitMs = ms;
      waitCompletion = std::move(completion);
    };
    SetManufactureServices(std::move(s));
  }
};

}  // namespace client::dialogs::manufacture_test

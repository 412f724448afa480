// The home's services over the dialog port: each reaches the port's
// operation with the values the port expects (the inventory's "after a
// slot" for the keys' "from a slot", empty slots as no item, the lock
// written in the slot's record, both crafting windows recounted, the GM
// hint's colour and time).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/home/home_keys.h"
#include "client/shell/home_wiring.h"

namespace client::shell {
namespace {

// Stands in for the dialog port. Plain queries return fixed answers, while operations append a
// line to `calls`, so a test can check both the values passed on and their order.
class RecordingPort : public cvgame::world::GameDialogPort {
 public:
  std::array<zephrin::Item, 4> items{};
  zephrin::PetData pet{};
  // Compared whole with the expected list, so an extra, missing or reordered call fails the test
  // as well.
  std::vector<std::string> calls;

  int32_t inventoryRoom() override { return 4; }
  // Slots past the four records give null, so callers have to test the pointer before reading the
  // record.
  zephrin::Item* slotRecord(uint8_t slot) override {
    return slot < items.size() ? &items[slot] : nullptr;
  }
  uint8_t firstFreeSlot() override { return 2; }
  // The answer is 3 whatever is asked; the recorded arguments show how the caller translated its
  // starting slot.
  int32_t nextSlotByFunctions(uint32_t functions, int32_t after) override {
    calls.push_back("next " + std::to_string(functions) + " " + std::to_string(after));
    return 3;
  }
  uint32_t getItemCount(uint32_t itemId) override { return itemId == 16281 ? 5 : 0; }
  void unlockSlotCell(uint8_t slot) override { note("unlock", slot); }
  void refreshHomeItemCell(uint8_t slot) override { note("home cell", slot); }
  void fetchHomePets() override { calls.push_back("home pets"); }
  // Only index 1 has a record, and the lookup leaves no entry in `calls`.
  zephrin::PetData* petRecord(uint8_t index) override { return index == 1 ? &pet : nullptr; }
  void calPetExtData(uint8_t index) override { note("values", index); }
  void removePet(uint8_t index) override { note("remove", index); }
  void addPetToList(uint8_t index) override { note("list", index); }
  void showPetDialog() override { calls.push_back("show pets"); }
  void recountManufactureWhenShown() override { calls.push_back("manufacture"); }
  void recountDisenchantWhenShown(uint8_t slot) override { note("disenchant", slot); }
  // The cast drops the fraction, so 60.0f is recorded as "60" and not "60.000000".
  void showGMHint(const std::string& text, uint32_t colour, float seconds) override {
    calls.push_back("gm " + text + " " + std::to_string(colour) + " " +
                    std::to_string(static_cast<int>(seconds)));
  }

 private:
  // `std::to_string` promotes the byte to int, so slot 5 is written as the digit 5 and not as a
  // character.
  void note(const char* what, uint8_t value) {
    calls.push_back(std::string(what) + " " + std::to_string(value));
  }
};

TEST(HomeWiring, TheInventoryServicesReachThePortWithItsOwnMeaning) {
  RecordingPort port;
  // A nonzero id is what makes slot 1 count as held; the other three records stay empty.
  port.items[1].nID = 900;
  const cvgame::home::ClientHomeServices services = HomeServicesOver(port);
  const cvgame::home::HomeKeyServices& keys = services.keys;
  EXPECT_EQ(keys.inventoryRoom(), 4);
  EXPECT_EQ(keys.firstFreeSlot(), 2);
  EXPECT_EQ(keys.itemCount(16281), 5u);
  EXPECT_EQ(keys.slotItem(0), nullptr) << "an empty slot holds no item";
  EXPECT_EQ(keys.slotItem(1), &port.items[1]);
  EXPECT_EQ(keys.slotItem(9), nullptr);
  EXPECT_EQ(services.inventoryRecord(0), &port.items[0]) << "the home writes into empty slots";
  // The keys list from a slot on; the inventory answers after one.
  EXPECT_EQ(keys.nextKeySlot(16, 0), 3);
  EXPECT_EQ(keys.nextKeySlot(32, 4), 3);
  // Starting from slot 0 becomes after -1, which keeps slot 0 itself in the search; starting from
  // 4 becomes after 3.
  EXPECT_EQ(port.calls, (std::vector<std::string>{"next 16 -1", "next 32 3"}));

  keys.setKeyLock(1, 0);
  keys.setKeyLock(0, 7);
  EXPECT_EQ(cvgame::home::KeyLock(port.items[1]), 0u);
  // Plants 99 directly in the record, so the 42 read back below must have overwritten an existing
  // lock.
  cvgame::home::SetKeyLock(port.items[1], 99);
  keys.setKeyLock(1, 42);
  EXPECT_EQ(cvgame::home::KeyLock(port.items[1]), 42u);
  // The earlier `setKeyLock(0, 7)` found id 0 in the slot and wrote nothing.
  EXPECT_EQ(cvgame::home::KeyLock(port.items[0]), 0u) << "an empty slot keeps its bytes";
}

TEST(HomeWiring, TheRefreshesPetsAndGmHintReachTheirPortOperations) {
  RecordingPort port;
  const cvgame::home::ClientHomeServices services = HomeServicesOver(port);
  EXPECT_EQ(services.petRecord(1), &port.pet);
  EXPECT_EQ(services.petRecord(2), nullptr);
  services.refreshInventoryCell(5);
  services.refreshHomeItemCell(89);
  // One service call makes two port calls: the manufacture recount without a slot, then the
  // disenchant recount with slot 6.
  services.refreshCraftingWindows(6);
  services.fetchHomePets();
  services.computePetValues(1);
  services.removePet(1);
  services.addPetToList(1);
  services.showPets();
  // The caller gives only the text; the wiring supplies the colour 4294967295 (all 32 bits set)
  // and the 60 seconds.
  services.gmHint("sold");
  EXPECT_EQ(port.calls,
            (std::vector<std::string>{"unlock 5", "home cell 89", "manufacture", "disenchant 6",
                                      "home pets", "values 1", "remove 1", "list 1", "show pets",
                                      "gm sold 4294967295 60"}));
}

}  // namespace
}  // namespace client::shell

// The pet table's messages and the pet requests on the wire: each at its
// least length, the list's records read while whole ones remain, and the
// offsets of the fields a handler reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/game/messages/pet_messages.h"
#include "least_length_check.h"

namespace cvgame::msg::test {
namespace {

// All eight bytes differ, so a half in the wrong order or a swapped byte changes what is read. The
// first byte on the wire is 04.
constexpr Mpid kPlayer{{0x01020304u, 0x05060708u}};

// The record starts zeroed because its raw bytes are put on the wire in the list test. Any bytes
// not set here would otherwise be undefined and could not be compared.
zephrin::PetData Pet(uint8_t index, int32_t mobId) {
  zephrin::PetData pet{};
  pet._cPos = index;
  pet._nMobID = mobId;
  std::strcpy(pet.name, "Cat");
  return pet;
}

TEST(PetTableMessagesTest, EachAtItsLeastLength) {
  PetList list;
  PetAdd add;
  add.pet = Pet(3, 1001);
  PetRenameRequest rename;
  rename.index = 4;
  std::strcpy(rename.name, "Sample Cat");
  PetAddPointRequest points;
  points.values[4] = 9;
  // The lengths follow from the parts: a pet record is 110 bytes, so the add message is 112 with
  // its id, and the domesticate message is 19 from 2 of id, 8 of player, 1 of index and four
  // 2-byte values.
  checkLeastLengths(
      {
          {"GMA2C_PET_LIST", encoded(list), 3, false, true},
          {"GMA2C_PET_ADD", encoded(add), 112, false, true},
          {"GMA2C_PET_FREE", encoded(PetFree{2}), 3, true},
          {"GMA2C_PET_JOINBATTLE", encoded(PetJoinBattle{4, 1}), 4, false},
          {"GMA2C_PET_LEARNSKILL", encoded(PetLearnSkill{1, 300, 2, 3}), 7, false},
          {"GMA2C_PET_UPDATE_PET_FAITH", encoded(PetUpdateFaith{1, 950}), 5, false},
          {"GMA2C_PET_EXTRACT", encoded(PetExtract{kPlayer, 12, 300, 2}), 14, false},
          {"GMA2C_PET_EXTRACT_FAILED", encoded(PetExtractFailed{kPlayer}), 10, false},
          {"GMA2C_PET_COMPOUND", encoded(PetCompound{kPlayer, 5}), 11, false},
          {"GMA2C_PET_COMPOUND_FAILED", encoded(PetCompoundFailed{kPlayer, 5, 6}), 12, false},
          {"GMA2C_PET_DOMESTICATE", encoded(PetDomesticate{kPlayer, 5, {1, 2, 3, 4}}), 19, false},
          {"GMA2C_PET_DOMESTICATE_FAILED", encoded(PetDomesticateFailed{kPlayer}), 10, false},
          {"GMA2C_PET_SKILLCARD", encoded(PetSkillCard{kPlayer, 5}), 11, false},
          {"GMA2C_PET_SKILLCARD_FAILED", encoded(PetSkillCardFailed{kPlayer}), 10, false},
          {"GMA2C_PET_SKILLMAXNUM", encoded(PetSkillMaxNum{kPlayer, 5, 4}), 12, false},
          {"GMA2C_PET_SKILLMAXMUM_FAILED", encoded(PetSkillMaxNumFailed{kPlayer}), 10, false},
          {"GMA2C_PET_SKILLFORGET", encoded(PetSkillForget{kPlayer, 5, 0}), 12, false},
          {"GMA2C_PET_SKILLFORGET_FAILED", encoded(PetSkillForgetFailed{kPlayer}), 10, false},
          {"GMA2C_HOME_UNLOCKPET", encoded(HomeUnlockPet{1}), 3, true},
          {"GMC2A_PET_FREE", encoded(PetFreeRequest{7}), 3, true},
          {"GMC2A_PET_JOINBATTLE", encoded(PetJoinBattleRequest{127, 0}), 4, true},
          {"GMC2A_PET_SHOW", encoded(PetShowRequest{21, 1}), 4, true},
          {"GMC2A_PET_NAMECHANGE", encoded(rename), 34, true},
          {"GMC2A_PET_ADDPOINT", encoded(points), 13, true},
          {"GMC2A_PET_SKILLFORGET_ITEM", encoded(PetForgetSkillByItemRequest{1, 2, 3}), 5, true},
      },
      reencodePet);
}

TEST(PetTableMessagesTest, TheListReadsWholeRecordsThenItsStream) {
  // The number of pets decoded is the smaller of the count and the whole records present, and all
  // bytes behind them become the stream. With a count of 1 and two records, the second record's
  // 110 bytes are stream. With a count of 2 and one record, the 109 bytes left are one short of a
  // record and are stream too.
  const struct {
    uint8_t count;
    size_t records;          // records present in the message
    size_t tail;             // stream bytes behind them
    size_t pets, extension;  // as decoded
  } cases[] = {
      {0, 0, 0, 0, 0},     {0, 0, 6, 0, 6},
      {2, 2, 8, 2, 8},     {3, 2, 8, 2, 8},  // the count claims more than are present
      {1, 2, 0, 1, 110},                     // a second record is the stream
      {2, 1, 109, 1, 109},
  };
  for (const auto& c : cases) {
    Bytes bytes{194, 0, c.count};
    for (size_t i = 0; i < c.records; ++i) {
      const zephrin::PetData pet = Pet(static_cast<uint8_t>(i), 1000 + static_cast<int32_t>(i));
      // The struct's memory is used as the wire record itself, so a change to its layout or
      // packing changes the message.
      const auto* raw = reinterpret_cast<const uint8_t*>(&pet);
      bytes.insert(bytes.end(), raw, raw + kPetRecordBytes);
    }
    for (size_t i = 0; i < c.tail; ++i) bytes.push_back(static_cast<uint8_t>(0xA0 + i));
    PetList list;
    // The whole message is consumed in every case, since whatever is not a record goes to the
    // stream.
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), list),
              static_cast<int>(bytes.size()));
    EXPECT_EQ(list.pets.size(), c.pets) << int{c.count} << " " << c.records;
    EXPECT_EQ(list.extension.size(), c.extension) << int{c.count} << " " << c.records;
    // The braces make a copy of the field. It lies at an odd offset in the record, and the test
    // macro takes its arguments by reference, which a packed field does not allow.
    if (!list.pets.empty()) EXPECT_EQ(int32_t{list.pets[0]._nMobID}, 1000);
    // The bytes come back equal even when the count was 3 and two records were present, so the
    // count must be kept as it was sent and not worked out again from the list's size.
    EXPECT_EQ(encoded(list), bytes);
  }
}

TEST(PetTableMessagesTest, FieldsStandAtTheirOffsets) {
  PetAdd add;
  add.pet = Pet(6, 0x11223344);
  add.extension = {9, 8};
  const Bytes bytes = encoded(add);
  // This is 2 bytes of id, the 110-byte record and the 2 stream bytes, which puts the stream at
  // 112.
  ASSERT_EQ(bytes.size(), 114u);
  EXPECT_EQ(bytes[6], 6) << "_cPos at 6";
  EXPECT_EQ(bytes[7], 0x44) << "_nMobID at 7";
  EXPECT_EQ(bytes[112], 9) << "the stream at 112";
  // The player's 8 bytes start at 2, the index follows at 10 and the four values at 11. The last
  // value is at 11 + 3 * 2 = 17, where its low byte 0B comes first.
  const Bytes domesticate = encoded(PetDomesticate{kPlayer, 5, {0x0102, 2, 3, 0x0A0B}});
  EXPECT_EQ(domesticate[2], 0x04);
  EXPECT_EQ(domesticate[10], 5);
  EXPECT_EQ(domesticate[11], 0x02);
  EXPECT_EQ(domesticate[17], 0x0B);
  const Bytes learn = encoded(PetLearnSkill{1, 0x0203, 4, 5});
  EXPECT_EQ(learn, (Bytes{216, 0, 1, 3, 2, 4, 5}));
  PetRenameRequest rename;
  rename.index = 2;
  // The field is filled to its last byte with no closing zero. `nameText` therefore has to stop at
  // the field's size of 31, since searching for a zero would run past it.
  std::memset(rename.name, 'n', sizeof rename.name);
  PetRenameRequest again;
  const Bytes renamed = encoded(rename);
  ASSERT_EQ(decode(renamed.data(), static_cast<uint32_t>(renamed.size()), again), 34);
  EXPECT_EQ(again.nameText(), std::string(31, 'n')) << "read to the field's end";
}

}  // namespace
}  // namespace cvgame::msg::test

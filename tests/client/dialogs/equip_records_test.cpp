// The equipment's records and option flags: lookups answering 255 for
// none, the option word with requests 593 and 592, the three unlock bits,
// the equipment list (303), the string properties (381), the integer
// properties (380), the push after login and the reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "equip_fixture.h"

namespace client::dialogs::test {
namespace {

// Builds the expected request 593: the id 0x0251 with its low byte first, the eight flag bytes and
// the argument, 11 bytes in all.
Bytes Bytes593(uint64_t flags, uint8_t argument) {
  Bytes request = {0x51, 0x02};
  // The shifts fix the low byte first whatever the machine's own order: 0x8877665544332211 goes
  // out as 0x11, 0x22 and so on up to 0x88.
  for (int i = 0; i < 8; ++i) request.push_back(static_cast<uint8_t>(flags >> (8 * i)));
  request.push_back(argument);
  return request;
}

// The item id of a record, read by value (the records are packed).
uint32_t IdAt(CDlgEquip& equip, uint32_t index) {
  // The pointer is used unchecked, so the index must be below 28, where getEquipItem still gives a
  // record. The cast would also turn 256 into 0.
  return equip.getEquipItem(static_cast<uint8_t>(index))->nID;
}

uint8_t* RecordBytes(CDlgEquip& equip) {
  // A raw view of the player record, so that the tests can pin byte offsets that the client's code
  // and the stored layout must agree on.
  return reinterpret_cast<uint8_t*>(equip.getUserProperty());
}

TEST_F(EquipTest, LookupsFindTheRecordsAndAnswer255ForNone) {
  CDlgEquip& dialog = equip();
  dialog.getEquipItem(3)->nID = 500;
  dialog.getEquipItem(3)->nUID = 77;
  dialog.getEquipItem(17)->nID = 600;  // set 1, position 3
  dialog.getEquipItem(17)->nUID = 88;
  // Id 500 now stands at 3 and at 20 (set 1, position 6), so the lookups below must show which of
  // the two wins.
  dialog.getEquipItem(20)->nID = 500;

  struct Case {
    uint32_t value;
    uint32_t byId;
    uint32_t byUid;
  };
  // Ids and uids are looked up separately: 500 is found by id at 3, the lower of its two records,
  // and by uid nowhere, while 77 is the reverse.
  for (const Case& c :
       {Case{500, 3, kNoEquipIndex}, Case{600, 17, kNoEquipIndex}, Case{77, kNoEquipIndex, 3},
        Case{88, kNoEquipIndex, 17}, Case{999, kNoEquipIndex, kNoEquipIndex}}) {
    EXPECT_EQ(dialog.getEquipIndexById(c.value), c.byId) << c.value;
    EXPECT_EQ(dialog.getEquipIndexByUid(c.value), c.byUid) << c.value;
  }
  // 27 is the last of the 28 records (two sets of 14). From 28 on the answer is null, and 255, the
  // answer for none, can therefore be passed on without reaching a record.
  EXPECT_EQ(dialog.getEquipItem(27), dialog.getEquipArray() + 27);
  EXPECT_EQ(dialog.getEquipItem(28), nullptr);
  EXPECT_EQ(dialog.getEquipItem(255), nullptr);

  // Set 0 is searched unless the shown set is asked for.
  EXPECT_EQ(dialog.findEquipById(600, false), nullptr);
  EXPECT_EQ(dialog.findEquipById(500, false), dialog.getEquipItem(3));
  // Set 0 is still the shown one, and 600 is worn in set 1, so asking for the shown set finds
  // nothing either.
  EXPECT_EQ(dialog.findEquipById(600, true), nullptr);
  // Showing set 1 moves the search to records 14 to 27: 600 is now found at 17, and 500 at 20
  // instead of 3.
  dialog.getUserProperty()->cEqp = 1;
  EXPECT_EQ(dialog.findEquipById(600, true), dialog.getEquipItem(17));
  EXPECT_EQ(dialog.findEquipById(500, true), dialog.getEquipItem(20));
}

TEST_F(EquipTest, SetEquipTimeUnfreezesAndMarksTheTooltip) {
  CDlgEquip& dialog = equip();
  dialog.getEquipItem(5)->bFreeze = true;
  dialog.setEquipTime(5, 1234);
  // Copied into a local first, because the EXPECT macros bind references and a packed field cannot
  // be bound to one.
  const int32_t time = dialog.getEquipItem(5)->nTime;
  EXPECT_EQ(time, 1234);
  EXPECT_FALSE(dialog.getEquipItem(5)->bFreeze);
  EXPECT_TRUE(dialog.isPromptDirty());
  dialog.setEquipTime(28, 1);  // no record: nothing
}

TEST_F(EquipTest, TheOptionWordLivesInTheRecordAndTravelsIn593) {
  CDlgEquip& dialog = equip();
  // Eight different bytes, so that a swapped order or a shifted offset shows up in the checks
  // below.
  const uint64_t flags = 0x8877665544332211ull;
  dialog.setOptionFlags(flags);
  EXPECT_EQ(dialog.optionFlags(), flags);
  const uint8_t* bytes = RecordBytes(dialog);
  // The word fills bytes 267 to 274, low byte first. Both ends and the two middle bytes are
  // checked, which also catches a word stored as two halves in the wrong order.
  EXPECT_EQ(bytes[267], 0x11);
  EXPECT_EQ(bytes[270], 0x44);
  EXPECT_EQ(bytes[271], 0x55);
  EXPECT_EQ(bytes[274], 0x88);
  EXPECT_TRUE(requests.empty()) << "replacing the word sends nothing";
  dialog.sendPlayerFlags(1);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 11u);
  EXPECT_EQ(requests[0], Bytes593(flags, 1));
}

TEST_F(EquipTest, EachUnlockSetsItsBitSends593OnceAndHintsOnce) {
  struct Case {
    uint32_t bit;
    bool (CDlgEquip::*unlock)();
    bool (CDlgEquip::*check)() const;
    const char* hint;
  };
  for (const Case& c :
       {Case{48, &CDlgEquip::unlockPetDlg, &CDlgEquip::isPetDlgUnlocked, "STRING_PET_DLG_UNLOCK"},
        Case{49, &CDlgEquip::setTitleMaskSwitchUnlock, &CDlgEquip::checkTitleMaskSwitchUnlock,
             "STRING_TITLE_DLG_UNLOCK"},
        Case{50, &CDlgEquip::setPrayMaskSwitchUnlock, &CDlgEquip::checkPrayMaskSwitchUnlock,
             "STRING_BELIEVER_UNLOCK"}}) {
    SCOPED_TRACE(c.hint);
    requests.clear();
    hints.clear();
    CDlgEquip& dialog = equip();
    // Bits 0 and 2 are set beforehand and must survive the unlock. Replacing the whole word also
    // removes the bit that the previous case set in the same dialog.
    dialog.setOptionFlags(0x5);
    EXPECT_FALSE((dialog.*c.check)());
    EXPECT_TRUE((dialog.*c.unlock)());
    // The second call answers false and must have no effect: the single request and the single
    // hint checked below are counted after both calls.
    EXPECT_FALSE((dialog.*c.unlock)()) << "a second unlock";
    EXPECT_TRUE((dialog.*c.check)());
    // The shift binds before the or, so bit 48 gives 0x0001000000000005. The one must be 64 bits
    // wide, as these bits lie beyond a 32-bit int.
    EXPECT_EQ(dialog.optionFlags(), 0x5 | uint64_t{1} << c.bit);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], Bytes593(0x5 | uint64_t{1} << c.bit, 0));
    EXPECT_EQ(hints, (std::vector<std::string>{c.hint}));
  }
}

TEST_F(EquipTest, TheCameraChoiceSends592OnlyOnChange) {
  CDlgEquip& dialog = equip();
  // A fresh record already holds choice 0, so this is no change and sends nothing.
  dialog.setSettingChoice(0);
  EXPECT_TRUE(requests.empty());
  dialog.setSettingChoice(2);
  dialog.setSettingChoice(2);
  dialog.setSettingChoice(3);
  // Three calls follow the first one, but the repeated 2 is dropped, which leaves one request for
  // 2 and one for 3.
  ASSERT_EQ(requests.size(), 2u);
  // 0x50, 0x02 is 592 with its low byte first, followed by the choice in one byte.
  EXPECT_EQ(requests[0], (Bytes{0x50, 0x02, 2}));
  EXPECT_EQ(requests[1], (Bytes{0x50, 0x02, 3}));
  EXPECT_EQ(RecordBytes(dialog)[323], 3);
  EXPECT_EQ(cameraChoices, (std::vector<uint8_t>{2, 3}));
}

TEST_F(EquipTest, TheEquipmentListStoresRecordsBelow28AndSkipsOthers) {
  CDlgEquip& dialog = equip();
  dialog.getEquipItem(4)->nID = 1;  // replaced: the list clears every record
  // The entries give id, record index and, for the first, the uid. 28 is the first index refused
  // and 27 the last one stored; 704 comes after the two refused entries, so skipping must not end
  // the reading.
  const Bytes message = EquipList(
      {Compact(700, 7, 9), Compact(701, 0), Compact(702, 28), Compact(703, 200), Compact(704, 27)});
  EXPECT_EQ(dialog.onA2CEquipList(message.data(), static_cast<uint32_t>(message.size())), 0);
  for (uint32_t index = 0; index < kEquipRecords; ++index) {
    // Index 4 falls under the final 0, which proves that the id 1 put there beforehand is gone.
    const uint32_t expected = index == 7 ? 700 : index == 0 ? 701 : index == 27 ? 704 : 0;
    EXPECT_EQ(IdAt(dialog, index), expected) << index;
  }
  EXPECT_EQ(uint32_t{dialog.getEquipItem(7)->nUID}, 9u);
  EXPECT_EQ(uint8_t{dialog.getEquipItem(7)->cSlot}, 7);
  EXPECT_EQ(dialog.getEquipIndexById(702), kNoEquipIndex);
  EXPECT_EQ(dialog.getEquipIndexById(703), kNoEquipIndex);
  // The refreshes run once for the whole list, not once for each of the three stored records.
  EXPECT_EQ(enduranceRefreshes, 1);
  EXPECT_EQ(actionBarRefreshes, 1);
  EXPECT_EQ(lookRefreshes, 1);
}

TEST_F(EquipTest, TheEquipmentListStopsAtItsLengthAndAtAShortRecord) {
  CDlgEquip& dialog = equip();
  Bytes message = EquipList({Compact(700, 1), Compact(701, 2)});
  // The length field counts only the first record.
  const uint16_t first = static_cast<uint16_t>(Compact(700, 1).size());
  // Bytes 2 and 3, right after the message id, hold the length of the records, low byte first. The
  // second record is still in the buffer but lies outside that length.
  message[2] = static_cast<uint8_t>(first);
  message[3] = static_cast<uint8_t>(first >> 8);
  EXPECT_EQ(dialog.onA2CEquipList(message.data(), static_cast<uint32_t>(message.size())), 0);
  EXPECT_EQ(IdAt(dialog, 1), 700u);
  EXPECT_EQ(IdAt(dialog, 2), 0u);

  // A field beyond the message: the records present, the cut one dropped.
  Bytes cut = EquipList({Compact(710, 3), Compact(711, 4)});
  // The field now claims 65535 bytes, so the reading has to be bounded by the real message size.
  // Two bytes are also cut off the end, which leaves record 711 incomplete.
  cut[2] = 0xff;
  cut[3] = 0xff;
  cut.resize(cut.size() - 2);
  EXPECT_EQ(dialog.onA2CEquipList(cut.data(), static_cast<uint32_t>(cut.size())), 0);
  // The 700 from the first message is gone, since the second list cleared the records before
  // filling them.
  EXPECT_EQ(IdAt(dialog, 1), 0u);
  EXPECT_EQ(IdAt(dialog, 3), 710u);
  EXPECT_EQ(IdAt(dialog, 4), 0u);

  // The id 303 and one more byte, too few for the two-byte length field. The refusal must come
  // before the clearing, or record 3 would be lost.
  const uint8_t head[3] = {0x2f, 0x01, 0};
  EXPECT_EQ(dialog.onA2CEquipList(head, sizeof head), -1);
  EXPECT_EQ(IdAt(dialog, 3), 710u) << "a short message changes nothing";
}

// Message 381 for the local player with the entries (type, length, text).
Bytes StringProperties(const std::vector<std::pair<uint8_t, std::string>>& entries) {
  // The id 381, the player as two 32-bit numbers (7 and 1), then the number of entries in byte 10.
  // The first entry has its type in byte 11 and its length in byte 12.
  Bytes message = {0x7d, 0x01, 7, 0, 0, 0, 1, 0, 0, 0, static_cast<uint8_t>(entries.size())};
  for (const auto& [type, text] : entries) {
    message.push_back(type);
    // The length has one byte, so a text given here must stay below 256 characters.
    message.push_back(static_cast<uint8_t>(text.size()));
    message.insert(message.end(), text.begin(), text.end());
  }
  return message;
}

TEST_F(EquipTest, StringPropertiesUpTo30CharactersAreStoredInRecordAndPlayer) {
  CDlgEquip& dialog = equip();
  const std::string thirty(30, 'a');
  const std::string thirtyOne(31, 'b');
  const Bytes message = StringProperties(
      {{55, thirty}, {56, thirtyOne}, {0x80 | 55, "skipped"}, {12, "x"}, {56, "ok"}});
  // Refused entries do not fail the message: it still answers 0, and the second entry of type 56
  // is stored although the first was too long.
  EXPECT_EQ(dialog.setProperty(message.data(), static_cast<uint32_t>(message.size())), 0);
  const char* record = reinterpret_cast<const char*>(RecordBytes(dialog));
  // Thirty characters and their terminator fill bytes 62 to 92, and the next text starts at 93. A
  // 31st character would push the terminator into that next field.
  EXPECT_EQ(std::string(record + 62), thirty);
  EXPECT_EQ(std::string(record + 93), "ok");
  EXPECT_EQ(strings, (std::vector<std::pair<int8_t, std::string>>{{55, thirty}, {56, "ok"}}));
  EXPECT_EQ(logLines("[CDlgEquip::setProperty] 字符串长度错误！"), 1);
  // Types 183 (0x80 | 55) and 12 both store nothing, yet only one line about a wrong type is
  // expected for the two.
  EXPECT_EQ(logLines("[CDlgEquip::setProperty] 错误的属性类型"), 1);
}

TEST_F(EquipTest, AStringEntryIsReadOnlyInsideTheMessage) {
  CDlgEquip& dialog = equip();
  // The length byte claims 200 bytes; the message ends after 3.
  Bytes message = StringProperties({{55, "abc"}});
  // Byte 12 is the length byte of the first entry.
  message[12] = 200;
  EXPECT_EQ(dialog.setProperty(message.data(), static_cast<uint32_t>(message.size())), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(RecordBytes(dialog)) + 62), "abc");
  // A long text bounded to the buffer is still refused, and the next entry
  // follows its length byte.
  const Bytes longer = StringProperties({{55, std::string(200, 'z')}, {56, "next"}});
  EXPECT_EQ(dialog.setProperty(longer.data(), static_cast<uint32_t>(longer.size())), 0);
  // The refused text must still be stepped over by its full 200 bytes, otherwise the entry after
  // it would be read from the middle of the z's.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(RecordBytes(dialog)) + 93), "next");
  // Ten bytes end just before the count in byte 10, so the message is refused with -1.
  const uint8_t shortMessage[10] = {0x7d, 0x01};
  EXPECT_EQ(dialog.setProperty(shortMessage, sizeof shortMessage), -1);
}

TEST_F(EquipTest, AStringPropertyOfAnotherPlayerGoesToThatPlayerOnly) {
  CDlgEquip& dialog = equip();
  // {7, 1} is the local player, the same pair that StringProperties writes into its header; {8, 1}
  // is somebody else.
  dialog.setStringProperty(55, "mine", orvix::kernel::bxMPID{7, 1});
  dialog.setStringProperty(56, "theirs", orvix::kernel::bxMPID{8, 1});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(RecordBytes(dialog)) + 62), "mine");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(RecordBytes(dialog)) + 93), "");
  EXPECT_EQ(strings, (std::vector<std::pair<int8_t, std::string>>{{55, "mine"}}));
  EXPECT_EQ(others, (std::vector<std::pair<int8_t, std::string>>{{56, "theirs"}}));
}

TEST_F(EquipTest, IntegerPropertiesGoToTheLocalPlayerInOrder) {
  CDlgEquip& dialog = equip();
  // The id 380, the local player and a count of 3. Each entry takes five bytes: the property id
  // and a 32-bit value, low byte first.
  Bytes message = {0x7c, 0x01, 7, 0, 0, 0, 1, 0, 0, 0, 3};
  for (const auto& [id, value] :
       {std::pair<uint8_t, uint32_t>{21, 40}, {22, 0x01020304}, {70, 0xffffffff}}) {
    message.push_back(id);
    for (int i = 0; i < 4; ++i) message.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  message.resize(message.size() - 1);  // the last entry is cut
  EXPECT_EQ(dialog.onA2CPropertyInteger(message.data(), static_cast<uint32_t>(message.size())), 0);
  // The count still says 3, but the last entry has four of its five bytes. It is dropped whole,
  // not passed on with a partial value.
  EXPECT_EQ(properties, (std::vector<std::pair<int32_t, int32_t>>{{21, 40}, {22, 0x01020304}}));
}

TEST_F(EquipTest, ThePushHandsTheRecordToTheLocalPlayer) {
  CDlgEquip& dialog = equip();
  zephrin::PlayerData& record = *dialog.getUserProperty();
  record.wAddPoint = 5;
  record.Level = 12;
  record.dwExp = 3456;
  record.cJob = 4;
  uint8_t* bytes = RecordBytes(dialog);
  bytes[57] = 9;
  // Six bytes are the five letters and the terminator; the texts are read back as terminated
  // strings.
  std::memcpy(bytes + 62, "first", 6);
  std::memcpy(bytes + 93, "second", 7);
  const uint32_t value57 = 0x00abcdef;
  std::memcpy(bytes + 124, &value57, 4);
  dialog.pushUserProperties();
  // The vector compares order as well as content. Property ids are not offsets: byte 57 of the
  // record travels as property 53, while property 57 is the word at offset 124, right after the 31
  // bytes of the second text.
  EXPECT_EQ(properties, (std::vector<std::pair<int32_t, int32_t>>{
                            {15, 5}, {21, 12}, {22, 3456}, {42, 4}, {53, 9}, {57, 0x00abcdef}}));
  EXPECT_EQ(strings, (std::vector<std::pair<int8_t, std::string>>{{55, "first"}, {56, "second"}}));
}

TEST_F(EquipTest, ResetZeroesTheRecordsButKeepsThemReachable) {
  CDlgEquip& dialog = equip();
  const Bytes message = EquipList({Compact(700, 7)});
  dialog.onA2CEquipList(message.data(), static_cast<uint32_t>(message.size()));
  dialog.getUserProperty()->dwGold = 100;
  // A selected cell and a disabled dialog give the reset something to undo beyond the records.
  dialog.selectEquipCell(3, true);
  dialog.disableEquip();
  dialog.reset();
  for (uint8_t index = 0; index < kEquipRecords; ++index) {
    // Fatal on purpose, because IdAt on the next line would follow a null pointer.
    ASSERT_NE(dialog.getEquipItem(index), nullptr);
    EXPECT_EQ(IdAt(dialog, index), 0u);
  }
  EXPECT_EQ(int{dialog.getUserProperty()->dwGold}, 0);
  EXPECT_EQ(dialog.selectedCell(), -1);
  EXPECT_EQ(dialog.levelUpCount(), 0);
  EXPECT_TRUE(dialog.isEquipEnabled());
}

}  // namespace
}  // namespace client::dialogs::test

/*
 * Builds the bytes of the item and recipe tables for tests from plain structs whose members
 * default to zero. A test sets the members it needs, a record function places them at fixed
 * offsets in a zeroed buffer through one little-endian helper, and the variable-length texts
 * follow with their lengths. Items can then be joined into a whole file. Because the offsets are
 * written out independently of the client's code, a mistake there is not repeated here.
 */
#pragma once
// Writes item.bin records and item.xml elements from the item table's
// layout: every field at the byte offset and width the table gives it.
// The client's decoder and encoder are not used here.
#include <cstdint>
#include <string>
#include <vector>

#include "data_writer.h"

namespace cvdata::test {

// The members' types have the widths used in the record, except for the texts and the padding a
// compiler may insert, so the struct must not be copied as raw bytes.
struct TestItem {
  uint32_t id = 0, nextLevel = 0, nextQuality = 0;
  uint16_t setId = 0;
  uint8_t level = 0;
  uint32_t type = 0;
  uint8_t rare = 0, reserved20 = 0;
  uint32_t price = 0, npcPrice = 0;
  uint16_t count = 0;
  uint8_t occasion = 0;
  uint32_t targetSort = 0, needTarget = 0;
  uint8_t condition[3] = {};
  uint32_t conditionValue[3] = {};
  uint16_t func[8] = {};
  uint32_t x[8] = {}, y[8] = {};
  uint8_t reserved135[8] = {};
  uint32_t flags = 0;
  uint8_t race = 0;
  uint32_t cdid = 0;
  uint16_t timeSlice = 0;
  std::string name, desc;
  uint16_t icon = 0;
  int16_t sound = 0;
  uint16_t show = 0;
};

// A type of the id with its type word and its stack or endurance maximum,
// named "item<id>".
inline TestItem ItemOfKind(uint32_t id, uint32_t type, uint16_t count) {
  TestItem item;
  item.id = id;
  item.type = type;
  item.count = count;
  item.name = "item" + std::to_string(id);
  return item;
}

// Overwrites bytes that must already exist: the string is not grown, so offset + width has to lie
// within it, and width may be at most 8. Higher bytes of the value are cut off. For example,
// 0x1234 with width 2 is stored as 34 12.
inline void putLittle(std::string& bytes, size_t offset, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i)
    bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One item.bin record.
inline std::string itemBinRecord(const TestItem& item) {
  // The fixed part ends with timeSlice at 152, two bytes wide, hence 154.
  std::string base(154, '\0');
  // clang-format off
  const struct { size_t offset; uint64_t value; size_t width; } fields[] = {
      {0, item.id, 4}, {4, item.nextLevel, 4}, {8, item.nextQuality, 4}, {12, item.setId, 2},
      {14, item.level, 1}, {15, item.type, 4}, {19, item.rare, 1}, {20, item.reserved20, 1},
      {21, item.price, 4}, {25, item.npcPrice, 4}, {29, item.count, 2}, {31, item.occasion, 1},
      {32, item.targetSort, 4}, {36, item.needTarget, 4}, {143, item.flags, 4},
      {147, item.race, 1}, {148, item.cdid, 4}, {152, item.timeSlice, 2}};
  // clang-format on
  for (const auto& field : fields) putLittle(base, field.offset, field.value, field.width);
  // The three condition bytes come first, at 40 to 42, then their values at 43 to 54; they are not
  // interleaved.
  for (size_t i = 0; i < 3; ++i) {
    putLittle(base, 40 + i, item.condition[i], 1);
    putLittle(base, 43 + 4 * i, item.conditionValue[i], 4);
  }
  // Four separate arrays follow one another: func from 55, x from 71, y from 103 and the reserved
  // bytes from 135, ending at 142 just before the flags.
  for (size_t i = 0; i < 8; ++i) {
    putLittle(base, 55 + 2 * i, item.func[i], 2);
    putLittle(base, 71 + 4 * i, item.x[i], 4);
    putLittle(base, 103 + 4 * i, item.y[i], 4);
    putLittle(base, 135 + i, item.reserved135[i], 1);
  }
  std::string record = base;
  // Each text is a two-byte length and then its bytes, without a terminator. The length counts
  // bytes, so a text may have at most 65535 of them.
  for (const std::string* text : {&item.name, &item.desc}) {
    std::string length(2, '\0');
    putLittle(length, 0, text->size(), 2);
    record += length + *text;
  }
  // These fields come after the texts, so their place in the record varies and they need a buffer
  // of their own. With empty texts the record is 154 + 2 + 2 + 6 = 164 bytes long.
  std::string tail(6, '\0');
  putLittle(tail, 0, item.icon, 2);
  putLittle(tail, 2, static_cast<uint16_t>(item.sound), 2);
  putLittle(tail, 4, item.show, 2);
  return record + tail;
}

// Records follow each other without a header, count or separator; an empty list gives an empty
// file.
inline std::string itemBin(const std::vector<TestItem>& items) {
  std::string bytes;
  for (const TestItem& item : items) bytes += itemBinRecord(item);
  return bytes;
}

}  // namespace cvdata::test

namespace cvdata::test {

struct TestRecipe {
  uint16_t id = 0, professionType = 0;
  uint32_t professionSub = 0, exp = 0;
  uint32_t materials[6] = {};
  uint8_t counts[6] = {};
  uint32_t products[3] = {};
  uint8_t ratios[3] = {};
  uint8_t time = 0;
  uint32_t rare = 0, icon1 = 0, icon2 = 0;
  std::string name, desc;
};

// One ManufactureRecipe.bin record from the recipe table's offsets.
inline std::string recipeBinRecord(const TestRecipe& recipe) {
  // The last fixed field, icon2, starts at 66 and takes four bytes, hence 70.
  std::string fixed(70, '\0');
  putLittle(fixed, 0, recipe.id, 2);
  putLittle(fixed, 2, recipe.professionType, 2);
  putLittle(fixed, 4, recipe.professionSub, 4);
  putLittle(fixed, 8, recipe.exp, 4);
  // Materials fill 12 to 35 and their counts 36 to 41; an unused slot stays as zeros, so the
  // offsets after it do not shift.
  for (size_t i = 0; i < 6; ++i) {
    putLittle(fixed, 12 + 4 * i, recipe.materials[i], 4);
    putLittle(fixed, 36 + i, recipe.counts[i], 1);
  }
  for (size_t i = 0; i < 3; ++i) {
    putLittle(fixed, 42 + 4 * i, recipe.products[i], 4);
    putLittle(fixed, 54 + i, recipe.ratios[i], 1);
  }
  putLittle(fixed, 57, recipe.time, 1);
  putLittle(fixed, 58, recipe.rare, 4);
  putLittle(fixed, 62, recipe.icon1, 4);
  putLittle(fixed, 66, recipe.icon2, 4);
  // Appending starts only after all fixed fields are set. Unlike an item, a recipe ends with its
  // description.
  for (const std::string* text : {&recipe.name, &recipe.desc}) {
    std::string length(2, '\0');
    putLittle(length, 0, text->size(), 2);
    fixed += length + *text;
  }
  return fixed;
}

}  // namespace cvdata::test

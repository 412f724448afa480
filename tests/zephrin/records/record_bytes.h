// Record blobs written from the records' offset tables, one field at a
// time, little-endian, the way the server and the data tables lay them out.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zephrin::test {

// Builds raw record images for tests: a byte vector of fixed size into which fields are written
// little-endian at given offsets. One table row carries the offset, width, script name and value
// of a field, so a list of rows can fill an image and also say what a script should read from it.
// Writes return the object so that they chain, and the finished image is taken as a struct copy or
// as the raw bytes. The tables leave gaps, and bytes no row covers keep the fill value.
struct FieldAt {
  size_t offset;
  int width;  // bytes: 1, 2 or 4
  const char* script;
  // Wider than any field, so that -70000 and the unsigned 4000000000 fit in the same column.
  int64_t value;
};

class RecordBytes {
 public:
  explicit RecordBytes(size_t size, uint8_t fill = 0) : bytes_(size, fill) {}
  RecordBytes& put(size_t offset, int width, int64_t value) {
    // The low byte goes first: 0xBEEF at offset 1 stores EF at 1 and BE at 2. Only the low width
    // bytes are kept, so -3 in two bytes becomes FD FF. at() throws std::out_of_range when a byte
    // falls past the end.
    for (int i = 0; i < width; ++i) bytes_.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
    return *this;
  }
  RecordBytes& put(const FieldAt& field) { return put(field.offset, field.width, field.value); }
  // Text bytes without a terminator of their own.
  RecordBytes& text(size_t offset, const std::string& text) {
    // The length comes from the string, so a zero inside it is copied too, and the bytes after the
    // text keep what they held.
    std::memcpy(&bytes_.at(offset), text.data(), text.size());
    return *this;
  }
  template <class Record>
  Record as() const {
    static_assert(sizeof(Record) > 0);
    Record record;
    // Copies sizeof(Record) bytes from the start, so the image must be at least that long and
    // Record must be trivially copyable, with its members at the wire offsets.
    std::memcpy(&record, bytes_.data(), sizeof record);
    return record;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Shown fields of the character record with values that tell width and
// sign apart.
inline const std::vector<FieldAt> kPlayerFields = {
    {0, 4, "nDBID", 7},
    {37, 1, "cSex", 'M'},
    {38, 2, "cJob", 40000},
    {40, 2, "Level", -3},
    {42, 2, "wAddPoint", 12},
    {44, 4, "dwExp", 123456},
    {48, 4, "dwGold", -5},
    {52, 4, "dwDeposit", 99},
    {132, 4, "nGuildDBID", 31},
    {169, 4, "nReputation", -70000},
    {177, 2, "wStr", 11},
    {179, 2, "wVit", 12},
    {181, 2, "wAgi", 13},
    {183, 2, "wInt", -14},
    {185, 4, "nHP", 500},
    {189, 4, "nMP", 600},
    {195, 2, "wSta", 15},
    {207, 1, "cEqp", 200},
    {209, 2, "MapID", -2},
    {295, 4, "nAccountLV", 3000000000},
    {328, 1, "cTitle", 9},
    {362, 4, "nTheme_ID", 77},
    {366, 1, "nTheme_Hard", 3},
    {367, 1, "bFatigue", 1},
    {370, 1, "nRebirthTime", 2},
    {383, 4, "nMapImplID", 4242},
    {711, 4, "_nUpperLimitHonor", 8},
};

// 65000 in two bytes and 255 in one byte have the top bit set: read as signed they would come out
// as -536 and -1.
inline const std::vector<FieldAt> kMobBaseFields = {
    {0, 2, "ID", 501},
    {37, 1, "Type", 4},
    {39, 2, "Race", 64},
    {41, 4, "Job", 2},
    {45, 1, "AtkType", 1},
    {46, 1, "DefType", 2},
    {47, 2, "StrBase", 10},
    {49, 2, "VitBase", 11},
    {51, 2, "AgiBase", 12},
    {53, 2, "StaBase", 13},
    {55, 2, "IntBase", 14},
    {57, 2, "StrRateMob", 20},
    {59, 2, "VitRateMob", 21},
    {61, 2, "AgiRateMob", 22},
    {63, 2, "StaRateMob", 23},
    {65, 2, "IntRateMob", 24},
    {67, 2, "_wStrRatePetMin", 30},
    {69, 2, "_wVitRatePetMin", 31},
    {71, 2, "_wAgiRatePetMin", 32},
    {73, 2, "_wStaRatePetMin", 33},
    {75, 2, "_wIntRatePetMin", 34},
    {77, 2, "_wStrRatePetMax", 40},
    {79, 2, "_wVitRatePetMax", 41},
    {81, 2, "_wAgiRatePetMax", 42},
    {83, 2, "_wStaRatePetMax", 43},
    {85, 2, "_wIntRatePetMax", 44},
    {88, 2, "Rare", 65000},
    {90, 2, "_wBookID", 7},
    {94, 1, "_cTitle", 255},
};

// The values from _wStr to _wAddPoint run from 1 to 11 in offset order, so two neighbours read in
// each other's place show.
inline const std::vector<FieldAt> kPetFields = {
    {0, 4, "_nUID", 4000000000}, {4, 1, "_cPos", 3},       {5, 4, "_nMobID", -9},
    {40, 1, "_cLevel", 60},      {41, 4, "_nExp", 1234},   {45, 2, "_wFaith", 1000},
    {47, 4, "_nHP", 800},        {51, 4, "_nMP", 900},     {55, 2, "_wStr", 1},
    {57, 2, "_wVit", 2},         {59, 2, "_wAgi", 3},      {61, 2, "_wInt", 4},
    {63, 2, "_wSta", 5},         {65, 2, "_wStrRate", 6},  {67, 2, "_wVitRate", 7},
    {69, 2, "_wAgiRate", 8},     {71, 2, "_wIntRate", 9},  {73, 2, "_wStaRate", 10},
    {75, 2, "_wAddPoint", 11},   {108, 1, "_nRebirth", 2}, {109, 1, "_bFromLv1", 1},
};

}  // namespace zephrin::test

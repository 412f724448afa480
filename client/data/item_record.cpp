// The item record's byte form, one field list for both directions.
#include "client/data/item_record.h"

#include <cstring>
#include <type_traits>

namespace cvdata {
namespace {

template <class T>
T loadLittle(const uint8_t* bytes) {
  std::make_unsigned_t<T> value = 0;
  for (size_t i = 0; i < sizeof(T); ++i)
    value |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(bytes[i])
                                                  << (8 * i));
  return static_cast<T>(value);
}

template <class T>
void storeLittle(uint8_t* bytes, T field) {
  const auto value = static_cast<std::make_unsigned_t<T>>(field);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

struct Decoder {
  const uint8_t* bytes;
  template <class T>
  void operator()(size_t offset, T& field) const {
    field = loadLittle<T>(bytes + offset);
  }
};

struct Encoder {
  uint8_t* bytes;
  template <class T>
  void operator()(size_t offset, const T& field) const {
    storeLittle<T>(bytes + offset, field);
  }
};

// Every field with its offset in the 154 bytes.
template <class Io, class Info>
void visitItemBase(const Io& io, Info& info) {
  io(0, info.nID);
  io(4, info._nNextLvlID);
  io(8, info._nNextQualityID);
  io(12, info._wSetID);
  io(14, info._cLvl);
  io(15, info.nType);
  io(19, info._cRare);
  io(20, info.reserved20);
  io(21, info.price);
  io(25, info.priceSoldToNpc);
  io(29, info.wCountOrEndureMax);
  io(31, info.needOccasion);
  io(32, info._nTargetSort);
  io(36, info._wNeedTarget);
  for (size_t i = 0; i < 3; ++i) {
    io(40 + i, info.useCondition[i]);
    io(43 + 4 * i, info.useConditionValue[i]);
  }
  for (size_t i = 0; i < 8; ++i) {
    io(55 + 2 * i, info.functionId[i]);
    io(71 + 4 * i, info.valueX[i]);
    io(103 + 4 * i, info.valueY[i]);
    io(135 + i, info.reserved135[i]);
  }
  io(143, info.flags);
  io(147, info.needRace);
  io(148, info.cooldownId);
  io(152, info.timeSlice);
}

constexpr size_t kBase = zephrin::ItemInfoBase::kTableBytes;

}  // namespace

void DecodeItemBase(const uint8_t* bytes, zephrin::ItemInfoBase& info) {
  visitItemBase(Decoder{bytes}, info);
}

void EncodeItemBase(const zephrin::ItemInfoBase& info, uint8_t* bytes) {
  visitItemBase(Encoder{bytes}, info);
}

ItemRecordRead DecodeItemRecord(const uint8_t* data, size_t size, zephrin::ItemInfoClient& info,
                                size_t& used) {
  used = 0;
  if (size < kBase) return ItemRecordRead::NoBase;
  DecodeItemBase(data, info);
  size_t at = kBase;
  for (std::string* text : {&info.sName, &info.sDesc}) {
    if (size - at < 2) return ItemRecordRead::CutTexts;
    const uint16_t length = loadLittle<uint16_t>(data + at);
    at += 2;
    if (size - at < length) return ItemRecordRead::CutTexts;
    text->assign(reinterpret_cast<const char*>(data + at), length);
    at += length;
  }
  if (size - at < 6) return ItemRecordRead::CutTexts;
  info.wIcon = loadLittle<uint16_t>(data + at);
  info.wSoundPick = loadLittle<int16_t>(data + at + 2);
  info.wShow = loadLittle<uint16_t>(data + at + 4);
  used = at + 6;
  return ItemRecordRead::Whole;
}

bool EncodeItemRecord(const zephrin::ItemInfoClient& info, std::string& out) {
  if (info.sName.size() > UINT16_MAX || info.sDesc.size() > UINT16_MAX) return false;
  uint8_t base[kBase];
  EncodeItemBase(info, base);
  out.append(reinterpret_cast<const char*>(base), kBase);
  for (const std::string* text : {&info.sName, &info.sDesc}) {
    uint8_t length[2];
    storeLittle<uint16_t>(length, static_cast<uint16_t>(text->size()));
    out.append(reinterpret_cast<const char*>(length), 2);
    out += *text;
  }
  uint8_t tail[6];
  storeLittle<uint16_t>(tail, info.wIcon);
  storeLittle<int16_t>(tail + 2, info.wSoundPick);
  storeLittle<uint16_t>(tail + 4, info.wShow);
  out.append(reinterpret_cast<const char*>(tail), 6);
  return true;
}

}  // namespace cvdata

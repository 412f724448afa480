// The item record's byte form, one field list for both directions.
#include "client/data/item_record.h"

#include "field_bytes.h"

namespace cvdata {
namespace {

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
  visitItemBase(FieldDecoder{bytes}, info);
}

void EncodeItemBase(const zephrin::ItemInfoBase& info, uint8_t* bytes) {
  visitItemBase(FieldEncoder{bytes}, info);
}

ItemRecordRead DecodeItemRecord(const uint8_t* data, size_t size, zephrin::ItemInfoClient& info,
                                size_t& used) {
  used = 0;
  if (size < kBase) return ItemRecordRead::NoBase;
  DecodeItemBase(data, info);
  size_t at = kBase;
  if (!ReadShortTexts(data, size, at, {&info.sName, &info.sDesc})) return ItemRecordRead::CutTexts;
  if (size - at < 6) return ItemRecordRead::CutTexts;
  info.wIcon = LoadLittle<uint16_t>(data + at);
  info.wSoundPick = LoadLittle<int16_t>(data + at + 2);
  info.wShow = LoadLittle<uint16_t>(data + at + 4);
  used = at + 6;
  return ItemRecordRead::Whole;
}

bool EncodeItemRecord(const zephrin::ItemInfoClient& info, std::string& out) {
  if (info.sName.size() > UINT16_MAX || info.sDesc.size() > UINT16_MAX) return false;
  uint8_t base[kBase];
  EncodeItemBase(info, base);
  out.append(reinterpret_cast<const char*>(base), kBase);
  AppendShortTexts(out, {&info.sName, &info.sDesc});
  uint8_t tail[6];
  StoreLittle<uint16_t>(tail, info.wIcon);
  StoreLittle<int16_t>(tail + 2, info.wSoundPick);
  StoreLittle<uint16_t>(tail + 4, info.wShow);
  out.append(reinterpret_cast<const char*>(tail), 6);
  return true;
}

}  // namespace cvdata

// The recipe record's byte form and XML element, and the profession point.
#include "client/data/recipe.h"

#include <tinyxml.h>

#include "client/data/data_files.h"
#include "client/data/string_res.h"
#include "field_bytes.h"
#include "orvix/kernel/logger.h"
#include "zephrin/internal_text.h"

namespace cvdata {
namespace {

// Every field of the 62 bytes with its offset, then the icons at 62, 66.
template <class Io, class Info>
void visitRecipe(const Io& io, Info& info) {
  // Decoding and encoding both run through this one list, with io deciding the direction, so the
  // two can't disagree on an offset. A new field has to be added here only, along with the size in
  // kFixed.
  io(0, info.id);
  io(2, info.professionType);
  io(4, info.professionSub);
  io(8, info.exp);
  // Material ids take four bytes each and their counts one: the sixth material lies at 32 and its
  // count at 41, right before the products at 42.
  for (size_t i = 0; i < 6; ++i) {
    io(12 + 4 * i, info.materials[i]);
    io(36 + i, info.materialCounts[i]);
  }
  for (size_t i = 0; i < 3; ++i) {
    io(42 + 4 * i, info.products[i]);
    io(54 + i, info.productRatios[i]);
  }
  io(57, info.time);
  io(58, info.rare);
  io(62, info.icon1);
  io(66, info.icon2);
}

// The two icons add eight bytes behind the table part and end at 70, where the name and
// description begin.
constexpr size_t kFixed = ManufactureRecipeInfo::kTableBytes + 8;

}  // namespace

// On Whole, used is the distance to the next record; on Short it stays 0. A record cut inside its
// texts has already filled the fixed fields of info, so info counts only after Whole.
RecipeRead DecodeRecipeRecord(const uint8_t* data, size_t size, ManufactureRecipeInfo& info,
                              size_t& used) {
  used = 0;
  if (size < kFixed) return RecipeRead::Short;
  visitRecipe(FieldDecoder{data}, info);
  size_t at = kFixed;
  if (!ReadShortTexts(data, size, at, {&info.name, &info.desc})) return RecipeRead::Short;
  used = at;
  return RecipeRead::Whole;
}

bool EncodeRecipeRecord(const ManufactureRecipeInfo& info, std::string& out) {
  // Tested before anything is appended, so a text over 65535 bytes leaves out unchanged.
  if (info.name.size() > UINT16_MAX || info.desc.size() > UINT16_MAX) return false;
  // The buffer starts uninitialised, so visitRecipe has to cover each of its bytes.
  uint8_t fixed[kFixed];
  visitRecipe(FieldEncoder{fixed}, info);
  out.append(reinterpret_cast<const char*>(fixed), kFixed);
  return AppendShortTexts(out, {&info.name, &info.desc});
}

// Meant for a fresh info, since a numeric attribute the element lacks leaves its field as it was.
void ReadRecipeElement(const TiXmlElement& element, ManufactureRecipeInfo& info) {
  ReadField(element, "id", info.id);
  ReadField(element, "ProfessionType", info.professionType);
  ReadField(element, "ProfessionSub", info.professionSub);
  ReadField(element, "exp", info.exp);
  for (int i = 0; i < 6; ++i) {
    // Attribute names count from 1 and the arrays from 0, so material1 and materialcount1 go to
    // index 0. The count is read only if the material itself was.
    const std::string n = std::to_string(i + 1);
    if (ReadField(element, ("material" + n).c_str(), info.materials[i]))
      ReadField(element, ("materialcount" + n).c_str(), info.materialCounts[i]);
  }
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    if (ReadField(element, ("product" + n).c_str(), info.products[i]))
      ReadField(element, ("productratio" + n).c_str(), info.productRatios[i]);
  }
  ReadField(element, "time", info.time);
  ReadField(element, "rare", info.rare);
  static const std::string kIconLines[2] = {
      zephrin::internalText(
          "[ItemDBClient::loadManufactureRecipe]: 配方图标1找不到.配方类型=%d 配方ID=%d \r\n"),
      zephrin::internalText(
          "[ItemDBClient::loadManufactureRecipe]: 配方图标2找不到.配方类型=%d 配方ID=%d \r\n")};
  uint32_t* icons[2] = {&info.icon1, &info.icon2};
  for (int i = 0; i < 2; ++i) {
    // A missing icon is reported and replaced by icon 1. The message prints the profession type
    // and id, so those have to be read before this loop.
    if (ReadField(element, i == 0 ? "icon1" : "icon2", *icons[i])) continue;
    orvix::kernel::LogError(kIconLines[i].c_str(), info.professionType, info.id);
    *icons[i] = 1;
  }
  const char* name = element.Attribute("name");
  info.name = name != nullptr ? name : StringRes::instance().getString("NAME_NULL");
  const char* desc = element.Attribute("desc");
  info.desc = desc != nullptr ? desc : StringRes::instance().getString("NAME_NULL");
}

// One object shared by the whole program. It is returned by reference, so callbacks set through it
// are the ones isCanRecipeLearn calls.
ProfessionPoint& GetProfessionPoint() {
  static ProfessionPoint point;
  return point;
}

}  // namespace cvdata

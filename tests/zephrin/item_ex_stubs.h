// The script item manager as the tests stand it in: extra-data objects are
// tables of their values (fresh ones hold zeros, no enchantment and a talent
// table), talents are plain arrays, and the two other functions record
// their arguments.
#pragma once

namespace zephrin::test {

inline constexpr const char* kItemManagerStub = R"lua(
ItemManager = {ItemExtra = {}, TalentValue = {}}
local keys = {"_nRareLevel", "_nNameActived", "_nBind", "_nSex", "_nEnchantValue",
  "_nFrontName", "_nBehindName", "_nQualityLimit", "_nQualityLevel", "_nQuality1",
  "_nQuality2", "_nQuality3", "_nQuality4", "_nGearSkill", "_nFmtExp", "_nType", "_nExp",
  "_nLevel", "_nAvailableTalent"}
function ItemManager.ItemExtra.new(class)
  local ex = {_bIdentify = false, _nEnchantType = -1, _nTalentValue = {}}
  for _, key in ipairs(keys) do ex[key] = 0 end
  return ex
end
function ItemManager.ItemExtra.getValue(ex, key) return ex[key] end
function ItemManager.ItemExtra.setValue(ex, key, value) ex[key] = value end
function ItemManager.TalentValue.getValue(talents, index) return talents[index] end
function ItemManager.TalentValue.setValue(talents, index, value) talents[index] = value end
function ItemManager.itemArrayToItemExtra(ex, array) ex.fromArray = array end
function ItemManager.setEquipQualityLevelByDBID(id, slot, level)
  lastQuality = {id, slot, level}
end
)lua";

}  // namespace zephrin::test

// The recipe table of the item table and the learn check.
#include <tinyxml.h>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"

namespace cvdata {
namespace {

// The profession point's answer, or false with one Info line per run.
template <class Answer, class... Args>
bool askProfession(const Answer& answer, bool& told, const char* what, Args... args) {
  // An unset callback counts as the answer false. The told flag belongs to the caller, which gives
  // each question its own single message.
  if (answer) return answer(args...);
  if (!told) {
    told = true;
    orvix::kernel::LogInfo("[ProfessionPoint]no profession dialog yet: %s answers false\r\n", what);
  }
  return false;
}

}  // namespace

const ManufactureRecipeInfo* ItemDBClient::getManufactureRecipeByKey(uint32_t key) {
  // The XML form is read only when the binary loader returns false, and only while the table is
  // empty. After a load that yields nothing, the next lookup tries both again.
  if (recipes_.empty() && !loadManufactureRecipeBin()) loadManufactureRecipe();
  const auto found = recipes_.find(key);
  return found != recipes_.end() ? &found->second : nullptr;
}

const ManufactureRecipeInfo* ItemDBClient::getManufactureRecipe(uint16_t id,
                                                                uint16_t professionType) {
  // The id alone doesn't identify a recipe; the profession type is part of the key. RecipeKey has
  // to build the same value as info.key(), under which the loaders store.
  return getManufactureRecipeByKey(RecipeKey(id, professionType));
}

bool ItemDBClient::loadManufactureRecipeBin() {
  // The binary table is optional, its XML form the fallback: a set without
  // it is not asked for it.
  const std::string path = DataFilePath("ManufactureRecipe.bin");
  if (!q5Kernel_IsFileExist(path.c_str())) return false;
  std::string bytes;
  const ReadResult read = ReadVirtualFile(path.c_str(), bytes, recipeBinLog_);
  if (read == ReadResult::Missing) return false;
  // An oversized file counts as handled, so the XML form is not read in its place.
  if (read == ReadResult::TooLarge) return true;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  while (at < bytes.size()) {
    ManufactureRecipeInfo info;
    size_t used = 0;
    // A record that isn't whole ends the reading, because without its length the start of the next
    // is unknown. The records before it stay in the table and the method still returns true.
    if (DecodeRecipeRecord(data + at, bytes.size() - at, info, used) != RecipeRead::Whole) {
      if (recipeBinLog_.first("cut"))
        orvix::kernel::LogError(
            "[StreamBuffer::Read] ManufactureRecipe.bin ends inside the record at byte %zu\r\n",
            at);
      break;
    }
    recipes_[info.key()] = info;
    // A whole record always uses at least its fixed part, so the loop moves forward each time.
    at += used;
  }
  if (!recipes_.empty()) recipeBinLog_.succeeded();
  return true;
}

bool ItemDBClient::loadManufactureRecipe() {
  TiXmlDocument document;
  LoadDataXml("ManufactureRecipe.xml", document, recipeXmlLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    if (recipeXmlLog_.first("no root"))
      orvix::kernel::LogInfo("[ItemDBClient::loadManufactureRecipe]no root recipe. \n");
    return false;
  }
  recipeXmlLog_.succeeded();
  for (const TiXmlElement* element = root->FirstChildElement("recipe"); element != nullptr;
       element = element->NextSiblingElement("recipe")) {
    // A new record for each element, so attributes missing from one recipe don't take over values
    // from the one before.
    ManufactureRecipeInfo info;
    ReadRecipeElement(*element, info);
    recipes_[info.key()] = info;
  }
  return true;
}

// Checks in turn that the recipe exists, that it isn't learnt yet and that the experience is
// enough; the first failure decides which hint is shown. showHints affects only those hints, while
// the log lines are written either way.
bool ItemDBClient::isCanRecipeLearn(uint16_t id, uint16_t professionType, bool showHints,
                                    bool checkLearnt) {
  const ManufactureRecipeInfo* recipe = getManufactureRecipe(id, professionType);
  if (recipe == nullptr) {
    orvix::kernel::LogError(
        "[ManufactureRecipeClient::isCanRecipeLearn]: the recipe(ID:%d, Type:%d) not find! \r\n",
        id, professionType);
    if (showHints) StringRes::instance().ShowHint("RECIPE_INFO_ERROR");
    return false;
  }
  ProfessionPoint& point = GetProfessionPoint();
  // Static, so each of the two questions is reported at most once per run and not on every call.
  static bool toldLearned = false;
  static bool toldExp = false;
  // With checkLearnt false the callback isn't asked at all. If no callback is set, the recipe
  // counts as not learnt and the check goes on.
  if (checkLearnt && askProfession(point.isRecipeLearned, toldLearned, "isRecipeLearned",
                                   recipe->professionType, recipe->id)) {
    orvix::kernel::LogInfo(
        "[ManufactureRecipeClient::isCanRecipeLearn]: player already learn the recipe! \r\n");
    if (showHints) StringRes::instance().ShowHint("RECIPE_ALREADY_LEARN");
    return false;
  }
  // Here an unset callback has the opposite effect: the answer false means the experience is not
  // reached, so no recipe can be learnt until isExpReached is set.
  if (!askProfession(point.isExpReached, toldExp, "isExpReached", recipe->professionType,
                     recipe->exp)) {
    if (showHints) StringRes::instance().ShowHint("STRING_NEED_PROFESSION_EXP");
    return false;
  }
  return true;
}

}  // namespace cvdata

// Reading skillres.xml into the stage tables: the turns with their stages
// and effects, the resources with their two modification lists, and the
// keyword tables of the stage functions, limits, operations and effect
// targets.
#include "client/dialogs/character/skill_stages.h"

#include <tinyxml.h>

#include <cmath>
#include <string_view>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/number_text.h"
#include "skill_xml_file.h"

namespace client::dialogs {
namespace {

using Keywords = std::map<std::string_view, uint32_t>;

// Each table is built once, when first needed. The codes 8, 9 and 10 of
// the stage functions have no keyword.
const Keywords& stageFunctions() {
  static const Keywords table = {
      {"none", 0},
      {"gototarget", 1},
      {"goback", 2},
      {"escape", 3},
      {"setaction", 4},
      {"counterstrike", 5},
      {"pet_sendout", 6},
      {"pet_callback", 7},
      {"target_goback", 11},
      {"target_setaction", 12},
      {"target_gotoactor", 13},
      {"protect_gototarget", 14},
      {"protect_goback", 15},
      {"tame", 16},
      {"target_reverse", 17},
      {"target_reverseactor", 18},
      {"target_goback_speed", 19},
      {"tame_success", 20},
  };
  return table;
}

const Keywords& stageLimits() {
  static const Keywords table = {
      {"none", 0},       {"counterstrike", 1}, {"escapefail", 2}, {"protect", 3},
      {"gototarget", 4}, {"setaction", 5},     {"goback", 6},     {"invalid", 7},
  };
  return table;
}

const Keywords& stageOperations() {
  static const Keywords table = {{"modify", 0}, {"insert", 1}, {"append", 2}, {"delete", 3}};
  return table;
}

const Keywords& effectTargets() {
  static const Keywords table = {
      {"eff_on_actor", 0},      {"eff_with_actor", 1},
      {"eff_on_target", 2},     {"eff_with_target", 3},
      {"eff_on_actor_all", 4},  {"eff_on_target_all", 5},
      {"eff_on_all", 6},        {"eff_on_affected", 7},
      {"eff_with_affected", 8}, {"eff_on_actor_to_affected", 9},
      {"snd_on_actor", 10},     {"snd_on_target", 11},
      {"cam_on_actor", 12},     {"cam_on_target", 13},
      {"cam_with_actor", 14},   {"cam_with_target", 15},
      {"cam_on_center", 16},
  };
  return table;
}

// The code of the attribute's keyword. An unknown keyword keeps the field
// as it was, with its line when a label is given. True when the attribute
// is there, known or not.
bool readKeyword(const TiXmlElement& element, const char* name, const Keywords& table,
                 uint32_t& field, const char* label) {
  const char* text = element.Attribute(name);
  if (text == nullptr) return false;
  const auto found = table.find(text);
  if (found != table.end())
    field = found->second;
  else if (label != nullptr)
    orvix::kernel::LogError("[CDlgSkill::LoadSkillRes]Unknown stage %s=%s\r\n", label, text);
  return true;
}

// A decimal attribute stored as f32. A text that reads as no finite number
// is refused with its line and counts as missing: the field keeps its
// default and a modification does not mark it.
bool readDecimal(const TiXmlElement& element, const char* name, float& field) {
  const char* text = element.Attribute(name);
  if (text == nullptr) return false;
  const float value = orvix::kernel::ParseFloatText(text);
  if (!std::isfinite(value)) {
    orvix::kernel::LogError("[CDlgSkill::LoadSkillRes]stage %s=%s is no finite number\r\n", name,
                            text);
    return false;
  }
  field = value;
  return true;
}

void readEffects(const TiXmlElement& stageElement, SkillStage& stage) {
  for (const TiXmlElement* element = stageElement.FirstChildElement("effect"); element != nullptr;
       element = element->NextSiblingElement("effect")) {
    SkillStageEffect effect;
    readKeyword(*element, "type", effectTargets(), effect.target, nullptr);
    cvdata::ReadField(*element, "pos", effect.position);
    readDecimal(*element, "start", effect.start);
    readDecimal(*element, "duration", effect.duration);
    effect.name = cvdata::AttributeText(*element, "name");
    stage.effects.push_back(std::move(effect));
  }
}

SkillStage turnStage(const TiXmlElement& element) {
  SkillStage stage;
  readKeyword(element, "func", stageFunctions(), stage.function, "func");
  readKeyword(element, "limit", stageLimits(), stage.limit, "limit");
  cvdata::ReadField(element, "para", stage.parameter);
  cvdata::ReadField(element, "affectedaction", stage.affectedAction);
  cvdata::ReadField(element, "diemode", stage.dieMode);
  readDecimal(element, "duration", stage.duration);
  readDecimal(element, "speed", stage.speed);
  readDecimal(element, "result", stage.result);
  readEffects(element, stage);
  return stage;
}

// A modification's stage: each field given sets its bit in present. Its
// speed is read as an integer, so a fractional speed loses its fraction.
SkillStageMod modStage(const TiXmlElement& element) {
  SkillStageMod stage;
  cvdata::ReadField(element, "index", stage.index);
  readKeyword(element, "operate", stageOperations(), stage.operation, "operate");
  auto given = [&stage](bool present, uint32_t bit) {
    if (present) stage.present |= bit;
  };
  given(readKeyword(element, "func", stageFunctions(), stage.function, "func"), kStageFunction);
  given(cvdata::ReadField(element, "para", stage.parameter), kStageParameter);
  given(readDecimal(element, "duration", stage.duration), kStageDuration);
  given(readDecimal(element, "result", stage.result), kStageResult);
  given(readKeyword(element, "limit", stageLimits(), stage.limit, "limit"), kStageLimit);
  given(cvdata::ReadField(element, "affectedaction", stage.affectedAction), kStageAffectedAction);
  given(cvdata::ReadField(element, "diemode", stage.dieMode), kStageDieMode);
  int32_t speed = 0;
  if (cvdata::ReadField(element, "speed", speed)) {
    stage.speed = static_cast<float>(speed);
    stage.present |= kStageSpeed;
  }
  readEffects(element, stage);
  return stage;
}

SkillTurn readTurn(const TiXmlElement& element) {
  SkillTurn turn;
  cvdata::ReadField(element, "id", turn.id);
  turn.name = cvdata::AttributeText(element, "name");
  for (const TiXmlElement* stage = element.FirstChildElement("stage"); stage != nullptr;
       stage = stage->NextSiblingElement("stage"))
    turn.stages.push_back(turnStage(*stage));
  return turn;
}

SkillResMod readResource(const TiXmlElement& element) {
  SkillResMod resource;
  cvdata::ReadField(element, "id", resource.id);
  for (const TiXmlElement* mod = element.FirstChildElement("turnmod"); mod != nullptr;
       mod = mod->NextSiblingElement("turnmod")) {
    // Type 0 or none is slot 0, any other type slot 1; a later list of
    // the same slot replaces the earlier one.
    SkillTurnMods& slot = resource.slots[cvdata::FieldOr<int64_t>(*mod, "type", 0) == 0 ? 0 : 1];
    slot = SkillTurnMods{};
    for (const TiXmlElement* stage = mod->FirstChildElement("stage"); stage != nullptr;
         stage = stage->NextSiblingElement("stage"))
      slot.stages.push_back(modStage(*stage));
    cvdata::ReadField(*mod, "turn", slot.turn);
    slot.present = true;
  }
  return resource;
}

}  // namespace

bool SkillStageTables::load(const std::string& path) {
  turns_.clear();
  resources_.clear();
  TiXmlDocument document;
  const TiXmlElement* root = OpenXmlRoot(path, document, "skillres", "[CDlgSkill::LoadSkillRes]",
                                         "[CDlgSkill::LoadSkillRes]");
  if (root == nullptr) return false;
  for (const TiXmlElement* turn = root->FirstChildElement("turn"); turn != nullptr;
       turn = turn->NextSiblingElement("turn")) {
    SkillTurn read = readTurn(*turn);
    turns_[read.id] = std::move(read);
  }
  for (const TiXmlElement* res = root->FirstChildElement("res"); res != nullptr;
       res = res->NextSiblingElement("res")) {
    SkillResMod read = readResource(*res);
    resources_[read.id] = std::move(read);
  }
  return true;
}

}  // namespace client::dialogs

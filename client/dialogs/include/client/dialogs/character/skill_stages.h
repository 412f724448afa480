#pragma once
// How skills are staged ("skillres.xml"): named sequences of stages and,
// per resource, the modifications of a base sequence. The tables only
// hold what the file says. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace client::dialogs {

struct SkillStageEffect {
  uint32_t target = 0;  // effect-target code
  int32_t position = 0;
  float start = 0.0f;
  float duration = 0.0f;
  std::string name;
};

struct SkillStage {
  uint32_t function = 0;  // stage-function code
  int32_t parameter = 0;
  float duration = 0.0f;
  float speed = -1.0f;
  float result = -1.0f;
  uint32_t limit = 0;  // stage-limit code
  std::vector<SkillStageEffect> effects;
  int32_t affectedAction = 0;
  int32_t dieMode = 0;
  uint8_t flag = 0;
  uint32_t count = 4;
};

// The fields that a modification gives, as bits of SkillStageMod::present.
enum SkillStageField : uint32_t {
  kStageFunction = 1,
  kStageParameter = 2,
  kStageDuration = 4,
  kStageResult = 8,
  kStageLimit = 16,
  kStageAffectedAction = 32,
  kStageDieMode = 64,
  kStageSpeed = 128,
};

struct SkillStageMod : SkillStage {
  int32_t index = 0;
  uint32_t present = 0;
  uint32_t operation = 0;  // 0 modify, 1 insert, 2 append, 3 delete
};

struct SkillTurn {
  int32_t id = 0;
  std::string name;
  std::vector<SkillStage> stages;
};

struct SkillTurnMods {
  int32_t turn = 0;
  bool present = false;
  std::vector<SkillStageMod> stages;
};

struct SkillResMod {
  int32_t id = 0;
  SkillTurnMods slots[2];
};

class SkillStageTables {
 public:
  // Empties both maps and reads the file (full path); false when it cannot
  // be opened or parsed or has no root "skillres".
  bool load(const std::string& path);

  const std::map<int32_t, SkillTurn>& turns() const { return turns_; }
  const std::map<int32_t, SkillResMod>& resources() const { return resources_; }

 private:
  std::map<int32_t, SkillTurn> turns_;
  std::map<int32_t, SkillResMod> resources_;
};

}  // namespace client::dialogs

// The skill teacher's rows by mode, the proficiency a level needs, the
// note of what the selected entry needs and the request 257 after the
// seven checks.
#include <initializer_list>

#include "client/data/text_format.h"
#include "client/dialogs/social/teach_services.h"
#include "client/dialogs/social/teach_skills.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

// The kind of learn limit that names a minimum player level.
constexpr uint8_t kPlayerLevelLimit = 1;

// The size includes one byte that the text may not use: 20 gives a limit of 19.
std::string noteLine(const char* key, std::initializer_list<cvdata::FormatArg> args, size_t bytes) {
  std::string out;
  cvdata::FormatChecked(out, bytes - 1, InstalledTeachServices().text(key).c_str(), args);
  return out;
}

}  // namespace

// Works out the proficiency a level asks for from the record one level below it. For an entry of
// level 5 whose level 4 record has a player level limit of 30, the script is asked with level 4
// and minimum 30. Level 1 and below need nothing and never reach the script.
int32_t CDlgTeachSkills::previousLevelProficiency(const msg::TeachSkillEntry& entry,
                                                  const char* context) const {
  if (entry.level <= 1) return 0;
  const TeachServices& services = InstalledTeachServices();
  const auto previous = services.skill(entry.skillId, static_cast<uint8_t>(entry.level - 1));
  // A missing record answers as the default record: level 0, no limits.
  int32_t level = 0;
  uint32_t minimum = 0;
  if (previous) {
    level = previous->level;
    for (const TeachSkillLimit& limit : previous->limits) {
      // The first limit of this kind decides, and later ones are ignored. With none, the minimum
      // stays 0.
      if (limit.kind != kPlayerLevelLimit) continue;
      minimum = limit.parameter;
      break;
    }
  }
  return services.requiredProficiency(level, minimum, context);
}

// Rebuilds rows_ from offer_ for the current mode. The break list is drawn from entries in the
// skill book; the other two modes compare the offer with what the user has learnt.
void CDlgTeachSkills::compositor() {
  const TeachServices& services = InstalledTeachServices();
  rows_.clear();
  for (size_t i = 0; i < offer_.size(); ++i) {
    const msg::TeachSkillEntry& entry = offer_[i];
    if (!services.skill(entry.skillId, entry.level)) {
      orvix::kernel::LogError(
          "[CDlgTeachSkills::compositor]: skillinfo(ID:%d, level:%d) not find! \r\n", entry.skillId,
          entry.level);
      continue;
    }
    const auto offer = static_cast<uint16_t>(i);
    if (mode_ == kModeBreak) {
      // Only a run of equal ids is merged; the same id further on counts again.
      if (i > 0 && offer_[i - 1].skillId == entry.skillId) continue;
      // Looks at every place in the book for this skill with type 1 and level 0. Each match adds a
      // row, so one entry can fill several rows or none.
      for (int32_t place = 0; place < kBookEntries; ++place) {
        const auto book = services.bookEntry(place);
        if (!book || book->type != 1 || book->skillId != entry.skillId || book->level != 0)
          continue;
        const bool can = services.canLearnSkill(entry.skillId, entry.level, false);
        rows_.push_back({offer, can ? kLearnable : kNotYet});
      }
      continue;
    }
    // A level already held shows in the full list only; the list of learnable skills leaves it
    // out.
    if (services.hasSkillLevel(entry.skillId, entry.level)) {
      if (mode_ == kModeAll) rows_.push_back({offer, kLearnt});
      continue;
    }
    // The state starts at kNotYet and rises only when both the skill book and the proficiency
    // allow it. With a proficiency of 80 against a required 100, an entry the book would accept
    // still ends as kNotYet.
    uint8_t state = kNotYet;
    if (services.canLearnSkill(entry.skillId, entry.level, false)) {
      state = kLearnable;
      if (entry.level > 1 &&
          services.userProficiency(entry.skillId) < previousLevelProficiency(entry, ""))
        state = kNotYet;
    }
    if (mode_ == kModeAll || state == kLearnable) rows_.push_back({offer, state});
  }
}

// Writes the note for the selected row: learn limits, proficiency, price, experience cost, then
// description. The previous note stays when there is no valid selection or no record.
void CDlgTeachSkills::setNote() {
  if (selected_ < 0 || selected_ >= static_cast<int32_t>(rows_.size())) return;
  const TeachServices& services = InstalledTeachServices();
  const msg::TeachSkillEntry& entry = offer_[rows_[static_cast<size_t>(selected_)].offer];
  const auto record = services.skill(entry.skillId, entry.level);
  if (!record) return;
  const std::string normal = services.text("STRING_TEACH_NPC_COLOR_NORMAL");
  const std::string dissatisfy = services.text("STRING_TEACH_NPC_COLOR_DISSATISFY");
  std::string note = normal + services.text("STRING_TEACH_NPC_NEED");
  for (const TeachSkillLimit& limit : record->limits) {
    const std::string condition = services.conditionText(limit.kind, limit.parameter);
    // A limit whose condition text is empty is skipped, so it leaves no blank line in the note.
    if (!condition.empty()) note += condition + "\n";
  }
  if (entry.level > 1) {
    const int32_t required = previousLevelProficiency(entry, "CDlgTeachSkills::setNote");
    // A requirement of 0 gets no line. Otherwise the colour is chosen before the text and set back
    // to normal after it, so it covers this line only.
    if (required > 0) {
      note += services.userProficiency(entry.skillId) < required ? dissatisfy : normal;
      note += services.text("STRING_TEACH_NPC_NEED") + " ";
      note += noteLine("STRING_CONDITION_PRO", {required}, 20);
      note += normal + "\n";
    }
  }
  note += services.priceText(discountedPrice(entry.price));
  if (entry.expCost > 0) {
    const std::string line = noteLine("STRING_TEACH_NPC_EXP", {entry.expCost}, 32);
    // Only a cost the user cannot meet is wrapped in the other colour; a met one keeps the colour
    // already in force.
    note += services.userExp() < entry.expCost ? dissatisfy + line + normal : line;
    note += "\n";
  }
  note += services.text("STRING_TEACH_NPC_COLOR_DESC") + services.text("STRING_TEACH_NPC_DESC") +
          services.text("STRING_TEACH_SKILL_COLOR_NORMAL");
  note += record->description;
  setNoteText(note);
}

// Runs the checks in a fixed order and stops at the first that fails, so the order decides which
// hint the user sees. The request leaves only after all have passed.
void CDlgTeachSkills::applyLearn() {
  const TeachServices& services = InstalledTeachServices();
  if (selected_ < 0 || selected_ >= static_cast<int32_t>(rows_.size())) return;
  const TeachRow& row = rows_[static_cast<size_t>(selected_)];
  if (row.offer >= offer_.size()) return;
  const msg::TeachSkillEntry& entry = offer_[row.offer];
  // The skill book is asked again at the click, this time with hints on, so the user hears why a
  // skill cannot be learnt now even if the row was built earlier.
  if (!services.canLearnSkill(entry.skillId, entry.level, true)) return;
  if (entry.level > 1 &&
      services.userProficiency(entry.skillId) <
          previousLevelProficiency(entry, "PlayerManager::OnC2ATeachNPCLearnSkill")) {
    services.showHint("LUA_PRO_NOT_ENOUGH");
    return;
  }
  // Placed after the two checks above so that a kNotYet row can give its hint first. Whatever is
  // still not kLearnable stops here in silence.
  if (row.state != kLearnable) return;
  if (entry.expCost > 0 && services.userExp() < entry.expCost) {
    services.showHint("LUA_EXP_NOT_ENOUGH");
    return;
  }
  if (!services.hasUser()) {
    orvix::kernel::LogError("[CDlgTeachSkills::applyLearn]: User not found!\r\n");
    return;
  }
  if (!services.moneyEnough(discountedPrice(entry.price))) {
    services.showHint("LUA_GOLD_TOKEN_NOT_ENOUGH");
    return;
  }
  msg::Bytes bytes;
  // The index is the place in the offer, not the row. ProcessMsg sets applyMode_ just before
  // calling, which tells a study request from a break request.
  msg::encode(msg::TeachLearnSkill{.index = row.offer, .mode = applyMode_}, bytes);
  services.send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace client::dialogs

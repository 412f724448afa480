// The pet page's tooltips: the full pet tooltip, the tooltip of the
// pointed control (experience text, list rows, skill cell), the small
// tooltip of the pointer over a row, and the periodic refresh that counts
// down a timed pet's remaining time while the pointer rests on it.
#include <cmath>
#include <cstring>
#include <string>

#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_scripts.h"
#include "client/dialogs/character/pet_view_services.h"
#include "client/dialogs/character/skill_book.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {
namespace {

using cvdata::FormatArg;
using orvix::engine::SuPrompt;

constexpr uint32_t kRed = 0xFF0000FFu;  // 0xRRGGBBAA
// This and the next two are numbers that getItemInfoColor turns into a colour, whereas kRed is
// already a packed colour. They cannot be swapped for one another without that call.
constexpr uint32_t kSalePriceColour = 21;
constexpr uint32_t kDailyColour = 28;
constexpr uint32_t kOnlineColour = 29;
constexpr int32_t kCoinSize = 14;
// Counted in the units of pet_view::Tick().
constexpr uint32_t kTooltipPeriod = 1000;

// A string-table line with its arguments, in the prompt's colour.
void line(SuPrompt& prompt, const char* key, std::initializer_list<FormatArg> args) {
  const std::string text = cvdata::FormatText(cvdata::StringRes::instance().getString(key), args);
  prompt.addString(text.c_str());
}
void colour(SuPrompt& prompt, uint32_t rgba) { cvdata::SuPromptLines(prompt).SetColor(rgba); }

int64_t effective(const ClientPetData& pet, const char* name) {
  // The value is rounded up just as in drawDerived, so panel and tooltip agree: 12.1 becomes 13.
  // An attribute the script has not set reads as 0.
  return static_cast<int64_t>(std::ceil(pet.getAttribute("EXTRA", name, 0.0)));
}

const cvdata::MobInfoClient& mobOf(const ClientPetData& pet) {
  return cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(pet.petData._nMobID));
}

// Strength, stamina, agility and intelligence with their rates, then the
// compound line of a type that pairs with no other of its kind.
void attributeLines(SuPrompt& prompt, const ClientPetData& pet) {
  const zephrin::PetData& record = pet.petData;
  line(prompt, "PET_SHOW_STR", {effective(pet, "_nStr"), int64_t{record._wStrRate}});
  line(prompt, "PET_SHOW_STA", {effective(pet, "_nSta"), int64_t{record._wStaRate}});
  line(prompt, "PET_SHOW_AGI", {effective(pet, "_nAgi"), int64_t{record._wAgiRate}});
  line(prompt, "PET_SHOW_INT", {effective(pet, "_nInt"), int64_t{record._wIntRate}});
}
void compoundLine(SuPrompt& prompt, const ClientPetData& pet) {
  // The pet's type is looked up as a pair with itself; the line is added when the database holds
  // no such pair.
  if (!cvdata::CMobDB::instance().isPetCompoundPair(pet.petData._nMobID, pet.petData._nMobID))
    prompt.addString(cvdata::StringRes::instance().getString("PET_SHOW_CANNOTCOMPOUND"));
}

// The skill's client record; null for the table's default record.
const SkillInfoClient* promptSkill(uint16_t id, uint8_t level) {
  // A missing skill book also gives null, which getPetPrompt treats like an unknown skill.
  CDlgSkill* book = CDlgSkill::Instance();
  if (book == nullptr) return nullptr;
  const SkillInfoClient* record = book->GetSkillInfoClient(id, level);
  return record == nullptr || book->tables().isDefault(record) ? nullptr : record;
}

}  // namespace

// Lines appear in the order they are added, so the order of the calls is the tooltip's layout. A
// false result can come after many lines were added, so the caller should not show the prompt
// then. A price of 0 leaves the price line out.
bool CDlgPet::getPetPrompt(ClientPetData& pet, SuPrompt& prompt, uint32_t price) {
  const zephrin::PetData& record = pet.petData;
  const int32_t star = PetClassExtValue(pet, "STARLEVEL");
  const int32_t evolution = PetClassExtValue(pet, "EVOLUTION");
  const int32_t fuse = PetClassExtValue(pet, "FUSE");
  const std::string initial = PetInitName(pet);
  const std::string own = PetRecordName(record);
  // A pet that was never given its own name shows only its initial one; otherwise both names go
  // into the line.
  if (own.empty())
    line(prompt, "PET_SHOW_NO_CHANGENAME", {initial});
  else
    line(prompt, "PET_SHOW_NAME", {initial, own});
  const cvdata::MobInfoClient& mob = mobOf(pet);
  line(prompt, "PET_SHOW_LEVEL", {int64_t{record._cLevel}});
  line(prompt, "PET_SHOW_RACE",
       {std::string(cvdata::StringRes::instance().getRaceString(mob.Race))});
  // The maximum is cut to a whole number here, while the attribute lines round up: 250.7 is shown
  // as 250. The same holds for the MP line.
  line(prompt, "PET_SHOW_HP",
       {int64_t{record._nHP}, static_cast<int64_t>(pet.getAttribute("EXTRA", "_nHPMax", 0.0))});
  line(prompt, "PET_SHOW_MP",
       {int64_t{record._nMP}, static_cast<int64_t>(pet.getAttribute("EXTRA", "_nMPMax", 0.0))});
  line(prompt, "PET_SHOW_STARLEVEL", {int64_t{star}});
  attributeLines(prompt, pet);
  line(prompt, "PET_SHOW_POINT", {int64_t{record._wAddPoint}});
  line(prompt, "PET_SHOW_REBIRTH", {int64_t{record._nRebirth}});
  line(prompt, "PET_SHOW_EVOLUTION", {int64_t{evolution}});
  line(prompt, "PET_SHOW_FUSE", {int64_t{fuse}});
  compoundLine(prompt, pet);
  // The loop covers all slots and not just the open ones, so a skill stored in a slot that is not
  // open is listed too.
  for (int32_t slot = 0; slot < kPetSkillSlots; ++slot) {
    const uint16_t id = record.learnedSkillId[slot];
    if (id == 0) continue;
    const uint8_t level = record.learnedSkillLevel[slot];
    const SkillInfoClient* skill = promptSkill(id, level);
    if (skill == nullptr) {
      // A skill without a usable record is logged with its id and level and ends the whole
      // tooltip.
      orvix::kernel::LogError("找不到技能%d, 等级%d!", id, level);
      return false;
    }
    line(prompt, "PET_SHOW_SKILL",
         {std::string(skill->name, strnlen(skill->name, sizeof skill->name)), int64_t{level}});
  }
  line(prompt, "PET_SHOW_SKILL_SPACE_NUM", {int64_t{record.openSkillSlots}});
  if (price > 0) {
    // The price turns red only when it exceeds the player's money; a price equal to it keeps the
    // sale colour.
    colour(prompt, price > pet_view::PlayerMoney()
                       ? kRed
                       : cvdata::ItemDBClient::instance().getItemInfoColor(kSalePriceColour));
    std::string money;
    cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(price), money, kCoinSize);
    line(prompt, "STRING_SALEPET_PRICE", {money});
  }
  return true;
}

// The control decides the content: the experience text, a list row or the skill cell. Other
// controls give false, as do an empty row and a slot outside the open ones.
bool CDlgPet::prompted(orvix::engine::Widget* widget, int32_t slot, SuPrompt& prompt) {
  if (widget == nullptr) return false;
  // An empty caption is not shown as an empty tooltip; the control then falls through to the tests
  // below.
  if (widget == expText() && !widget->getCaption().empty()) {
    prompt.addString(widget->getCaption().c_str());
    return true;
  }
  const int32_t row = rowOf(widget);
  if (row >= 0) {
    const int32_t index = table_.atRow(row);
    // Rows whose index lies at or beyond kPetGroupSize are treated as empty and get no tooltip
    // here.
    ClientPetData* pet = index < kPetGroupSize ? table_.pet(index) : nullptr;
    if (pet == nullptr) return false;
    prompt.addString(table_.petName(index).c_str());
    const int32_t carry = table_.carryLevel(index);
    // The required level is added, after a switch to red, only when it is above the player's; at
    // an equal level the line is left out.
    if (carry > pet_view::PlayerLevel()) {
      colour(prompt, kRed);
      line(prompt, "PET_SHOW_LEVLENEED", {int64_t{carry}});
    }
    attributeLines(prompt, *pet);
    compoundLine(prompt, *pet);
    // The sign of TIME selects the kind of limit: above 0 is daily, below 0 is online, and 0 means
    // no limit. The line also needs time left, so an expired pet shows none.
    const int32_t time = PetClassExtValue(*pet, "TIME");
    const int64_t left = PetTimeLeft(time, pet_view::ServerTime());
    if (time != 0 && left > 0) {
      const bool daily = time > 0;
      colour(prompt, cvdata::ItemDBClient::instance().getItemInfoColor(daily ? kDailyColour
                                                                             : kOnlineColour));
      line(prompt, daily ? "STRING_ITEM_REMAIN_TIME_DAILY" : "STRING_ITEM_REMAIN_TIME_ONLINE",
           {std::string(cvdata::StringRes::instance().getTimeString(static_cast<int32_t>(left)))});
    }
    return true;
  }
  if (widget == skillCell()) {
    const ClientPetData* pet = table_.pet(table_.selected());
    if (pet == nullptr || slot < 0 ||
        slot >= std::min<int32_t>(pet->petData.openSkillSlots, kPetSkillSlots))
      return false;
    if (orvix::engine::GUI_cell_data* item = skillCell()->getItemAt(slot)) {
      // The prompt takes the item's screen rectangle, so it is placed by the pointed slot and not
      // by the whole cell. A slot without an item keeps the rectangle it came with.
      item->getScreenRect(prompt.rect);
    }
    return table_.skillEntries()[static_cast<size_t>(slot)].Prompt(0, &prompt);
  }
  return false;
}

bool CDlgPet::OnPrompt(orvix::engine::Widget* control, SuPrompt* content) {
  if (content == nullptr) return false;
  // The base class is asked first, and a tooltip it supplies replaces the page's own. Otherwise
  // promptData1() serves as the slot number, which matters for the skill cell alone.
  if (client::hud::CGroupDialog::OnPrompt(control, content)) return true;
  return prompted(control, promptData1(), *content);
}

// Unlike prompted(), which fills a prompt for its caller, this shows the tooltip itself at the
// pointer and returns whether it did. For a row it gives only the name and, if needed, the level
// warning.
bool CDlgPet::pointerPrompt(orvix::engine::Widget* widget, int32_t slot, int32_t x, int32_t y) {
  if (widget == nullptr) return false;
  if (widget == skillCell()) {
    const ClientPetData* pet = table_.pet(table_.selected());
    if (pet == nullptr || slot < 0 ||
        slot >= std::min<int32_t>(pet->petData.openSkillSlots, kPetSkillSlots))
      return false;
    table_.skillEntries()[static_cast<size_t>(slot)].showPrompt(x, y);
    return true;
  }
  const int32_t row = rowOf(widget);
  if (row < 0) return false;
  const int32_t index = table_.atRow(row);
  if (table_.pet(index) == nullptr) return false;
  SuPrompt prompt;
  // The rectangle is a single point in size, so the tooltip is placed by the pointer and not by
  // the row.
  prompt.rect[0] = x;
  prompt.rect[1] = y;
  prompt.rect[2] = 1;
  prompt.rect[3] = 1;
  prompt.addString(table_.petName(index).c_str());
  const int32_t carry = table_.carryLevel(index);
  if (carry > pet_view::PlayerLevel()) {
    colour(prompt, kRed);
    line(prompt, "PET_SHOW_LEVLENEED", {int64_t{carry}});
  }
  orvix::engine::CDlgPrompt::showPrompt(prompt, 0.0f);
  return true;
}

void CDlgPet::periodic(bool force) {
  const uint32_t now = pet_view::Tick();
  if (!tooltipTimerStarted_) {
    // The timer starts on the first call. A tick of 0 is replaced by 1 both here and in the check
    // below, so the timer is never handed a time of 0.
    tooltipTimer_.start(kTooltipPeriod, now == 0 ? 1 : now);
    tooltipTimerStarted_ = true;
  }
  // With force set, the timer is not consulted at all, so a forced refresh does not shift the
  // regular rhythm.
  if (!force && !tooltipTimer_.check(now == 0 ? 1 : now)) return;
  const int32_t row = rowOf(getPromptWidget());
  if (row < 0) return;
  const ClientPetData* pet = table_.pet(table_.atRow(row));
  // Only a pet with a time limit marks the prompt dirty, because the remaining time is what
  // changes while the pointer rests. Tooltips of other pets are not rebuilt each period.
  if (pet != nullptr && PetClassExtValue(*pet, "TIME") != 0) setPromptDirty(true);
}

}  // namespace client::dialogs

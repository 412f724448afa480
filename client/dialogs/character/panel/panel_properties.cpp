// The character panel's part of the local player's property updates: the
// experience with the level-ups caught up and its bonus hints, the EP,
// race, PK value, job, fatigue rules and seconds and the captain's bonus;
// and the level with its labels and bars.
#include <luabind/object.hpp>

#include <algorithm>
#include <cstring>
#include <limits>

#include "../../items/inventory/inventory_message_steps.h"
#include "../equip/equip_services.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "orvix/engine/gui/widget.h"
#include "panel_script.h"

namespace client::dialogs {

namespace {

// The property ids of the panel.
constexpr uint8_t kExperience = 22;
constexpr uint8_t kEnergy = 31;
constexpr uint8_t kRace = 32;
constexpr uint8_t kPkValue = 41;
constexpr uint8_t kJob = 42;
constexpr uint8_t kUnused = 50;
constexpr uint8_t kFatigueRules = 61;
constexpr uint8_t kFatigueSeconds = 62;
constexpr uint8_t kCaptainBonus = 70;
// Where the user record keeps the seconds played in the fatigue period
// (u16, little-endian).
constexpr size_t kFatigueSecondsAt = 368;
// The levels whose rows the experience table can hold.
constexpr int32_t kFirstTableLevel = 1;
constexpr int32_t kLastTableLevel = 255;

int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The experience a level needs, when the table holds that level's row.
int64_t levelExperience(int32_t level) {
  if (level < kFirstTableLevel || level > kLastTableLevel) return 0;
  const zephrin::ExpInfo& row = cvdata::SkillDBClient::instance().getExpInfo(level);
  return row.level == static_cast<uint32_t>(level) ? int64_t{row._nExp} : 0;
}

}  // namespace

void CDlgEquip::applyExperience(int32_t value) {
  int64_t gain = int64_t{value} - m_userProperty.dwExp;
  if (m_nLevelUpCount > 0) {
    // The rows of the levels left behind: Level - 1 down to Level - count,
    // only those the table can hold.
    const int32_t level = m_userProperty.Level;
    const int32_t lowest = std::max<int32_t>(kFirstTableLevel, level - m_nLevelUpCount);
    const int32_t highest = std::min<int32_t>(kLastTableLevel, level - 1);
    for (int32_t passed = lowest; passed <= highest; ++passed) gain += levelExperience(passed);
    m_nLevelUpCount = 0;
  }
  m_userProperty.dwExp = value;
  client::characters::userDialogs().updateExpProgress(m_userProperty.Level, m_userProperty.dwExp);
  if (gain > 0) {
    if (client::characters::CClientCharUser* user = inventory_steps::user())
      user->AddMagicEffect(kExpGainEffect, clampToInt32(gain), 0, nullptr);
    if (m_nCaptainBonus > 0)
      cvdata::StringRes::instance().ShowHintM("EXP_BONUS_CAPTAIN", gain, m_nCaptainBonus);
    else
      cvdata::StringRes::instance().ShowHintM("EXP_BONUS", gain);
  }
  m_nCaptainBonus = 0;
}

bool CDlgEquip::onUserPropertyChanged(uint8_t id, int32_t value) {
  client::characters::CClientCharUser* user = inventory_steps::user();
  switch (id) {
    case kExperience: applyExperience(value); break;
    case kEnergy:
      if (user != nullptr)
        client::characters::userDialogs().setPortraitEPBar(panel_script::extraValue(*user, "_nEP"),
                                                           kEPMaximum);
      if (CDlgSkill* book = CDlgSkill::existing()) book->UpdatePage(luabind::object());
      equip_services::RefreshActionBars();
      break;
    case kRace:
      if (user != nullptr) user->setAttributeByName("EXTRA", "_nRace", value);
      if (orvix::engine::Widget* label = panelLabel(PanelLabel::Race))
        label->setCaptionF("%s", cvdata::StringRes::instance().getRaceString(value));
      break;
    case kPkValue:
      // The local player's PK value, which its name colour and the scripts
      // read.
      if (user != nullptr) user->_nPKValue = value;
      break;
    case kJob:
      m_userProperty.cJob = static_cast<uint16_t>(value);
      if (orvix::engine::Widget* label = panelLabel(PanelLabel::Class))
        label->setCaptionF("%s", cvdata::StringRes::instance().getJobString(value));
      break;
    case kUnused: break;
    case kFatigueRules:
      m_userProperty.bFatigue = value == 1;
      checkFatigue(false);
      break;
    case kFatigueSeconds:
      if (value > 0) {
        const uint16_t seconds = static_cast<uint16_t>(value);
        auto* record = reinterpret_cast<uint8_t*>(&m_userProperty);
        record[kFatigueSecondsAt] = static_cast<uint8_t>(seconds);
        record[kFatigueSecondsAt + 1] = static_cast<uint8_t>(seconds >> 8);
        if (user != nullptr) user->resetFatigue();
        checkFatigue(true);
      }
      break;
    case kCaptainBonus: m_nCaptainBonus = value; break;
    default: return false;
  }
  refreshRaceLabel();
  refreshAttributes(true);
  return true;
}

void CDlgEquip::setUserLevel(int16_t level) {
  // A falling level takes level-ups back, never below none.
  const int64_t count = int64_t{m_nLevelUpCount} + level - m_userProperty.Level;
  m_nLevelUpCount =
      static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
  m_userProperty.Level = level;
  if (orvix::engine::Widget* label = panelLabel(PanelLabel::Level)) label->setCaptionF("%d", level);
  client::characters::UserDialogs& dialogs = client::characters::userDialogs();
  dialogs.setPortraitLevel(level);
  dialogs.updateExpProgress(level, m_userProperty.dwExp);
}

}  // namespace client::dialogs

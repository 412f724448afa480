// A team's member slots, captain, loot rules and head-icon targets.
#include <cstring>

#include "orvix/kernel/logger.h"
#include "zephrin/team.h"

namespace zephrin {

using orvix::kernel::LogError;

void copyFixedText(char* field, int size, const char* text) {
  int i = 0;
  for (; text != nullptr && i < size && text[i] != 0; ++i) field[i] = text[i];
  for (; i < size; ++i) field[i] = 0;
  field[size - 1] = 0;
}

bool Team::setMember(const TeamMember& member) {
  if (!member.isValid()) {
    LogError("[Team::setMember]: invalid member! \r\n");
    return false;
  }
  for (const TeamMember& held : _members) {
    if (held._cIndex != kInvalidTeamIndex && held._nDBID == member._nDBID) {
      LogError("[Team::setMember]: member already in team! \r\n");
      return false;
    }
  }
  TeamMember& slot = _members[member._cIndex];
  // A member given for an occupied slot replaces it without being counted
  // twice, so the count never passes five.
  const bool wasEmpty = slot._cIndex == kInvalidTeamIndex;
  slot = member;
  if (wasEmpty) ++_cMemberCount;
  return true;
}

uint8_t Team::delMember(uint8_t index) {
  if (index < kMaxTeamMemberCount && _members[index]._cIndex != kInvalidTeamIndex) {
    _members[index]._mpidTeam = bxMPID{};
    _members[index]._cIndex = kInvalidTeamIndex;
    --_cMemberCount;
  }
  return _cMemberCount;
}

TeamMember* Team::getMember(uint8_t index) {
  if (index >= kMaxTeamMemberCount || !_members[index].isValid()) return nullptr;
  return &_members[index];
}

bxMPID Team::getMemberMPID(uint8_t index) const {
  if (index >= kMaxTeamMemberCount || !_members[index].isValid()) return bxMPID{};
  return _members[index]._mpidSA;
}

TeamMember* Team::getMemberByDBID(uint32_t dbid) {
  for (TeamMember& member : _members)
    if (member.isValid() && member._nDBID == dbid) return &member;
  return nullptr;
}

bool Team::isCaptain(uint8_t index) const {
  return index < kMaxTeamMemberCount && index == _cCaptain;
}

void Team::clearMapImpl() {
  for (TeamMapImpl& record : _mapImpl) record = TeamMapImpl{};
}

void Team::setHeadIconTarget(uint32_t icon, const HeadIconTarget& target) {
  if (icon < kTeamHeadIconCount) _headIconTargets[icon] = target;
}

const char* Team::getName() {
  _sName[kMaxTeamNameLen - 1] = 0;
  return _sName;
}

void Team::setName(const char* name) { copyFixedText(_sName, kMaxTeamNameLen, name); }

const char* Team::getPassword() {
  _sPassword[kMaxTeamPasswordLen - 1] = 0;
  return _sPassword;
}

void Team::setPassword(const char* password) {
  copyFixedText(_sPassword, kMaxTeamPasswordLen, password);
}

bool Team::setCaptain(uint8_t slot) {
  if (slot >= kMaxTeamMemberCount || slot == _cCaptain) return false;
  _cCaptain = slot;
  return true;
}

void Team::setLootMode(int32_t mode) {
  if (static_cast<uint32_t>(mode) < LOOT_MODE_COUNT) _nLootMode = mode;
}

void Team::setAssignMode(int32_t mode) {
  if (static_cast<uint32_t>(mode) < ASSIGN_MODE_COUNT) _nAssignMode = mode;
}

void Team::setAssignRare(int32_t rare) {
  if (static_cast<uint32_t>(rare) < kAssignRareCount) _nAssignRare = rare;
}

}  // namespace zephrin

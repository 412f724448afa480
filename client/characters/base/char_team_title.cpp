// The team title over a team's captain (a button with the team's name and
// size, and a lock for a team with a join password) and the peerage icon
// over the head.
#include <cstdlib>
#include <string>

#include "client/characters/char_kind_points.h"
#include "client/characters/char_teams.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "head_widgets.h"
#include "zephrin/team.h"

namespace client::characters {

namespace {

// The option bit of the local player that shows every captain's title.
constexpr int32_t kTeamTitleOption = 44;
constexpr int32_t kTitleColour[4] = {255, 255, 0, 255};

void hide(HeadWidgetRef& widget) {
  if (widget) widget->setVisible(false);
}

const char* stringOrEmpty(const char* key) {
  const char* text = charKindPoints().findString(key);
  return text != nullptr ? text : "";
}

// The title's button in its colour, style and tooltip; false when the
// interface makes none.
bool makeTitleButton(HeadWidgetRef& button) {
  if (button) return true;
  button = makeHeadWidget("button");
  if (!button) return false;
  button->setColor(kTitleColour[0], kTitleColour[1], kTitleColour[2], kTitleColour[3]);
  if (const char* style = charKindPoints().findString("STRING_TEAM_TITLE_STYLE"))
    button->setStyle(style);
  button->setPrompt(stringOrEmpty("TEAM_TITLE_PROMPT"));
  return true;
}

// The lock with the icon the string table names; false when the interface
// makes none.
bool makeTitleLock(HeadWidgetRef& lock) {
  if (lock) return true;
  lock = makeHeadWidget("label");
  if (!lock) return false;
  showHeadIcon(*lock, std::atoi(stringOrEmpty("TEAM_ADD_PASSWORD_ICON")));
  return true;
}

}  // namespace

bool CClientCharBase::teamTitleShown() {
  zephrin::Team* team = charTeam(*this);
  if (team == nullptr || _cTeamIndex < 0 || _cTeamIndex >= zephrin::kMaxTeamMemberCount ||
      static_cast<uint8_t>(_cTeamIndex) != team->_cCaptain || team->_bNameShow == 0)
    return false;
  CClientCharBase* user = characterWorld().GetUser();
  const bool local = user != nullptr && user->getDBID() == getDBID();
  return local || charKindPoints().displayOption(kTeamTitleOption);
}

void CClientCharBase::updateTeamTitle() {
  zephrin::Team* team = charTeam(*this);
  const bool captain = team != nullptr && _cTeamIndex >= 0 &&
                       _cTeamIndex < zephrin::kMaxTeamMemberCount &&
                       static_cast<uint8_t>(_cTeamIndex) == team->_cCaptain;
  if (!_transform || _bVisible == 0 || !captain) {
    hide(_guiTeamLabel);
    hide(_guiTeamLock);
    return;
  }
  if (!makeTitleButton(_guiTeamLabel) || !makeTitleLock(_guiTeamLock)) return;
  const std::string caption = std::string(team->getName()) + "(" +
                              std::to_string(team->_cMemberCount) + "/" +
                              std::to_string(zephrin::kMaxTeamMemberCount) + ")";
  _guiTeamLabel->setCaption(caption.c_str());
  const bool shown = teamTitleShown();
  _guiTeamLabel->setVisible(shown);
  _guiTeamLock->setVisible(shown && team->getPassword()[0] != '\0');
  _guiTeamLabel->setEnable(team->_cMemberCount != zephrin::kMaxTeamMemberCount);
}

void CClientCharBase::changePeerageIcon(uint32_t iconId) {
  if (iconId == _nPeerageIcon) return;
  _nPeerageIcon = iconId;
  if (iconId == 0) {
    _bPeerageIconShown = 0;
    hide(_guiNodeE);
    return;
  }
  _bPeerageIconShown = 1;
  if (!_guiNodeE) _guiNodeE = makeHeadWidget("label");
  if (!_guiNodeE) return;
  showHeadIcon(*_guiNodeE, static_cast<int32_t>(iconId));
}

void CClientCharBase::removeHeadTitleWidgets() {
  destroyHeadWidget(_guiTeamLabel);
  destroyHeadWidget(_guiTeamLock);
  destroyHeadWidget(_guiNodeE);
  _bPeerageIconShown = 0;
  _nPeerageIcon = 0;
}

}  // namespace client::characters

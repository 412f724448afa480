// The head texts of a character: the name, guild and prefix lines and when
// they show, the captain tag of its team and the team head icon.
#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_base.h"

namespace client::characters {

void CClientCharBase::refreshHeadText() { charKindPoints().refreshHeadText(*this); }
void CClientCharBase::setGuildName(const char* text) {
  GuildName = text != nullptr ? text : "";
  refreshHeadText();
}
void CClientCharBase::SetDesc(const char* text) { setGuildName(text); }
void CClientCharBase::setTitle(uint8_t titleId) {
  _cPrefixKind = titleId;
  refreshHeadText();
}
void CClientCharBase::setTeam(const zephrin::Team*) {}
void CClientCharBase::setTeamHeadIcon(int32_t iconId) { _nTeamHeadIcon = iconId; }
void CClientCharBase::hideTeamHeadIcon() { _nTeamHeadIcon = -1; }
void CClientCharBase::updateTeamHeadIcon() {}

}  // namespace client::characters

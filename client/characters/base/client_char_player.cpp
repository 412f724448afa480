// CClientCharPlayer: the player's identity on top of the character base.
#include "client/characters/client_char_player.h"

namespace client::characters {

CClientCharPlayer::CClientCharPlayer(int32_t createKind) : CClientCharBase(createKind) {
  _nCharType = CHARTYPE_PLAYER;
}

void CClientCharPlayer::setMercenary(CClientCharBase* mercenary) {
  _mpidMercenary = mercenary != nullptr ? mercenary->MPID : orvix::kernel::bxMPID{};
}

}  // namespace client::characters

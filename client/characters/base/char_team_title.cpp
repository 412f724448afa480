// The team title over a team's captain and the peerage icon over the head.
#include "client/characters/client_char_base.h"

namespace client::characters {

void CClientCharBase::updateTeamTitle() {}
void CClientCharBase::changePeerageIcon(uint32_t) {}

}  // namespace client::characters

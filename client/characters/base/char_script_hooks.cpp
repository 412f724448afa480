// The script hooks of a character, its limited sounds, look queries,
// riding on a mount node, bone positions and rotations, the action the
// server orders and the pick test.
#include <string>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_base.h"

namespace client::characters {

void CClientCharBase::luaCharInitialize() {}
void CClientCharBase::luaCharRelease() {}
bool CClientCharBase::hasAttributeTable() { return false; }
uint32_t CClientCharBase::playLimitedSound(const char*, const orvix::math::Vector3f&) { return 0; }
int32_t CClientCharBase::getEquipLookByFormula(int32_t look, int32_t, int32_t) { return look; }
// The text after the comma is the second part (empty without a comma).
bool CClientCharBase::splitAtComma(const char* text, std::string& first, std::string& second) {
  if (text == nullptr || text[0] == '\0') return false;
  const std::string whole(text);
  const size_t comma = whole.find(',');
  if (comma == std::string::npos) {
    first = whole;
    second.clear();
    return true;
  }
  first = whole.substr(0, comma);
  second = whole.substr(comma + 1);
  return true;
}
void CClientCharBase::unMount() {}
void CClientCharBase::MountPetRide(bool ride) { charKindPoints().mountPetRide(*this, ride); }
orvix::math::Vector3f CClientCharBase::getBonePosition(const char*) { return _vPosition; }
orvix::math::Vector3f CClientCharBase::getEffectPosition(int32_t) { return _vPosition; }
void CClientCharBase::setBoneRotateDir(const char*, const orvix::math::Vector3f&) {}
void CClientCharBase::setActionFromServer(int32_t action) { setAction(action, 1); }
bool CClientCharBase::pickTest(const orvix::math::Vector3f&, const orvix::math::Vector3f&, float,
                               float&, bool) {
  return false;
}

}  // namespace client::characters

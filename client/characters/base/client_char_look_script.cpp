// The members of "ClientChar" on what is shown of the character: its look
// and cosplay looks, its look records, its model and the mount it rides, its head slots all
// together, its lines in the chat log, and the current map's riding and mercenary values.
#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/char_model_config.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/data/maps/map_info.h"
#include "client/data/text_outputs.h"
#include "orvix/engine/character/character.h"

namespace client::characters {
namespace {

int look(const CClientCharBase& c) { return static_cast<int>(c.getLook()); }

// The look that the look in force names for a shoulder id; 0 when it names
// none.
int shoulderLook(const CClientCharBase& c, int id) {
  if (c._pModelConfig == nullptr) return 0;
  const auto& shoulders = c._pModelConfig->_detail.shoulders;
  const auto found = shoulders.find(id);
  return found != shoulders.end() ? found->second : 0;
}

// Loaded once nothing loads any more and the model box has a size.
bool modelLoaded(const CClientCharBase& c) {
  if (c._bModelLoading != 0) return false;
  const float* half = &c._modelBox[3];
  return half[0] * half[0] + half[1] * half[1] + half[2] * half[2] > 1e-7f;
}

// Every head slot's node shown or hidden; the flag stays for the slots
// filled later.
void showAllHeadIcons(CClientCharBase& c, bool show) {
  c._abShowFlags[0] = show ? 1 : 0;
  for (const auto& icon : c._aHeadIcon)
    if (icon != nullptr) icon->setVisible(show);
}

// A line of the chat log's battle channel under the character's name, with
// the chat log's plain style; nil adds nothing.
constexpr uint32_t kBattleChannel = 9;
void addChatLine(const CClientCharBase& c, const char* text) {
  if (text != nullptr) cvdata::OutputChatLine(kBattleChannel, text, c.Name.c_str(), 0, 0, 2, -1);
}

// The look record as the scripts pass it: bytes 0 to 3 in the first word,
// bytes 4, 5 and 6 in the low three bytes of the second, each word lowest
// byte first.
void setLookInfo(CClientCharBase& c, uint32_t first, uint32_t second) {
  const uint8_t record[7] = {static_cast<uint8_t>(first),       static_cast<uint8_t>(first >> 8),
                             static_cast<uint8_t>(first >> 16), static_cast<uint8_t>(first >> 24),
                             static_cast<uint8_t>(second),      static_cast<uint8_t>(second >> 8),
                             static_cast<uint8_t>(second >> 16)};
  c.setLookInfo(record);
}

// The scripts' look ids are numbers; one below 0 names no look and shows
// look 0 like any other unknown id.
void setLook(CClientCharBase& c, int lookId, int x) {
  c.setLook(lookId >= 0 ? static_cast<uint32_t>(lookId) : 0xFFFFFFFFu, x);
}
void cosplay(CClientCharBase& c, int lookId, bool active) { c.Cosplay(lookId, active); }

void changeReputationIcon(CClientCharBase& c, unsigned int icon) { c.changeReputationIcon(icon); }

// The script's second value is not used.
void setHorse(CClientCharBase& c, int itemId, int) { c.setHorse(itemId); }

int mapMountQuality(const CClientCharBase&) {
  const cvdata::MapInfo* map = characterWorld().currentMapInfo();
  return map != nullptr ? map->mountQuality : 0;
}
bool mapAllowMercenary(const CClientCharBase&) {
  const cvdata::MapInfo* map = characterWorld().currentMapInfo();
  return map != nullptr && map->allowMercenary;
}

}  // namespace

void addClientCharLookMembers(luabind::class_<CClientCharBase, ActorLua>& character) {
  character.def("getLook", &look)
      .def("setLook", &setLook)
      .def("Cosplay", &cosplay)
      .def("pauseCosplay", &CClientCharBase::pauseCosplay)
      .def("continueCosplay", &CClientCharBase::continueCosplay)
      .def("addCosplay", &CClientCharBase::addCosplay)
      .def("removeCosplay", &CClientCharBase::removeCosplay)
      .def("setLookInfo", &setLookInfo)
      .def("getHairStyleIcon", &CClientCharBase::getHairStyleIcon)
      .def("SetModel", &CClientCharBase::setModel)
      .def("getShoulderLook", &shoulderLook)
      .def("Mount", &CClientCharBase::ShowPetRide)
      .def("setHorse", &setHorse)
      .def("isModelLoaded", &modelLoaded)
      .def("setShowAllHeadIcon", &showAllHeadIcons)
      .def("changeReputationIcon", &changeReputationIcon)
      .def("addBufferInfoToChatlog", &addChatLine)
      .def("getMapMountQuality", &mapMountQuality)
      .def("getMapAllowMercenary", &mapAllowMercenary);
}

}  // namespace client::characters

// The player's home: its slots, names, GM number and requests.
#include "client/game/home/client_home.h"

#include <lua.h>

#include <utility>

#include <luabind/luabind.hpp>

#include "client/game/messages/home_messages.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace cvgame::home {
namespace {

// Keeps the player's home slots and turns home actions into network requests. A request checks its
// arguments, builds a message and hands it to the send template, which encodes it for
// services_.keys.send. Names come from the text service, and useVip runs a Lua function instead of
// sending. The services are optional callbacks: a missing one is reported through absent, and its
// step is skipped or given a default. Instance passes only the config, so callbacks for it arrive
// through setServices.
constexpr const char* kZoneNames[] = {"HOME_ZONE_HUMAN", "HOME_ZONE_VAMPIRE", "HOME_ZONE_WEREWOLV"};
constexpr const char* kStyleNames[] = {"HOME_STYLE_PRIMARY",   "HOME_STYLE_SECONDARY",
                                       "HOME_STYLE_ADVANCED",  "HOME_STYLE_VILLATIC",
                                       "HOME_STYLE_CASTELLAR", "HOME_STYLE_FEUDAL"};
// Zones and styles count from 1, so 0 is invalid for both, and the name arrays are indexed by the
// value minus 1.
constexpr uint8_t kFirstZone = 1, kLastZone = 3, kFirstStyle = 1, kLastStyle = 6;

bool validZone(uint8_t zone) { return zone >= kFirstZone && zone <= kLastZone; }
bool validStyle(uint8_t style) { return style >= kFirstStyle && style <= kLastStyle; }

}  // namespace

ClientHome& ClientHome::Instance() {
  static ClientHome home(LoadHomeConfig());
  return home;
}

// keys_ is built from the member config_, since the parameter has been moved from by then; config_
// must therefore stay declared before keys_.
ClientHome::ClientHome(HomeConfig config, ClientHomeServices services)
    : config_(std::move(config)), keys_(config_), services_(std::move(services)) {
  // Each slot carries its own index, which is what useVip reads back from an item.
  for (int32_t slot = 0; slot < kHomeItemSlots; ++slot)
    items_[slot].cSlot = static_cast<uint8_t>(slot);
  for (int32_t slot = 0; slot < kHomePetSlots; ++slot)
    pets_[slot]._cPos = static_cast<uint8_t>(slot);
  keys_.setServices(services_.keys);
}

void ClientHome::setServices(ClientHomeServices services) {
  services_ = std::move(services);
  // Handed on again here, as keys_ would otherwise go on with the callbacks it got earlier.
  keys_.setServices(services_.keys);
}

// The pointer leads into the home's own array: callers must not free it, and an index out of range
// gives null.
zephrin::Item* ClientHome::getItem(int32_t slot) {
  return slot >= 0 && slot < kHomeItemSlots ? &items_[slot] : nullptr;
}

zephrin::PetData* ClientHome::getPet(int32_t slot) {
  return slot >= 0 && slot < kHomePetSlots ? &pets_[slot] : nullptr;
}

std::string ClientHome::text(const char* key) const {
  if (!services_.text) {
    absent("text");
    return {};
  }
  return services_.text(key);
}

std::string ClientHome::getZoneName(uint8_t zone) const {
  // Zone 2 reads kZoneNames[1], "HOME_ZONE_VAMPIRE", and looks up its text; an invalid zone gives
  // an empty string without a log line.
  return validZone(zone) ? text(kZoneNames[zone - kFirstZone]) : std::string();
}

std::string ClientHome::getStyleName(uint8_t style) const {
  return validStyle(style) ? text(kStyleNames[style - kFirstStyle]) : std::string();
}

void ClientHome::useVip(const zephrin::Item* item) {
  if (item == nullptr) return;
  // Taken out before the call so that the lambda captures a number, not the item pointer.
  const int32_t slot = item->cSlot;
  orvix::script::ScriptCall("luahome::usevip", [slot](lua_State* L) {
    luabind::object function;
    if (!LuaManager::getInstance()->getLuaObj(function, "lua_home_usevip", LUA_TFUNCTION)) return;
    function.push(L);
    lua_pushnumber(L, slot);
    // The function was pushed before its one argument, the order lua_pcall expects. On failure Lua
    // leaves its message on the stack, and the exception carries the state on to whoever catches
    // it.
    if (lua_pcall(L, 1, 0, 0) != 0) throw luabind::error(L);
  });
}

void ClientHome::setGmValue(int32_t value) {
  // Stored before the fetch, so the new value already holds while the callback runs.
  gmValue_ = value;
  if (services_.fetchHomePets)
    services_.fetchHomePets();
  else
    absent("fetchHomePets");
}

bool ClientHome::checkCanCreatHome(uint8_t zone, uint8_t style) const {
  if (!validZone(zone)) {
    orvix::kernel::LogError("[ClientHome::checkCanCreatHome]: invalid zone<%d> \r\n", zone);
    return false;
  }
  if (!validStyle(style)) {
    orvix::kernel::LogError("[ClientHome::checkCanCreatHome]: invalid style<%d> \r\n", style);
    return false;
  }
  return true;
}

template <class Request>
void ClientHome::send(const Request& request) {
  if (!services_.keys.send) {
    absent("send");
    return;
  }
  // The buffer lives only until this function returns, so the callback must not keep the pointer.
  msg::Bytes bytes;
  msg::encode(request, bytes);
  services_.keys.send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void ClientHome::requestBuy(uint8_t zone, uint8_t style) {
  if (!validZone(zone)) {
    orvix::kernel::LogError("[ClientHome::requestBuy]: invalid zone<%d> \r\n", zone);
    return;
  }
  if (!validStyle(style)) {
    orvix::kernel::LogError("[ClientHome::requestBuy]: invalid style<%d> \r\n", style);
    return;
  }
  // Starting from kNoSlot makes a missing firstFreeSlot end like full slots: the hint is shown and
  // nothing is sent.
  uint8_t free = kNoSlot;
  if (services_.keys.firstFreeSlot)
    free = services_.keys.firstFreeSlot();
  else
    absent("firstFreeSlot");
  if (free == kNoSlot) {
    if (services_.keys.showHint)
      services_.keys.showHint("STRING_ITEM_FULL");
    else
      absent("showHint");
    return;
  }
  send(msg::HomeBuy{.zone = zone, .style = style});
}

int32_t ClientHome::goHome(int32_t value) {
  // Only the low 8 bits are sent: 300 goes out as 44.
  send(msg::HomeGo{.value = static_cast<uint8_t>(value)});
  return 2;
}

int32_t ClientHome::setsale(uint8_t zone, bool flag) {
  send(msg::HomeSetSale{.zone = zone, .flag = static_cast<uint8_t>(flag ? 1 : 0)});
  return 1;
}

void ClientHome::requestEnterHome(uint8_t zone, uint16_t address) {
  // Address 0 is refused along with a bad zone, both without a log line.
  if (!validZone(zone) || address == 0) return;
  send(msg::HomeEnter::byAddress(zone, address));
}

void ClientHome::requestEnterHomeByRoomID(uint32_t room) {
  if (room == 0) return;
  send(msg::HomeEnter::byRoom(room));
}

void ClientHome::requestEnterHomeByHomeName(std::string_view name) {
  if (name.empty()) return;
  send(msg::HomeEnter::byHomeName(name));
}

void ClientHome::requestEnterHomeByPlayerName(std::string_view name) {
  if (name.empty()) return;
  send(msg::HomeEnter::byPlayerName(name));
}

void ClientHome::leavehome() {
  // Stays 0 when the service is missing, and the leave request is sent all the same.
  int32_t mapInstance = 0;
  if (services_.mapInstanceId)
    mapInstance = services_.mapInstanceId();
  else
    absent("mapInstanceId");
  send(msg::HomeLeave::ofMapInstance(static_cast<uint32_t>(mapInstance)));
}

void ClientHome::requestChangeHomeName(uint8_t zone, uint16_t address, std::string_view name) {
  if (!validZone(zone)) {
    orvix::kernel::LogError("[ClientHome::requestChangeHomeName]: invalid zone<%d> \r\n", zone);
    return;
  }
  if (name.empty()) {
    orvix::kernel::LogError("[ClientHome::requestChangeHomeName]: empty name! \r\n");
    return;
  }
  // Renaming to the current name is refused before the keyword filter is asked.
  if (name == nameText()) {
    orvix::kernel::LogError("[ClientHome::requestChangeHomeName]: same name! \r\n");
    return;
  }
  const std::string wanted(name);
  if (!services_.keywordFiltered) {
    absent("keywordFiltered");
  } else if (services_.keywordFiltered(wanted)) {
    // A filtered name ends here without a log line, unlike the refusals above.
    return;
  }
  msg::HomeChangeName request;
  request.home = {zone, address};
  request.setName(wanted);
  send(request);
}

}  // namespace cvgame::home

// The home's script classes and "g_ClientHome". Zones, styles and slots
// arrive from the scripts as numbers and are cut to the request's width
// (a byte, or 16 bits for an address), as the requests carry them. The
// renting, resting, bed, pet feed and display answers are the server's
// business: here they answer with fixed values and do nothing.
#include "client/game/home/client_home_script.h"

#include <lua.h>

#include <cstdint>
#include <luabind/iterator_policy.hpp>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/bindings/binding_steps.h"
#include "client/bindings/item_functions.h"
#include "client/game/home/client_home.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace cvgame::home {
namespace {

constexpr int kHomeBindingStep = 8;

// Keeps the low eight bits and refuses nothing: 257 becomes 1 and -1 becomes 255.
uint8_t low8(int32_t value) { return static_cast<uint8_t>(value); }
// Keeps the low sixteen bits, so 65536 becomes 0 and -1 becomes 65535.
uint16_t low16(int32_t value) { return static_cast<uint16_t>(value); }

// The unnamed parameters here and below still matter: luabind matches a script's call against
// them, so dropping one would make existing calls fail to match.
int32_t getPetFeed(ClientHome&, int32_t) { return 0; }
int32_t renthome(ClientHome&, int32_t, int32_t, bool) { return 2; }
void showItem(ClientHome&, int32_t) {}
void showPetBox(ClientHome&, int32_t) {}
int32_t homerest(ClientHome&, int32_t) { return 0; }
int32_t getbed(ClientHome&) { return 0; }
bool isYourBed(ClientHome&, int32_t) { return false; }

// Registered under two script names, setsale and saleHome, so a change here reaches both.
int32_t setsale(ClientHome& home, int32_t zone, bool flag) {
  return home.setsale(low8(zone), flag);
}
bool checkCanCreatHome(const ClientHome& home, int32_t zone, int32_t style) {
  return home.checkCanCreatHome(low8(zone), low8(style));
}
void requestBuy(ClientHome& home, int32_t zone, int32_t style) {
  home.requestBuy(low8(zone), low8(style));
}
void requestEnterHome(ClientHome& home, int32_t zone, int32_t address) {
  home.requestEnterHome(low8(zone), low16(address));
}
// A room id keeps its full 32 bits; unlike zones and addresses it is not cut.
void requestEnterHomeByRoomID(ClientHome& home, uint32_t room) {
  home.requestEnterHomeByRoomID(room);
}
void requestEnterHomeByHomeName(ClientHome& home, const std::string& name) {
  home.requestEnterHomeByHomeName(name);
}
void requestEnterHomeByPlayerName(ClientHome& home, const std::string& name) {
  home.requestEnterHomeByPlayerName(name);
}
void requestChangeHomeName(ClientHome& home, int32_t zone, int32_t address,
                           const std::string& name) {
  home.requestChangeHomeName(low8(zone), low16(address), name);
}

// The slot goes on uncut, since HomeKeys checks the full number against the inventory. Cutting it
// here would turn 256 into slot 0 and let it pass that check.
void changeLock(ClientHome& home, int32_t slot) { home.keys().changeLock(slot); }
void copyKey(ClientHome& home, int32_t slot) { home.keys().copyKey(low8(slot)); }
// Answers 1 when a request was sent and 0 when HomeKeys refused the slot, the weeks, the key or
// the number of pay items held.
int32_t payrental(ClientHome& home, int32_t slot, int32_t weeks) {
  return home.keys().payRental(slot, weeks);
}
void usevip(ClientHome& home, int32_t vipSlot, int32_t keySlot) {
  home.keys().useVipOnKey(vipSlot, keySlot);
}
// Gives kNoZone for a slot that is out of range, empty or holds none of the four configured key
// items.
int32_t getkeyzone(const ClientHome& home, int32_t slot) { return home.keys().getKeyZone(slot); }

// The flag is a template argument, so each instance is a plain function luabind can bind and the
// script passes only the zone. A zone of -1 lists the keys of every zone.
template <uint32_t Flag>
void freshKeys(ClientHome& home, int32_t zone) {
  home.keys().freshKeyList(Flag, zone);
}
// Hands out the list itself and not a copy, and return_stl_iterator walks it in place. The
// matching fresh function clears that list, so scripts call it before a loop and not inside one.
template <uint32_t Flag>
const std::vector<HomeKeyInfo>& keyList(const ClientHome& home) {
  return home.keys().keyList(Flag);
}

std::string keyText(const HomeKeyInfo& key) { return key.nStr; }

// The record is packed: its fields are copied, never referenced.
using zephrin::HomeBase;
int32_t zone(const HomeBase& home) { return home._nZone; }
// Stores the low byte, the same cut the requests use, so a script that sets 257 reads back 1.
void setZone(HomeBase& home, int32_t zone) { home._nZone = low8(zone); }
int32_t address(const HomeBase& home) { return home._nAddress; }
void setAddress(HomeBase& home, int32_t address) { home._nAddress = low16(address); }
uint32_t mapImplId(const ClientHome& home) { return home._nMapImplID; }
void setMapImplId(ClientHome& home, uint32_t id) { home._nMapImplID = id; }

// The order of the classes matters: luabind needs a base registered before the classes derived
// from it, so the chain runs from HomeBase through HomeRent and HomeData to ClientHome. Script
// names are bound here, so renaming a string breaks the scripts that use it.
void registerClasses(lua_State* L) {
  using luabind::class_;
  luabind::module(
      L)[class_<HomeBase>("HomeBase")
             .property("_nZone", &zone, &setZone)
             .property("_nAddress", &address, &setAddress),
         class_<zephrin::HomeRent, HomeBase>("HomeRent"),
         class_<zephrin::HomeData, zephrin::HomeRent>("HomeData"),
         class_<HomeKeyInfo>("HomeKey")
             .def_readonly("nPos", &HomeKeyInfo::nPos)
             .property("nStr", &keyText),
         class_<ClientHome, zephrin::HomeData>("ClientHome")
             .property("_nMapImplID", &mapImplId, &setMapImplId)
             .def("getPetFeed", &getPetFeed)
             .def("getItem", &ClientHome::getItem)
             .def("getPet", &ClientHome::getPet)
             .def("setsale", &setsale)
             .def("saleHome", &setsale)
             .def("renthome", &renthome)
             .def("showItem", &showItem)
             .def("showPetBox", &showPetBox)
             .def("homerest", &homerest)
             .def("leavehome", &ClientHome::leavehome)
             .def("getbed", &getbed)
             .def("goHome", &ClientHome::goHome)
             .def("changeLock", &changeLock)
             .def("copyKey", &copyKey)
             .def("payrental", &payrental)
             .def("isYourBed", &isYourBed)
             .def("usevip", &usevip)
             .property("chiefkeys", &keyList<kChiefKeyFunction>, luabind::return_stl_iterator)
             .property("subkeys", &keyList<kSubKeyFunction>, luabind::return_stl_iterator)
             .property("titlekeys", &keyList<kTitleDeedFunction>, luabind::return_stl_iterator)
             .def("freshchiefkey", &freshKeys<kChiefKeyFunction>)
             .def("freshsubkey", &freshKeys<kSubKeyFunction>)
             .def("freshtitle", &freshKeys<kTitleDeedFunction>)
             .def("getkeyzone", &getkeyzone)
             .def("checkCanCreatHome", &checkCanCreatHome)
             .def("requestBuy", &requestBuy)
             .def("requestEnterHome", &requestEnterHome)
             .def("requestEnterHomeByRoomID", &requestEnterHomeByRoomID)
             .def("requestEnterHomeByHomeName", &requestEnterHomeByHomeName)
             .def("requestEnterHomeByPlayerName", &requestEnterHomeByPlayerName)
             .def("requestChangeHomeName", &requestChangeHomeName)];
}

}  // namespace

// Does nothing without a Lua state. Otherwise it registers the classes if still needed and then
// publishes the home.
void RegisterHomeScript(lua_State* L, ClientHome& home) {
  if (L == nullptr) return;
  if (orvix::script::beginScriptRegistration(L, "ClientHome")) registerClasses(L);
  // Set on each call, even when the classes were already registered. It must follow the
  // registration, as luabind cannot convert a ClientHome pointer of an unknown class. Lua gets a
  // plain pointer and does not own it, so the home has to outlive the state.
  luabind::globals(L)["g_ClientHome"] = &home;
}

// Takes no arguments so that it can serve as a binding step. The Lua state is asked for when the
// step runs, not when it is installed.
void ClientHome::registerScript() {
  RegisterHomeScript(LuaManager::getInstance()->getCurrentState(), Instance());
}

void InstallClientHomeBindings() {
  // The static's initializer runs once, so calling this function again installs nothing twice.
  static const bool installed = [] {
    cvbind::setBindingStep(kHomeBindingStep, &ClientHome::registerScript);
    // Reads the id at each call, so scripts get the present value and not the one at installation.
    // The cast makes an id above 2147483647 negative.
    cvbind::itemScriptPoints().homeId = [] {
      return static_cast<int32_t>(ClientHome::Instance()._nMapImplID);
    };
    return true;
  }();
  (void)installed;
}

}  // namespace cvgame::home

// The item-information, item-set and buff records of the client as script
// classes. The item set's pieces and embed effects are read by index 0..4;
// any other index gives 0 or nil.
#include "client/bindings/record_classes.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "client/bindings/item_functions.h"
#include "client/data/item_db.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "zephrin/item_info.h"

namespace cvbind {
namespace {

// These numbers are the slots under which installRecordClasses hands the two registration
// functions to setBindingStep.
constexpr int kItemClassesStep = 14;
constexpr int kBuffInfoStep = 24;
// This one bound guards both the items and the embedEffects arrays, so both must hold at least
// this many entries.
constexpr int kSetPieces = 5;

// The index counts from 0, unlike a Lua array: 0 reads the first piece and 4 the last, while 5 or
// -1 gives 0 without touching the array.
uint32_t setItemId(const cvdata::ItemSetClient& set, int index) {
  return index >= 0 && index < kSetPieces ? set.items[index] : 0;
}
luabind::object embedEffectName(const cvdata::ItemSetClient& set, int index) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // The range test has to come before the array read below. The manager's empty value stands in
  // for a name, so a script can loop past the end without raising an error.
  if (index < 0 || index >= kSetPieces) return LuaManager::getInstance()->emptyValue();
  return luabind::object(L, set.embedEffects[index]);
}

// Scripts read the icon as an unsigned number: a negative icon is its 32
// bits taken unsigned.
uint32_t buffIcon(const cvdata::BuffInfoClient& buff) { return static_cast<uint32_t>(buff._nIcon); }

}  // namespace

// The state is tested for null before beginScriptRegistration uses it, and a false answer from
// that call leaves the classes unregistered.
void regItemSetLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regItemSetLua")) return;
  using luabind::class_;
  using zephrin::ItemInfoClient;
  // luabind resolves a base class while it registers the derived one, so ItemInfoBase and ItemSet
  // must already be known to this state. The two getters are free functions whose first parameter
  // is the set, which makes them methods: a script calls set:getItemID(0).
  luabind::module(L)[class_<ItemInfoClient, zephrin::ItemInfoBase>("ItemInfoClient")
                         .def_readonly("sName", &ItemInfoClient::sName)
                         .def_readonly("sDesc", &ItemInfoClient::sDesc)
                         .def_readonly("wIcon", &ItemInfoClient::wIcon)
                         .def_readonly("wSoundPick", &ItemInfoClient::wSoundPick)
                         .def_readonly("wShow", &ItemInfoClient::wShow),
                     manufactureDialogScope(),
                     class_<cvdata::ItemSetClient, zephrin::ItemSet>("ItemSetClient")
                         .def("getItemID", &setItemId)
                         .def("getEmbedEffectName", &embedEffectName)];
}

void regBuffInfoLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regBuffInfoLua")) return;
  using cvdata::BuffInfoClient;
  using luabind::class_;
  // The icon goes through a getter because its type changes on the way out; the other fields are
  // bound directly and scripts can only read them.
  luabind::module(L)[class_<BuffInfoClient, zephrin::BuffInfo>("BuffInfoClient")
                         .property("_nIcon", &buffIcon)
                         .def_readonly("_nFx_Init_Pos", &BuffInfoClient::_nFx_Init_Pos)
                         .def_readonly("_nFx_Hold_Pos", &BuffInfoClient::_nFx_Hold_Pos)
                         .def_readonly("_sName", &BuffInfoClient::_sName)
                         .def_readonly("_sDesc", &BuffInfoClient::_sDesc)
                         .def_readonly("_sFx_Init", &BuffInfoClient::_sFx_Init)
                         .def_readonly("_sFx_Hold", &BuffInfoClient::_sFx_Hold)
                         .def_readonly("_sSound_Init", &BuffInfoClient::_sSound_Init)];
}

// The static makes the installation run once, and later calls return the stored result. If the
// first step is refused, the && leaves the buff step unset.
bool installRecordClasses() {
  static const bool installed = setBindingStep(kItemClassesStep, &regItemSetLua) &&
                                setBindingStep(kBuffInfoStep, &regBuffInfoLua);
  return installed;
}

}  // namespace cvbind

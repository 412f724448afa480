// The inventory's bridges to the game's scripts: confirmation boxes, the
// item-strengthening and experience-formula windows, item use conditions,
// signing, spouse favour and the script containers.
#include <luabind/luabind.hpp>

#include <cstdint>

#include "character/equip/equip_services.h"
#include "client/dialogs/items/dlg_item.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// The helpers build on each other: fieldOfType checks one step, callGlobal and
// callStrengthenDialog chain such steps down to a function and call it, and isTrue or asFlag reads
// the answer. The dialog's methods run these inside ScriptCall or ScriptCallResult.
LuaManager& manager() { return *LuaManager::getInstance(); }

// parent[name] into out when it has the type. With a label a miss is
// logged under it; without one it is quiet.
bool fieldOfType(const luabind::object& parent, const char* name, int type, const char* label,
                 luabind::object& out) {
  const luabind::object value = parent[name];
  // out is assigned only after the type has matched, so on a miss the caller's object keeps what
  // it had.
  if (!manager().checkObjType(value, type, label != nullptr, label != nullptr ? label : ""))
    return false;
  out = value;
  return true;
}

// A global is simply a field of the globals table, so the same check and the same labels apply.
bool globalTable(const char* name, const char* label, luabind::object& out) {
  return fieldOfType(manager().getGlobals(), name, LUA_TTABLE, label, out);
}

// table.function(args...) of a global table, both looked up quietly; the
// answer goes into answer. False when there was nothing to call.
template <class... Args>
bool callGlobal(const char* table, const char* function, luabind::object& answer,
                const Args&... args) {
  luabind::object owner;
  luabind::object callee;
  // The function is looked up only once its table is known to be one; the || stops at the first
  // miss.
  if (!globalTable(table, nullptr, owner) ||
      !fieldOfType(owner, function, LUA_TFUNCTION, nullptr, callee))
    return false;
  // The owner table is not passed along, so the script function must be written without self.
  // callStrengthenDialog does pass its dialog.
  answer = luabind::call_function<luabind::object>(callee, args...);
  return true;
}

// The labels of the three steps ItemStrengthen, its dialog and the
// dialog's method; a failed call is logged under the last.
using StepLabels = const char* const[3];

// ItemStrengthen.<dialog>:<method>(args...), each step checked under its
// label. False when there was nothing to call.
template <class... Args>
bool callStrengthenDialog(const char* dialogName, const char* method, StepLabels& labels,
                          luabind::object& answer, const Args&... args) {
  luabind::object strengthen;
  luabind::object dialog;
  luabind::object callee;
  // Each step has its own label, so the log shows which of the three was missing. The search stops
  // at the first miss.
  if (!globalTable("ItemStrengthen", labels[0], strengthen) ||
      !fieldOfType(strengthen, dialogName, LUA_TTABLE, labels[1], dialog) ||
      !fieldOfType(dialog, method, LUA_TFUNCTION, labels[2], callee))
    return false;
  // The dialog goes in as the first argument, as the script's colon call would do, so that the
  // method receives its self.
  answer = luabind::call_function<luabind::object>(callee, dialog, args...);
  return true;
}

// The order of the labels must follow the lookups in callStrengthenDialog: the global table, the
// dialog, then the method.
constexpr StepLabels kComposeVisible = {
    "[CDlgItem::isComposeDlgVisible] - ItemStrengthen",
    "[CDlgItem::isComposeDlgVisible] - ItemStrengthen.ComposeDlg",
    "[CDlgItem::isComposeDlgVisible] - ItemStrengthen.ComposeDlg:isVisible"};
constexpr StepLabels kComposeAdd = {
    "[CDlgItem::addItemToComposeDlg] - ItemStrengthen",
    "[CDlgItem::addItemToComposeDlg] - ItemStrengthen.ComposeDlg",
    "[CDlgItem::addItemToComposeDlg] - ItemStrengthen.ComposeDlg:addItem"};
constexpr StepLabels kQualityVisible = {
    "[CDlgItem::isUpgradeQualityDlgVisible] - ItemStrengthen",
    "[CDlgItem::isUpgradeQualityDlgVisible] - ItemStrengthen.UpgradeQualityDlg",
    "[CDlgItem::isUpgradeQualityDlgVisible] - ItemStrengthen.UpgradeQualityDlg:isVisible"};
constexpr StepLabels kQualityAdd = {
    "[CDlgItem::additemToUpgradeQualityDlg] - ItemStrengthen",
    "[CDlgItem::additemToUpgradeQualityDlg] - ItemStrengthen.UpgradeQualityDlg",
    "[CDlgItem::additemToUpgradeQualityDlg] - ItemStrengthen.UpgradeQualityDlg:addItem"};

// A boolean answer that is true.
bool isTrue(const luabind::object& answer) {
  // The type is tested before the cast. A script that answers 1 instead of true is read as false
  // here; asFlag accepts both.
  return luabind::type(answer) == LUA_TBOOLEAN && luabind::object_cast<bool>(answer);
}

// An answer read as a flag: a boolean, or a number other than 0.
bool asFlag(const luabind::object& answer) {
  // Numbers are handled here and the rest is left to isTrue, so 1 and true count as set, while 0,
  // nil and strings do not.
  if (luabind::type(answer) == LUA_TNUMBER) return luabind::object_cast<double>(answer) != 0;
  return isTrue(answer);
}

// An object that was never set has no type to ask for, so validity is tested first.
bool present(const luabind::object& value) {
  return value.is_valid() && luabind::type(value) != LUA_TNIL;
}

// The user's script object, or nil without a user.
luabind::object userOrNil(lua_State* L) {
  // The scripts get an explicit nil when there is no user, so the number and order of their
  // arguments stay the same.
  luabind::object user = equip_services::UserScriptObject(L);
  return present(user) ? user : manager().emptyValue();
}

bool dialogState(const char* table, const char* label) {
  return orvix::script::ScriptCallResult(label, false, [&](lua_State*) {
    luabind::object answer;
    // The answer is read only after a successful call. A missing table or function therefore means
    // that the window is not open.
    return callGlobal(table, "getDlgState", answer) && asFlag(answer);
  });
}

bool strengthenDialogVisible(const char* dialogName, StepLabels& labels) {
  return orvix::script::ScriptCallResult(labels[2], false, [&](lua_State*) {
    luabind::object answer;
    // Only a boolean true counts as visible here, unlike dialogState, which also takes numbers.
    return callStrengthenDialog(dialogName, "isVisible", labels, answer) && isTrue(answer);
  });
}

// The method's answer is dropped. If the dialog or its method is missing, nothing is added and the
// miss is logged under its label.
void addToStrengthenDialog(const char* dialogName, StepLabels& labels, uint8_t slot) {
  orvix::script::ScriptCall(labels[2], [&](lua_State*) {
    luabind::object answer;
    callStrengthenDialog(dialogName, "addItem", labels, answer, int32_t{slot});
  });
}

}  // namespace

// There can be two confirmation boxes, one of the scripts and one of the client. The scripts are
// asked first and their answer is ignored, so the client's box is dealt with in either case.
void CDlgItem::tryCloseEnsureGUI() {
  orvix::script::ScriptCall("CDlgItem::tryCloseEnsureGUI", [](lua_State*) {
    luabind::object answer;
    callGlobal("Ensure", "tryCloseEnsureGUI", answer);
  });
  // The box destroys itself when one of its buttons closes it: only a box
  // the manager still holds is destroyed here, so a closed one is never
  // touched again.
  orvix::engine::CDlgMgr& dialogs = orvix::engine::CDlgMgr::instance();
  if (dialogs.isRegistered(pendingConfirmation_)) dialogs.destroyDialog(pendingConfirmation_);
  // Cleared even when the box was already gone, so a second call has nothing left to destroy.
  pendingConfirmation_ = nullptr;
}

// Asks the script table for getDlgState, so a number other than 0 also counts as open. The inject
// window is asked in the same way.
bool CDlgItem::getLuaFmtExpExtractDlgVisible() const {
  return dialogState("FmtExpExtract", "CDlgItem::getLuaFmtExpExtractDlgVisible");
}

bool CDlgItem::getLuaFmtExpInjectDlgVisible() const {
  return dialogState("FmtExpInject", "CDlgItem::getLuaFmtExpInjectDlgVisible");
}

bool CDlgItem::isComposeDlgVisible() const {
  return strengthenDialogVisible("ComposeDlg", kComposeVisible);
}

void CDlgItem::addItemToComposeDlg(uint8_t slot) const {
  addToStrengthenDialog("ComposeDlg", kComposeAdd, slot);
}

bool CDlgItem::isUpgradeQualityDlgVisible() const {
  return strengthenDialogVisible("UpgradeQualityDlg", kQualityVisible);
}

void CDlgItem::additemToUpgradeQualityDlg(uint8_t slot) const {
  addToStrengthenDialog("UpgradeQualityDlg", kQualityAdd, slot);
}

// Without the script function there is no condition to fail, so the item counts as usable. The
// neighbouring checks answer false in that case.
bool CDlgItem::luaCheckItemUseFunc(uint32_t valueX, uint32_t valueY) const {
  return orvix::script::ScriptCallResult(
      "[CDlgItem::luaCheckItemUseFunc] ", true, [&](lua_State* L) {
        luabind::object answer;
        // valueY is passed before valueX, the reverse of this method's own order. Both go as
        // double, which holds every 32-bit value exactly.
        if (!callGlobal("Func", "checkConditionExe", answer, static_cast<double>(valueY),
                        static_cast<double>(valueX), userOrNil(L)))
          return true;
        return asFlag(answer);
      });
}

bool CDlgItem::isItemCanSigned(uint8_t slot) const {
  return orvix::script::ScriptCallResult(
      "[CDlgItem::isItemCanSigned] ItemManager.checkItemCanSigned", false, [&](lua_State*) {
        luabind::object items;
        luabind::object callee;
        // A missing ItemManager table is logged, while a missing function passes quietly. Both
        // mean that the item cannot be signed.
        if (!globalTable("ItemManager", "ItemManager", items) ||
            !fieldOfType(items, "checkItemCanSigned", LUA_TFUNCTION, nullptr, callee))
          return false;
        return isTrue(luabind::call_function<luabind::object>(callee, int32_t{slot}));
      });
}

bool CDlgItem::checkNeedShowEnsure(uint32_t itemId, int32_t slot) const {
  return orvix::script::ScriptCallResult("CDlgItem::checkNeedShowEnsure", false, [&](lua_State*) {
    luabind::object callee;
    // The dotted path is resolved in one step. If it does not lead to a function, no confirmation
    // is asked for.
    if (!manager().getLuaObj(callee, "ItemManager.checkNeedShowEnsure", LUA_TFUNCTION))
      return false;
    return isTrue(
        luabind::call_function<luabind::object>(callee, static_cast<double>(itemId), slot));
  });
}

// Both lookups are labelled, so a missing table or function is logged and the condition counts as
// not met.
bool CDlgItem::testConditionSpouseFavor(uint32_t value, int32_t userKind, int32_t show) const {
  return orvix::script::ScriptCallResult(
      "[CDlgItem::testConditionSpouseFavor] Sociality.testConditionSpouseFavor", false,
      [&](lua_State* L) {
        const luabind::object user = equip_services::UserScriptObject(L);
        // The favour is tested for a user, so without one the answer is false and the script is
        // not called.
        if (!present(user)) return false;
        luabind::object sociality;
        luabind::object callee;
        if (!globalTable("Sociality", "Sociality", sociality) ||
            !fieldOfType(sociality, "testConditionSpouseFavor", LUA_TFUNCTION,
                         "Sociality.testConditionSpouseFavor", callee))
          return false;
        // value packs two 16-bit numbers that the script takes separately: 0x00050002 gives 2 as
        // the low half and 5 as the high half.
        const int32_t lowHalf = static_cast<int32_t>(value & 0xFFFF);
        const int32_t highHalf = static_cast<int32_t>(value >> 16);
        // Only the low byte of the kind reaches the script, so 257 arrives as 1.
        const int32_t kind = static_cast<uint8_t>(userKind);
        return isTrue(luabind::call_function<luabind::object>(callee, user, lowHalf, highHalf, kind,
                                                              show != 0));
      });
}

bool CDlgItem::isLuaContainerVisible(int32_t n) const {
  return orvix::script::ScriptCallResult(
      "[CDlgItem::isLuaContainerVisible] Container.isLuaContainerVisiable", false, [&](lua_State*) {
        luabind::object container;
        luabind::object callee;
        if (!globalTable("Container", "Container", container) ||
            !fieldOfType(container, "isLuaContainerVisiable", LUA_TFUNCTION, nullptr, callee))
          return false;
        // The script may answer with a boolean or a number; anything else counts as not visible.
        return asFlag(luabind::call_function<luabind::object>(callee, n));
      });
}

}  // namespace client::dialogs

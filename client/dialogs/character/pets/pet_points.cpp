// The attribute-point editor on the working copy of the selected pet: the
// unspent points are a number of their own, which the points text only
// shows; adds and take-backs change the working copy's base values, and
// the confirmation sends them (request 547).
#include <array>
#include <cmath>
#include <cstdio>

#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_scripts.h"
#include "client/game/messages/pet_messages.h"
#include "orvix/engine/gui/widget.h"
#include "pet_action_scripts.h"
#include "script/script_call.h"

#include <luabind/luabind.hpp>

namespace client::dialogs {

namespace {

// Edits attribute points on a working copy, so the pet's own record stays unchanged and serves as
// the lower limit for take-backs. beginPointEditing fills the copy and the count of unspent points
// and has to run before the edits; addPoint and takeBackPoint then move one point at a time
// between that count and a base value, tell the scripts, and redraw texts and buttons.
// confirmPoints sends the resulting base values. The attribute number is an index shared by the
// tables, the switches, the button names and the request.
constexpr const char* kTexts[CDlgPet::kPetAttributes] = {"pet.statictext.str", "pet.statictext.vit",
                                                         "pet.statictext.agi", "pet.statictext.int",
                                                         "pet.statictext.sta"};
// Has to keep the order of kTexts and of the switches below: number 3 is Int and number 4 is Sta
// in all of them. A changed order in one place would show or clear the wrong attribute.
constexpr const char* kScriptNames[CDlgPet::kPetAttributes] = {"_nStr", "_nVit", "_nAgi", "_nInt",
                                                               "_nSta"};

// The record is packed: its fields are read and written by value.
uint16_t baseOf(const zephrin::PetData& record, int32_t attribute) {
  // The default branch takes 4 and also any number out of range, so callers bound the attribute
  // before they get here.
  switch (attribute) {
    case 0: return record._wStr;
    case 1: return record._wVit;
    case 2: return record._wAgi;
    case 3: return record._wInt;
    default: return record._wSta;
  }
}

void setBase(zephrin::PetData& record, int32_t attribute, uint16_t value) {
  switch (attribute) {
    case 0: record._wStr = value; break;
    case 1: record._wVit = value; break;
    case 2: record._wAgi = value; break;
    case 3: record._wInt = value; break;
    default: record._wSta = value; break;
  }
}

uint16_t rateOf(const zephrin::PetData& record, int32_t attribute) {
  switch (attribute) {
    case 0: return record._wStrRate;
    case 1: return record._wVitRate;
    case 2: return record._wAgiRate;
    case 3: return record._wIntRate;
    default: return record._wStaRate;
  }
}

// "ClientPet_ExtDataInLua.UIOperation.CancelAddPoint", which puts the
// script side of the working copy back to the pet's.
void cancelAddPoint() {
  orvix::script::ScriptCall("[CDlgPet::luaCancelAddPoint]", [&](lua_State* L) {
    const luabind::object extension = luabind::globals(L)["ClientPet_ExtDataInLua"];
    // Each level is tested before it is indexed, so scripts without this table or function simply
    // leave the call without effect.
    if (luabind::type(extension) != LUA_TTABLE) return;
    const luabind::object operations = extension["UIOperation"];
    if (luabind::type(operations) != LUA_TTABLE) return;
    const luabind::object cancel = operations["CancelAddPoint"];
    if (luabind::type(cancel) == LUA_TFUNCTION) luabind::call_function<void>(cancel);
  });
}

}  // namespace

void CDlgPet::showPointsText() {
  if (orvix::engine::Widget* text = findCtrl("pet.statictext.addPoint"))
    text->setCaptionF("%d", unspentPoints_);
  const zephrin::PetData& working = table_.workingCopy().petData;
  for (int32_t a = 0; a < kPetAttributes; ++a) {
    orvix::engine::Widget* text = findCtrl(kTexts[a]);
    if (text == nullptr) continue;
    // The text shows the value computed from base, rate and level, cut to a whole number, and not
    // the raw base that the buttons change.
    const double value =
        PetComputedAttribute(baseOf(working, a), rateOf(working, a), working._cLevel);
    text->setCaptionF("%d", static_cast<int32_t>(value));
  }
}

void CDlgPet::beginPointEditing() {
  ClientPetData* record = table_.pet(table_.selected());
  ClientPetData& working = table_.workingCopy();
  // Set to zero first, so that with no pet selected the text shows 0 and the add buttons are
  // disabled.
  unspentPoints_ = 0;
  if (record != nullptr) {
    working.init();
    working.petData = record->petData;
    PetLuaInitData(working, record);
    // Runs after PetLuaInitData has set up the script side of the working copy from the pet.
    cancelAddPoint();
    // From here on this count is the one that changes; the _wAddPoint field inside the working
    // copy is left as copied.
    unspentPoints_ = record->petData._wAddPoint;
  }
  showPointsText();
  refreshPointButtons();
}

void CDlgPet::addPoint(int32_t attribute) {
  if (attribute < 0 || attribute >= kPetAttributes || unspentPoints_ <= 0) return;
  if (table_.pet(table_.selected()) == nullptr) return;
  ClientPetData& working = table_.workingCopy();
  const uint16_t base = baseOf(working.petData, attribute);
  // Adding to 65535 would wrap to 0. Returning before the decrement also keeps the unspent point.
  if (base == UINT16_MAX) return;
  --unspentPoints_;
  setBase(working.petData, attribute, static_cast<uint16_t>(base + 1));
  // Sets the script's EXTRA entry for this attribute to nil once the base has changed, and before
  // AfterChangePoint is given the working copy.
  PetClearAttribute(working, "EXTRA", kScriptNames[attribute]);
  pet_scripts::AfterChangePoint(working);
  showPointsText();
  refreshPointButtons();
}

void CDlgPet::takeBackPoint(int32_t attribute) {
  if (attribute < 0 || attribute >= kPetAttributes) return;
  const ClientPetData* record = table_.pet(table_.selected());
  if (record == nullptr) return;
  ClientPetData& working = table_.workingCopy();
  const uint16_t base = baseOf(working.petData, attribute);
  // Only points added in this editing can come back. With 10 in the record and 12 in the copy, two
  // take-backs succeed and the third stops here, before the count is raised.
  if (base <= baseOf(record->petData, attribute)) return;
  ++unspentPoints_;
  setBase(working.petData, attribute, static_cast<uint16_t>(base - 1));
  PetClearAttribute(working, "EXTRA", kScriptNames[attribute]);
  pet_scripts::AfterChangePoint(working);
  showPointsText();
  refreshPointButtons();
}

void CDlgPet::refreshPointButtons() {
  const ClientPetData* record = table_.pet(table_.selected());
  zephrin::PetData& working = table_.workingCopy().petData;
  bool anyTakeBack = false;
  for (int32_t a = 0; a < kPetAttributes; ++a) {
    char name[32];
    std::snprintf(name, sizeof name, "pet.button.add%d", a);
    if (orvix::engine::Widget* add = findCtrl(name))
      add->setEnable(record != nullptr && unspentPoints_ >= 1);
    // The same comparison as in takeBackPoint, so an enabled button has a point to return. One
    // attribute above its record value is enough to enable the confirmation.
    const bool takeBack = record != nullptr && baseOf(working, a) > baseOf(record->petData, a);
    anyTakeBack = anyTakeBack || takeBack;
    std::snprintf(name, sizeof name, "pet.button.sub%d", a);
    if (orvix::engine::Widget* sub = findCtrl(name)) sub->setEnable(takeBack);
  }
  if (orvix::engine::Widget* confirm = findCtrl("pet.button.addpointok"))
    confirm->setEnable(anyTakeBack);
  calPetExtDataGUI();
}

void CDlgPet::confirmPoints() {
  const int32_t index = table_.selected();
  const ClientPetData* record = table_.pet(index);
  if (record == nullptr) return;
  ClientPetData& working = table_.workingCopy();
  cvgame::msg::PetAddPointRequest request;
  request.index = static_cast<uint8_t>(index);
  // Whole base values are sent, not differences: a base raised from 10 to 12 goes out as 12. The
  // pet's record is not touched here.
  for (int32_t a = 0; a < kPetAttributes; ++a) request.values[a] = baseOf(working.petData, a);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  pet_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
  pet_scripts::SendPointsToScripts(working);
}

}  // namespace client::dialogs

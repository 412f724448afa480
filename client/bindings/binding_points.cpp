// The script bindings' entries of the census of registration points.
#include "client/bindings/binding_points.h"

#include <array>
#include <cstdio>
#include <string>

#include "client/bindings/binding_steps.h"
#include "client/bindings/client_functions.h"
#include "client/bindings/item_functions.h"
#include "orvix/kernel/points.h"

namespace cvbind {
namespace {

using orvix::kernel::DeclarePoint;

// What each step of the master registration brings, in step order.
constexpr std::array<const char*, kBindingStepCount> kStepFeatures{
    "the kernel's script classes",
    "the engine's script classes",
    "the game-logic library's script classes",
    "the interface's dot widgets",
    "the actor table",
    "the character classes",
    "the skills and the action bars",
    "housing",
    "teams",
    "the game object's script class",
    "the NPC classes",
    "pets",
    "the client functions",
    "the item classes",
    "the text-message settings",
    "the text-message settings",
    "the text-message settings",
    "the text-message settings",
    "the text-message settings",
    "the text-message settings",
    "the world map",
    "the small map",
    "the character selection's camera and looks",
    "the buff records",
    "the web browser dialog",
    "the dialogs' script classes",
    "free building",
    "the scene effects' script classes",
    "the resurrection dialog",
    "vehicles",
    "the client regions",
    "the action bar class"};

// The position here must equal the numeric value of the matching ClientObject, because
// setClientObjectBinding casts that value to an index to find the name it marks as filled.
constexpr std::array<const char*, kClientObjectCount> kClientObjectNames{
    "ClientObject.MyView", "ClientObject.g_View", "ClientObject.DLG_POPUPMENU"};

// Declares one point for each step of the master table. The number is padded to two digits, so
// step 3 becomes "BindingStep.03" and step 13 "BindingStep.13", and the names sort in step order.
void declareBindingSteps() {
  for (int step = 1; step <= kBindingStepCount; ++step) {
    char name[32];
    std::snprintf(name, sizeof name, "BindingStep.%02d", step);
    // The step's own name is added because several steps share one feature text: steps 15 to 20
    // all read "the text-message settings". Step 8 gives "housing (step ClientHome)".
    const std::string feature =
        std::string(kStepFeatures[step - 1]) + " (step " + bindingStepName(step) + ")";
    // The test looks into the master table when it is called, so a filler added after this
    // declaration still counts. The step is captured by value, since the loop variable is gone by
    // then. Filled means that the step has at least one filler, not that the filler has run or
    // succeeded.
    DeclarePoint(name, feature.c_str(), [step] { return !masterBindingTable().empty(step); });
  }
}

// An answer of the item functions is filled while it holds a function.
template <typename Member>
void declareItemAnswer(const char* name, const char* feature, Member ItemScriptPoints::*member) {
  // Passes the address of the shared itemScriptPoints and a member pointer, so the member is not
  // read here. The template lets members of different function types go through the same call.
  orvix::kernel::DeclareMemberPoint(name, feature, &itemScriptPoints, member);
}

// Each name is typed by hand beside its member pointer. The compiler checks the pointer but not
// the text, so renaming a member means changing both.
void declareItemAnswers() {
  using P = ItemScriptPoints;
  // These labels are shared by the answers that one dialog supplies; a feature with a single
  // answer has its text written in the call.
  constexpr const char* kInventory = "the inventory dialog";
  constexpr const char* kEquipment = "the equipment dialog";
  constexpr const char* kManufacture = "the manufacture dialog";
  constexpr const char* kComposite = "the composite box";
  declareItemAnswer("ItemScriptPoints.getItemCount", kInventory, &P::getItemCount);
  declareItemAnswer("ItemScriptPoints.getConditionItemCount", kInventory,
                    &P::getConditionItemCount);
  declareItemAnswer("ItemScriptPoints.getInvRoomCount", kInventory, &P::getInvRoomCount);
  declareItemAnswer("ItemScriptPoints.getInvItem", kInventory, &P::getInvItem);
  declareItemAnswer("ItemScriptPoints.isInvItemLocked", kInventory, &P::isInvItemLocked);
  declareItemAnswer("ItemScriptPoints.setInvItemIsLock", kInventory, &P::setInvItemIsLock);
  declareItemAnswer("ItemScriptPoints.dropItem", kInventory, &P::dropItem);
  declareItemAnswer("ItemScriptPoints.makePriceString", kInventory, &P::makePriceString);
  declareItemAnswer("ItemScriptPoints.findEquipRareLevel", kEquipment, &P::findEquipRareLevel);
  declareItemAnswer("ItemScriptPoints.selectTitle", kEquipment, &P::selectTitle);
  declareItemAnswer("ItemScriptPoints.refreshUserHPMP", kEquipment, &P::refreshUserHPMP);
  declareItemAnswer("ItemScriptPoints.compareEquip", kEquipment, &P::compareEquip);
  declareItemAnswer("ItemScriptPoints.checkEquipMatch", kComposite, &P::checkEquipMatch);
  declareItemAnswer("ItemScriptPoints.modeCheck", kComposite, &P::modeCheck);
  declareItemAnswer("ItemScriptPoints.showItemInfo", "the item information dialog",
                    &P::showItemInfo);
  declareItemAnswer("ItemScriptPoints.setManufactureProfession", kManufacture,
                    &P::setManufactureProfession);
  declareItemAnswer("ItemScriptPoints.bringManufactureToFront", kManufacture,
                    &P::bringManufactureToFront);
  declareItemAnswer("ItemScriptPoints.showManufacture", kManufacture, &P::showManufacture);
  declareItemAnswer("ItemScriptPoints.homeId", "housing", &P::homeId);
  declareItemAnswer("ItemScriptPoints.startProcess", "the recharge page", &P::startProcess);
}

}  // namespace

// Any index outside the table gives an empty string instead of a read past the array: 1 gives
// "ClientObject.g_View", -1 gives "".
const char* clientObjectPointName(int which) {
  return which >= 0 && which < kClientObjectCount ? kClientObjectNames[which] : "";
}

// Steps and item answers are declared with something to look at. The points between them are
// declared by name alone, and for the three client objects the state comes from
// setClientObjectBinding, which marks them under the same strings.
void declareBindingPoints() {
  declareBindingSteps();
  DeclarePoint(kClientObjectNames[0], "the main view's script class");
  DeclarePoint(kClientObjectNames[1], "the main view's script global");
  DeclarePoint(kClientObjectNames[2], "the popup menu's script global");
  DeclarePoint("MessageSink", "the connection's script messages");
  DeclarePoint("LocalPlayerPoint", "the local player in the quest call-outs");
  declareItemAnswers();
}

}  // namespace cvbind

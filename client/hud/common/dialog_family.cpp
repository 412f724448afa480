// The table of the main screen's dialog classes and the create hook that
// every class with a layout shares.
#include "client/hud/common/dialog_family.h"

#include <cstdlib>

#include "orvix/engine/config.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {
using B = FamilyBase;
using K = FamilyKeep;
using C = FamilyCreate;
using A = FamilyAlwaysShown;

// Created on first use, so a dialog class may ask for its slot while the program's static objects
// are still being built. It is empty until SetFamilySlotSource is called, and FamilySlotFor tests
// for that.
FamilySlotSource& slotSource() {
  static FamilySlotSource source;
  return source;
}
}  // namespace

// The speed bar's layout here is its default (horizontal) one; the bar
// picks the file of its layout mode itself.
const std::array<FamilyRow, kFamilyRowCount> kFamilyRows = {{
    {"CDlgBackground", B::kSingleton, "background.xml", K::kRegistry, C::kAsAsked, A::kHook, 0, ""},
    {"CDlgBeginnerGuideHint", B::kSingleton, "beginner_guide_hint.xml", K::kRegistry, C::kAsAsked,
     A::kNo, kStaticIsShow, "global DLG_BEGINNER_GUIDE_HINT"},
    {"CDlgCount", B::kSingleton, "dlgcount.xml", K::kRegistry, C::kAsAsked, A::kHook, kStaticIsShow,
     ""},
    {"CDlgExpProgress", B::kSingleton, "expprogress.xml", K::kRegistry, C::kOwnHook, A::kHook, 0,
     ""},
    {"CDlgMainToolbar", B::kMainToolbar, "maintoolbar.xml", K::kRegistry, C::kAsAsked, A::kHook, 0,
     ""},
    {"CDlgMap", B::kSingleton, "map.xml", K::kRegistry, C::kAsAsked, A::kNo, kStaticIsShow,
     "class CDlgMap"},
    {"CDlgPortraitUser", B::kSingleton, "portraituser.xml", K::kRegistry, C::kAsAsked, A::kHook,
     kStaticHasInstance | kStaticIsShow, ""},
    {"CDlgSamllMap", B::kSingleton, "smallmap.xml", K::kRegistry, C::kAsAsked, A::kHook,
     kStaticHasInstance | kStaticIsShow, "class CDlgSmallMap"},
    {"CDlgStaff", B::kSingleton, "staff.xml", K::kRegistry, C::kAlwaysTopMost, A::kNo,
     kStaticIsShow, ""},
    {"CDlgSwitch", B::kSingleton, "switch.xml", K::kRegistry, C::kAsAsked, A::kNo, 0, ""},
    {"CDlgSystem", B::kSingleton, "system.xml", K::kRegistry, C::kAsAsked, A::kNo, 0, ""},
    {"CDlgSystem_ChatConfig", B::kSingleton, "systemChatConfig.xml", K::kRegistry, C::kAsAsked,
     A::kNo, 0, ""},
    {"CDlgSystem_DisplayConfig", B::kSingleton, "systemDisplayConfig.xml", K::kRegistry,
     C::kAsAsked, A::kNo, kStaticIsShow, ""},
    {"CDlgSystem_GameConfig", B::kSingleton, "systemGameConfig.xml", K::kRegistry, C::kAsAsked,
     A::kNo, 0, ""},
    {"CDlgSystem_SoundConfig", B::kSingleton, "systemSoundConfig.xml", K::kRegistry, C::kAsAsked,
     A::kNo, 0, ""},
    {"CDlgVehicleMainToolbar", B::kMainToolbar, "maintoolbar_vehicle.xml", K::kRegistry,
     C::kAsAsked, A::kHook, 0, "global DLG_VEHICLEMAINTOOLBAR"},
    {"CDlgVipRename", B::kSingleton, "vipRename.xml", K::kRegistry, C::kAsAsked, A::kNo, 0, ""},
    {"CDlgVipTeleport", B::kSingleton, "vipTeleport.xml", K::kRegistry, C::kAsAsked, A::kNo, 0, ""},
    {"CFpsHit", B::kSingleton, "fpsHint.xml", K::kRegistry, C::kAsAsked, A::kHook, kStaticIsShow,
     ""},
    {"CInputBox", B::kSingleton, "inputbox.xml", K::kRegistry, C::kNeverTopMost, A::kNo,
     kStaticHide, ""},
    {"CLoading", B::kSingleton, "loading.xml", K::kRegistry, C::kAsAsked, A::kConstructor,
     kStaticIsShow | kStaticDestroy, ""},
    {"cDlgBuyTestPopMenu", B::kSingleton, "MallItemBuyTestPopMenu.xml", K::kRegistry, C::kAsAsked,
     A::kNo, kStaticHide, ""},
    {"cSoftKeyBoard", B::kSingleton, "keyboard.xml", K::kRegistry, C::kAsAsked, A::kNo, 0, ""},
    {"DlgBuffer", B::kSingleton, "buffer.xml", K::kRegistry, C::kAsAsked, A::kHook,
     kStaticHasInstance | kStaticIsShow, ""},
    {"DlgBugleChat", B::kSingleton, "buglechat.xml", K::kRegistry, C::kAsAsked, A::kNo, kStaticHide,
     ""},
    {"DlgBugleChatLog", B::kSingleton, "buglechatlog.xml", K::kRegistry, C::kAsAsked, A::kHook, 0,
     ""},
    {"DlgChannelConfig", B::kSingleton, "channelconfig.xml", K::kRegistry, C::kAsAsked, A::kNo,
     kStaticIsShow | kStaticHide, ""},
    {"DlgItemCompare", B::kSingleton, "itemcompare.xml", K::kRegistry, C::kAsAsked, A::kNo,
     kStaticIsShow | kStaticHide, ""},
    {"DlgItemInfo", B::kSingleton, "iteminfo.xml", K::kRegistry, C::kAsAsked, A::kNo,
     kStaticIsShow | kStaticHide, ""},
    {"DlgMessageOnUser", B::kSingleton, "message_on_user.xml", K::kRegistry, C::kAsAsked, A::kHook,
     0, ""},
    {"DlgPetInfo", B::kSingleton, "petinfo.xml", K::kRegistry, C::kAsAsked, A::kNo, kStaticHide,
     ""},
    {"DlgPlayerPopMenu", B::kSingleton, "PlayerPopMenu.xml", K::kRegistry, C::kAsAsked, A::kNo,
     kStaticIsShow | kStaticHide, ""},
    {"DlgResLoadStatus", B::kSingleton, "resloadstatus.xml", K::kRegistry, C::kAsAsked,
     A::kConstructor, 0, ""},
    {"DlgResurrentSelect", B::kSingleton, "resurrentselect.xml", K::kRegistry, C::kAsAsked,
     A::kHook, kStaticIsShow | kStaticHide, "global DLG_RESURRENT_SELECT"},
    {"DlgReturnResurrentPoint", B::kSingleton, "returnresurrentpoint.xml", K::kRegistry,
     C::kAsAsked, A::kHook, kStaticIsShow | kStaticHide, ""},
    {"DlgTeamHeadIcon", B::kSingleton, "team_head_icon.xml", K::kRegistry, C::kAsAsked, A::kNo, 0,
     "global DLG_TEAM_HEAD_ICON"},
    {"DlgTimer", B::kSingleton, "timer.xml", K::kRegistry, C::kAsAsked, A::kHook,
     kStaticHasInstance, ""},
    {"DlgWait", B::kSingleton, "wait.xml", K::kRegistry, C::kAsAsked, A::kHook,
     kStaticIsShow | kStaticHide, ""},
    {"DlgWebNotice", B::kSingleton, "webnotice.xml", K::kRegistry, C::kNeverTopMost, A::kInitDlg, 0,
     ""},
    {"DlgWebNoticeFrame", B::kSingleton, "webnotice_frame.xml", K::kRegistry, C::kNeverTopMost,
     A::kNo, kStaticIsShow, ""},
    {"Msgbox_Cancel", B::kSingleton, "msgbox_cancel.xml", K::kRegistry, C::kAlwaysTopMost, A::kHook,
     0, ""},
    {"CDlgBattleBonuds", B::kDialog, "battleBonuds.xml", K::kStaticPointer, C::kAlwaysTopMost,
     A::kConstructor, kStaticIsShow, ""},
    {"CDlgSpeedBar", B::kDialog, "speedbarh.xml", K::kStaticPointer, C::kAsAsked, A::kConstructor,
     kStaticHasInstance, "function getDlgSpeedBar"},
    {"CDlgTeamPortrait", B::kDialog, "teamportrait.xml", K::kStaticPointer, C::kAlwaysHidden,
     A::kConstructor, kStaticHasInstance | kStaticIsShow, ""},
    {"MainToolbar", B::kSingleton, "", K::kNone, C::kBaseHook, A::kNo, 0, ""},
    {"CGroupDialog", B::kSingleton, "", K::kNone, C::kBaseHook, A::kNo, 0, ""},
}};

// Scans the table from the top for an exact match that respects case: "DlgBuffer" finds the row
// with buffer.xml, "dlgbuffer" finds nothing and gives null. The order of the rows does not matter
// as long as names are unique. The pointer leads into the constant table and stays valid while the
// program runs, so callers may keep it.
const FamilyRow* FindFamilyRow(std::string_view className) {
  for (const FamilyRow& row : kFamilyRows)
    if (row.className == className) return &row;
  return nullptr;
}

// Joins the two parts without adding a separator, so the GUI path has to end with one: "gui/" and
// "buffer.xml" give "gui/buffer.xml". An empty layout, as in the rows of MainToolbar and
// CGroupDialog, gives the bare folder.
std::string FamilyLayoutPath(std::string_view layout) {
  std::string path = orvix::engine::Config::instance().getGuiPath();
  path.append(layout);
  return path;
}

// Applies a row to a dialog being created: the always-shown flag, then the row's override of show
// or topMost, then the layout. The caller's show and topMost are wishes that the row may overrule.
// Rows marked kNo or kConstructor do not have the flag set here.
bool CreateFromFamilyRow(orvix::engine::CDlgBase& dialog, const FamilyRow& row, bool show,
                         bool topMost) {
  // Set ahead of Create, so the flag already holds while the layout is read. It stays set even if
  // Create fails.
  if (row.alwaysShown == FamilyAlwaysShown::kHook) dialog.setAlwaysShow(true);
  // At most one of the two arguments is overruled. CDlgStaff is topmost even when asked with
  // false, CInputBox is not topmost even when asked with true, and CDlgTeamPortrait starts hidden
  // but keeps the topMost it was asked for. There is no default label, so a compiler can warn when
  // a new FamilyCreate value is not handled.
  switch (row.create) {
    case FamilyCreate::kNeverTopMost:
    case FamilyCreate::kOwnHook: topMost = false; break;
    case FamilyCreate::kAlwaysTopMost: topMost = true; break;
    case FamilyCreate::kAlwaysHidden: show = false; break;
    case FamilyCreate::kAsAsked:
    case FamilyCreate::kBaseHook: break;
  }
  // The path is a temporary string that lives until this statement ends, so its pointer is good
  // during the call but must not be kept afterwards.
  const bool created = dialog.Create(FamilyLayoutPath(row.layout).c_str(), show, topMost);
  // The controls are bound once the layout is read.
  if (created && row.alwaysShown == FamilyAlwaysShown::kInitDlg) dialog.setAlwaysShow(true);
  return created;
}

// Affects later FamilySlotFor calls only; slots already handed out do not change. Passing an empty
// source goes back to slots from the registry.
void SetFamilySlotSource(FamilySlotSource source) { slotSource() = std::move(source); }

// Asks the installed source first and takes a new registry slot when there is none or it declines.
// Nothing is remembered here, so a second call for the same class may give another slot: the
// caller has to keep the result.
uint32_t FamilySlotFor(std::string_view className) {
  uint32_t slot = 0;
  // The source's return value decides, not the number, so a slot of 0 is accepted when it answers
  // true.
  if (slotSource() && slotSource()(className, slot)) return slot;
  orvix::engine::CDlgSingleton::allocRegistrySlot(&slot);
  return slot;
}

namespace family_detail {
// The strict form of FindFamilyRow, for callers that cannot go on without a row: it returns a
// reference and ends the program if the name is unknown. A new dialog class that comes through
// here therefore needs its row in kFamilyRows first, spelled exactly as the name passed in, with
// kFamilyRowCount raised to match.
const FamilyRow& RowOf(std::string_view className) {
  const FamilyRow* row = FindFamilyRow(className);
  if (row == nullptr) {
    // A string_view need not end in a zero byte, so the length is passed along, as the int that
    // %.*s expects. The line is logged before the abort because it is what names the class.
    orvix::kernel::LogError("[DialogFamily]no row for the dialog class %.*s\n",
                            static_cast<int>(className.size()), className.data());
    std::abort();
  }
  return *row;
}
}  // namespace family_detail

}  // namespace client::hud

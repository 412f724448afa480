// The game options page: the flag table, the defaults, the save and the
// remembered account.
#include "client/hud/settings/game_config.h"

#include <tinyxml.h>

#include <string>

#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/common/dialog_controls.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "settings_text.h"

namespace client::hud {
namespace {

using orvix::engine::GUI_checkbox;

// What a changed bit does in the client besides the record.
enum class Effect : uint8_t { kNone, kUserName, kBlood, kPlayersName, kNpcs, kTeamTitles };
// A box's state under "default": checked, unchecked, or kept.
enum class Default : uint8_t { kChecked, kUnchecked, kKept };

// Ties the check boxes of the options page to single bits of the player's 64-bit option word. A
// box index leads through flagBox to a row with the bit, the side effect and the default;
// loadFlags, setDefaults and applyAndSend walk the same indices. Clicking a box or "default"
// changes just the boxes; "save" compares them with the stored word, stores and sends the
// differences and runs their effects through the shared sinks. The other players' and pets' model
// boxes bypass the word and live in the sinks.
struct FlagBox {
  const char* name;  // after "gameconfig.checkbox."
  int bit;
  bool inverted;  // checked when the bit is 0
  bool others;    // a change sets the "others" byte of request 593
  Effect effect;
  Default byDefault;
};

constexpr int kEquipBit = 17;
constexpr int kFirstEquipBox = 14;
// By equip box number, not by flag box index: entries 7, 8 and 11 start checked.
constexpr Default kEquipDefault[CDlgSystem_GameConfig::kEquipBoxes] = {
    Default::kUnchecked, Default::kUnchecked, Default::kUnchecked, Default::kUnchecked,
    Default::kUnchecked, Default::kUnchecked, Default::kUnchecked, Default::kChecked,
    Default::kChecked,   Default::kUnchecked, Default::kUnchecked, Default::kChecked,
    Default::kUnchecked, Default::kUnchecked};

// clang-format off
constexpr FlagBox kNamedBoxes[kFirstEquipBox] = {
    {"duel",           0,  false, true,  Effect::kNone,        Default::kChecked},
    {"team",           1,  false, true,  Effect::kNone,        Default::kChecked},
    {"trade",          2,  false, true,  Effect::kNone,        Default::kChecked},
    {"self",           3,  false, false, Effect::kUserName,    Default::kChecked},
    {"blooddis",       4,  false, false, Effect::kBlood,       Default::kChecked},
    {"otherplay",      5,  false, false, Effect::kPlayersName, Default::kUnchecked},
    {"npc",            6,  false, false, Effect::kNpcs,        Default::kChecked},
    {"nofriendprompt", 33, false, false, Effect::kNone,        Default::kChecked},
    {"noguildprompt",  34, false, false, Effect::kNone,        Default::kChecked},
    {"autoloot",       36, false, false, Effect::kNone,        Default::kUnchecked},
    {"regeneffect",    46, false, false, Effect::kNone,        Default::kChecked},
    {"friendinvite",   7,  true,  false, Effect::kNone,        Default::kChecked},
    {"teamtitle",      44, false, false, Effect::kTeamTitles,  Default::kChecked},
    {"showhelm",       11, false, true,  Effect::kNone,        Default::kKept},
};
// clang-format on

FlagBox flagBox(int index) {
  // Named rows come first, and later indices are computed: index 20 is equip box 6 with bit 17 + 6
  // = 23. The index must lie within 0..kFlagBoxCount - 1, as nothing is checked here.
  if (index < kFirstEquipBox) return kNamedBoxes[index];
  const int equip = index - kFirstEquipBox;
  return {"equip", kEquipBit + equip, false, true, Effect::kNone, kEquipDefault[equip]};
}

std::string boxName(int index) {
  std::string name = std::string("gameconfig.checkbox.") + flagBox(index).name;
  // The equip rows share one name, so the number tells their controls apart: index 20 becomes
  // "gameconfig.checkbox.equip6".
  if (index >= kFirstEquipBox) name += std::to_string(index - kFirstEquipBox);
  return name;
}

// The shift is done on the 64-bit word because the table uses bits above 31, up to 46.
bool bitOf(uint64_t flags, int bit) { return ((flags >> bit) & 1u) != 0; }

// What the box shows for the flags.
bool shownState(const FlagBox& box, uint64_t flags) {
  // For an inverted row the answer flips: "friendinvite" shows checked while bit 7 is 0.
  return bitOf(flags, box.bit) != box.inverted;
}

// One pointer for the whole client, not owned here. While it is null, flags are still stored and
// sent, but no effect runs and the model boxes are left alone.
GameOptionSinks* g_sinks = nullptr;

// Here state is what the box shows, not the raw bit. The team titles are refreshed without being
// handed it.
void runEffect(Effect effect, bool state) {
  if (g_sinks == nullptr) return;
  switch (effect) {
    case Effect::kUserName: g_sinks->updateUserNameShow(state); break;
    case Effect::kBlood: g_sinks->setPortraitBloodShown(state); break;
    case Effect::kPlayersName: g_sinks->updatePlayersNameShow(state); break;
    case Effect::kNpcs:
      g_sinks->updateNPCsNameShow(state);
      g_sinks->setNPCsOption(state);
      break;
    case Effect::kTeamTitles: g_sinks->refreshTeamTitles(); break;
    case Effect::kNone: break;
  }
}

}  // namespace

void CDlgSystem_GameConfig::setSinks(GameOptionSinks* sinks) { g_sinks = sinks; }

CDlgSystem_GameConfig::~CDlgSystem_GameConfig() = default;

// Looks the controls up by name. The code that uses them tolerates a missing box, so a layout
// without one leaves its bit unchanged.
void CDlgSystem_GameConfig::onInitDlg() {
  btnSave_ = findCtrl("gameconfig.button.save");
  btnDefault_ = findCtrl("gameconfig.button.default");
  btnBack_ = findCtrl("gameconfig.button.back");
  for (int i = 0; i < kFlagBoxCount; ++i)
    BindControl(*this, flagBoxes_[static_cast<size_t>(i)], boxName(i));
  BindControl(*this, chkOtherPlayerModel_, "gameconfig.checkbox.otherplaymodel");
  BindControl(*this, chkOtherPetModel_, "gameconfig.checkbox.otherpetmodel");
  BindControl(*this, chkLockChatLog_, "gameconfig.checkbox.lockchatlog");
}

// Puts the stored state on the boxes, which discards unsaved clicks.
void CDlgSystem_GameConfig::loadFlags() {
  const uint64_t flags = actionBarWorld().playerOptionFlags();
  for (int i = 0; i < kFlagBoxCount; ++i)
    if (GUI_checkbox* box = flagBoxes_[static_cast<size_t>(i)].get())
      box->setChecked(shownState(flagBox(i), flags));
  if (chkLockChatLog_) chkLockChatLog_->setChecked(bitOf(flags, kLockChatLogBit));
  if (g_sinks == nullptr) return;
  if (chkOtherPlayerModel_) chkOtherPlayerModel_->setChecked(g_sinks->showOtherPlayers());
  if (chkOtherPetModel_) chkOtherPetModel_->setChecked(g_sinks->showOtherPets());
}

void CDlgSystem_GameConfig::setDefaults() {
  for (int i = 0; i < kFlagBoxCount; ++i) {
    GUI_checkbox* box = flagBoxes_[static_cast<size_t>(i)].get();
    const Default state = flagBox(i).byDefault;
    // A kept box, such as "showhelm", stays as the user left it. The chat log lock and the two
    // model boxes have no row and are not reset either.
    if (box != nullptr && state != Default::kKept) box->setChecked(state == Default::kChecked);
  }
}

// Works on a local copy of the word and sends once at the end, however many boxes changed.
void CDlgSystem_GameConfig::applyAndSend() {
  ActionBarWorld& world = actionBarWorld();
  uint64_t flags = world.playerOptionFlags();
  bool changed = false;
  bool others = false;
  for (int i = 0; i < kFlagBoxCount; ++i) {
    const GUI_checkbox* box = flagBoxes_[static_cast<size_t>(i)].get();
    const FlagBox row = flagBox(i);
    if (box == nullptr || box->isChecked() == shownState(row, flags)) continue;
    // The box is known to differ from the bit, so flipping is right for inverted rows too:
    // unchecking "friendinvite" turns bit 7 from 0 to 1.
    flags ^= uint64_t{1} << row.bit;
    changed = true;
    others = others || row.others;
    // Stored before the effect runs, so that whatever reads the word during the effect finds the
    // new bit.
    world.storePlayerOptionFlags(flags);
    runEffect(row.effect, box->isChecked());
  }
  // A change of the chat log's lock alone is sent too.
  if (chkLockChatLog_ && chkLockChatLog_->isChecked() != bitOf(flags, kLockChatLogBit)) {
    flags ^= uint64_t{1} << kLockChatLogBit;
    world.storePlayerOptionFlags(flags);
    changed = true;
  }
  // The byte is 1 as soon as one changed row is marked as concerning others; the chat log lock
  // alone sends 0.
  if (changed) world.sendPlayerFlags(others ? 1 : 0);
  if (g_sinks == nullptr) return;
  // The model options are not part of the word, so a change here sends nothing from this method.
  if (chkOtherPlayerModel_ && chkOtherPlayerModel_->isChecked() != g_sinks->showOtherPlayers())
    setShowOtherPlayers(chkOtherPlayerModel_->isChecked());
  if (chkOtherPetModel_ && chkOtherPetModel_->isChecked() != g_sinks->showOtherPets())
    setShowOtherPets(chkOtherPetModel_->isChecked());
}

void CDlgSystem_GameConfig::setShowOtherPlayers(bool shown) {
  if (g_sinks == nullptr) return;
  g_sinks->setShowOtherPlayers(shown);
  // Reads the state back from the sinks, so the box shows what really holds and not what was asked
  // for.
  if (chkOtherPlayerModel_) chkOtherPlayerModel_->setChecked(g_sinks->showOtherPlayers());
}

void CDlgSystem_GameConfig::setShowOtherPets(bool shown) {
  if (g_sinks == nullptr) return;
  g_sinks->setShowOtherPets(shown);
  if (chkOtherPetModel_) chkOtherPetModel_->setChecked(g_sinks->showOtherPets());
}

// A missing element, a missing attribute or an empty value leaves the remembered account as it is.
void CDlgSystem_GameConfig::readConfig(const TiXmlElement* element) {
  if (element == nullptr) return;
  const TiXmlElement* account = element->FirstChildElement("account");
  const char* value = account != nullptr ? account->Attribute("value") : nullptr;
  // Text of the document like the chat texts: kept in the internal code
  // page, so that the next save writes it back as it was read.
  if (value != nullptr && *value != '\0') rememberedAccount = textFromElement(*account, value);
}

// The account name is kept in clear: it is a name, never a password.
void CDlgSystem_GameConfig::writeConfig(TiXmlElement* element) const {
  // With no account nothing is written, and readConfig copes with the absent element.
  if (element == nullptr || rememberedAccount.empty()) return;
  TiXmlElement account("account");
  account.SetAttribute("value", textForFile(rememberedAccount).c_str());
  // TinyXML inserts a copy, so the local element may go out of scope.
  element->InsertEndChild(account);
}

// Answers 2 for a click on one of the page's own buttons and 0 for everything else.
int32_t CDlgSystem_GameConfig::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick || !event->widget) return 0;
  const orvix::engine::Widget* control = event->widget.get();
  // The clicked widget is not null at this point, so a button missing from the layout cannot
  // match.
  if (control == btnDefault_.get()) {
    setDefaults();
    return 2;
  }
  const orvix::engine::Widget* closeButton =
      getWindow() != nullptr ? getWindow()->getCloseButton().get() : nullptr;
  // Closing and "back" hide the page without applyAndSend, so changed boxes are neither stored nor
  // sent.
  if ((closeButton != nullptr && control == closeButton) || control == btnBack_.get()) {
    Show(false, true);
    return 2;
  }
  if (control == btnSave_.get()) {
    applyAndSend();
    Show(false, true);
    return 2;
  }
  return 0;
}

}  // namespace client::hud

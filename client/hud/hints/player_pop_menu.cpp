// The player pop-up menu: its rows, its opening and its entries.
#include "client/hud/hints/player_pop_menu.h"

#include <algorithm>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_player.h"
#include "client/data/string_res.h"
#include "client/hud/hints/player_pop_menu_world.h"
#include "client/hud/hints/pop_menu_scripts.h"
#include "client/hud/hints/popup_show.h"
#include "client/hud/portraits/team_head_icon.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

using client::characters::CClientCharBase;
using orvix::engine::Widget;

// The slot is a local static handed out by reference, so the setter and the reader share one
// pointer that is null until a world is set, whatever order other files initialise in.
PlayerPopMenuWorld*& worldPointer() {
  static PlayerPopMenuWorld* world = nullptr;
  return world;
}

// The player's first switch word.
uint64_t switchesOf(CClientCharBase& player) {
  // A character that is not a player, or has no info, yields 0. Trade and duel need their bit set
  // and so refuse on 0, while the friend entry refuses on a set bit and lets 0 through.
  auto* asPlayer = dynamic_cast<client::characters::CClientCharPlayer*>(&player);
  const uint64_t* info = asPlayer != nullptr ? asPlayer->getPlayerInfo() : nullptr;
  return info != nullptr ? static_cast<uint32_t>(*info) : 0;
}

constexpr uint8_t kTargetIndex = 0x7F;
// Bits of screenOutcode that placeHeadIconDialog acts on; the left bit, 2, is not tested there.
constexpr uint32_t kOutAbove = 1;
constexpr uint32_t kOutBelow = 4;
constexpr uint32_t kOutRight = 8;

}  // namespace

// Only the pointer is kept, so the caller must keep the object alive until another one or null is
// set.
void SetPlayerPopMenuWorld(PlayerPopMenuWorld* world) { worldPointer() = world; }

// Returns a reference, so callers need no null test. The pointer is read again at each call, so a
// newly set world takes effect with the next question.
PlayerPopMenuWorld& playerPopMenuWorld() {
  static PlayerPopMenuWorld neutral;
  PlayerPopMenuWorld* world = worldPointer();
  return world != nullptr ? *world : neutral;
}

// A button can be held in both arrays, by entry and by row, so both holds are released.
DlgPlayerPopMenu::~DlgPlayerPopMenu() {
  for (auto& held : positions_) held.reset();
  for (auto& held : entries_) held.reset();
}

void DlgPlayerPopMenu::onInitDlg() {
  for (int32_t which = 0; which < kEntries; ++which) {
    entries_[which] = findCtrl(kEntryNames[which]);
    if (which != kTalk) continue;
    const int32_t height = entries_[kTalk] ? entries_[kTalk]->getLayoutRect()[3] : 0;
    if (height < 1) {
      // Rows are found by dividing by the height: a missing talk button
      // or one without height counts as one pixel.
      orvix::kernel::LogError("[DlgPlayerPopMenu::OnInitDlg] row height %d counts as 1\r\n",
                              height);
      rowHeight_ = 1;
    } else {
      rowHeight_ = height;
    }
  }
  // Must follow the loop above: addWidgetToArray divides by rowHeight_, which is set there when
  // the talk entry is looked up.
  for (const auto& button : entries_)
    if (button) addWidgetToArray(button.get());
}

void DlgPlayerPopMenu::addWidgetToArray(Widget* button) {
  if (button == nullptr) return;
  // The row comes from the button's top edge: with a height of 22, a top of 48 gives 48 / 22 = row
  // 2. Division truncates toward zero, so a top of -5 still counts as row 0 and -22 gives row -1,
  // which is refused.
  const int32_t row = button->getLayoutRect()[1] / rowHeight_;
  if (row < 0 || row >= kEntries) {
    orvix::kernel::LogError(
        "[DlgPlayerPopMenu::addWidgetToArray] Widget: %s position over range!\r\n",
        button->GetObjectName());
    return;
  }
  auto& held = positions_[row];
  // On a clash the later button takes the row. The earlier one stays in entries_ but is no longer
  // placed or hidden by show.
  if (held) {
    orvix::kernel::LogError(
        "[DlgPlayerPopMenu::addWidgetToArray] Widget: %s and Widget: %s in same position!\r\n",
        button->GetObjectName(), held->GetObjectName());
  }
  if (held.get() != button) held = button;
}

bool DlgPlayerPopMenu::isEntryAvailable(Widget* button) {
  // The null test matters because the head icon entry itself may be unbound, and a null button
  // would then compare equal to it.
  const bool headIcon = button != nullptr && button == entries_[kHeadIcon].get();
  if (targetKind_ != 1) return headIcon;
  PlayerPopMenuWorld& world = playerPopMenuWorld();
  CClientCharBase* local = world.localPlayer();
  // On the player's own character, as on an enemy or a target of a kind other than 1, the head
  // icon entry alone remains.
  if (local != nullptr && local->getMPID() == target_) return headIcon;
  // An id the game does not find skips the enemy test, so its entries stay available; runEntry
  // looks the target up again on the click.
  if (CClientCharBase* player = world.player(target_);
      player != nullptr && world.isEnemy(local, *player))
    return headIcon;
  if (button == entries_[kAddToGuild].get()) return SocialityCheck("checkAddGuildMember");
  if (button == entries_[kAddStudent].get()) return SocialityCheck("checkAddStudent");
  if (button == entries_[kAddToFamily].get()) return SocialityCheck("CheckFamilyAddMember");
  return true;
}

void DlgPlayerPopMenu::show(int32_t x, int32_t y, const orvix::kernel::bxMPID& target, uint8_t kind,
                            int32_t /*unused*/) {
  DlgTeamHeadIcon::Instance()->Show(false, true);
  // Target and kind are stored before the rows are walked, because isEntryAvailable reads both.
  target_ = target;
  targetKind_ = kind;
  // Left, top, width and height of the first shown entry, used as they stand when row 0 has no
  // button.
  float rect[4] = {6, 4, 80, 26};
  if (positions_[0]) {
    const int32_t* layout = positions_[0]->getLayoutRect();
    for (int i = 0; i < 4; ++i) rect[i] = static_cast<float>(layout[i]);
  } else {
    orvix::kernel::LogError("[DlgPlayerPopMenu::show]: Position 1 is Null!\r\n");
  }
  for (int32_t row = 0; row < kEntries; ++row) {
    Widget* button = positions_[row].get();
    if (button == nullptr) {
      orvix::kernel::LogError("[DlgPlayerPopMenu::show]: Position %d is NULL!\r\n", row);
      continue;
    }
    // A hidden entry does not advance rect[1], so the shown ones close up. With a top of 4 and a
    // row height of 22, showing rows 0 and 2 puts them at 4 and 26.
    if (!isEntryAvailable(button)) {
      button->setVisible(false);
      continue;
    }
    button->setVisible(true);
    const int32_t placed[4] = {static_cast<int32_t>(rect[0]), static_cast<int32_t>(rect[1]),
                               static_cast<int32_t>(rect[2]), static_cast<int32_t>(rect[3])};
    button->setRect(placed);
    rect[1] += static_cast<float>(rowHeight_);
  }
  orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr) {
    const int32_t width = window->getWidth();
    // After the loop rect[1] is the bottom of the last shown row: a top of 4 and three rows of 22
    // give 70.
    const int32_t height = static_cast<int32_t>(rect[1]);
    const orvix::engine::GUIManager& gui = orvix::engine::GUIManager::instance();
    int32_t left = x < 0 ? 0 : x;
    // A menu that would cross the right edge opens to the left of the point instead: x 1000 and
    // width 100 on a 1024 wide screen give left 900. The vertical test below works the same way.
    if (left + width > gui.getWidth()) left = x - width;
    int32_t top = y < 0 ? 0 : y;
    if (top + height > gui.getHeight()) top = y - height;
    const int32_t placed[4] = {left, top, width, height};
    window->setRect(placed);
    window->setDirty(true);
  }
  Show(true, false);
}

void DlgPlayerPopMenu::Show(bool show, bool withSound) { ShowAsPopup(*this, show, withSound); }

// The menu keeps the id and not a pointer, so a player who has gone comes back as null.
CClientCharBase* DlgPlayerPopMenu::getTarget() { return playerPopMenuWorld().player(target_); }

std::string DlgPlayerPopMenu::teamActionText(CClientCharBase* player) {
  PlayerPopMenuWorld& world = playerPopMenuWorld();
  CClientCharBase* local = world.localPlayer();
  const char* key = "INVITE_PLAYER";
  if (player != nullptr && local != nullptr) {
    // Joining is offered when the target has a team record and the local player has no team. For
    // removal, hasTeamId on the target keeps two teamless players from matching through two null
    // records. Everything else, a missing player included, reads as an invitation.
    if (world.teamRecord(*player) != nullptr && !world.hasTeamId(*local))
      key = "JOIN_TEAM";
    else if (world.hasTeamId(*player) && world.teamRecord(*player) == world.teamRecord(*local))
      key = "KICK_PLAYER_TEAM";
  }
  const char* text = cvdata::StringRes::instance().getString(key);
  return text != nullptr ? text : "";
}

std::string DlgPlayerPopMenu::teamActionTextFor(const std::string& name) {
  return teamActionText(playerPopMenuWorld().playerByName(name));
}

void DlgPlayerPopMenu::update(float /*interval*/) {
  if (!isShow() || !entries_[kTeam]) return;
  PlayerPopMenuWorld& world = playerPopMenuWorld();
  CClientCharBase* target = world.player(target_);
  // With either character missing, the caption stays as last set.
  if (world.localPlayer() == nullptr || target == nullptr) return;
  entries_[kTeam]->setCaption(teamActionText(target).c_str());
}

int32_t DlgPlayerPopMenu::ProcessMsg(orvix::engine::GUIEvent* event) {
  CDlgBase::ProcessMsg(event);
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  Widget* control = event->widget.get();
  if (control == nullptr) return 0;
  for (int32_t which = 0; which < kEntries; ++which) {
    // Entries are matched by widget identity. A match returns 2 even if the entry ended in a hint
    // or did nothing.
    if (entries_[which] && control == entries_[which].get()) {
      runEntry(static_cast<Entry>(which), event);
      return 2;
    }
  }
  return 0;
}

void DlgPlayerPopMenu::followTarget(uint8_t kind) {
  CClientCharBase* local = playerPopMenuWorld().localPlayer();
  if (local != nullptr) local->setTargetInfo(kind, kTargetIndex, target_);
}

void DlgPlayerPopMenu::runEntry(Entry which, orvix::engine::GUIEvent* event) {
  PlayerPopMenuWorld& world = playerPopMenuWorld();
  static const char* const kNotFound = "[DlgPlayerPopMenu::ProcessMsg]找不到该Player";
  CClientCharBase* local = world.localPlayer();
  switch (which) {
    case kTalk:
    case kTrade:
    case kTeam: {
      CClientCharBase* target = world.player(target_);
      // Returning here skips close(), so the menu stays open when the target is gone; the cases
      // that break close it.
      if (target == nullptr) {
        orvix::kernel::LogError("%s", kNotFound);
        return;
      }
      if (which == kTalk) {
        world.whisper(target->Name);
      } else if (which == kTeam) {
        world.invitePlayer(target->Name);
      } else if ((local != nullptr && local->isDead()) || target->isDead()) {
        world.showHint("TRADE_PLAYER_DEAD");
      } else if ((switchesOf(*target) & kSwitchTrade) == 0) {
        world.showHint("TRADE_SWITCH_IS_OFF");
      } else {
        world.requestTrade(*target);
      }
      break;
    }
    case kFriend: {
      CClientCharBase* target = world.player(target_);
      if (target == nullptr) break;
      if (world.friendCount() >= kMaxFriends)
        world.showHintNumber("FRIENDLIST_FULL", kMaxFriends);
      else if ((switchesOf(*target) & kSwitchRefuseFriends) != 0)
        world.showHint("FRIEND_TARGET_SWITCHOFF");
      else
        world.addFriend(target->getDBID());
      break;
    }
    case kCard: world.showInfoCard(target_); break;
    case kDuel: {
      CClientCharBase* target = world.player(target_);
      // A missing target shares the hint with a dead one, and testing it first keeps the later
      // dereferences valid.
      if (target == nullptr || target->isDead() || (local != nullptr && local->isDead()))
        world.showHint("CAN_NOT_DUEL");
      else if ((switchesOf(*target) & kSwitchDuel) == 0)
        world.showHint("SWITCH_DUEL_OFF_TARGET");
      else
        world.requestDuel(*target);
      break;
    }
    case kAddStudent:
      CallSociality("OnAddStudentClick", "DlgPlayerPopMenu::ProcessMsg", event);
      break;
    case kAddToGuild:
      CallSociality("requestAddToGuild",
                    "[DlgPlayerPopMenu::ProcessMsg]:Sociality.requestAddToGuild", event);
      break;
    case kAddToFamily:
      CallSociality("onAddFamilyClick", "[DlgPlayerPopMenu::ProcessMsg]:Sociality.onAddFamilyClick",
                    nullptr);
      break;
    case kFollow:
      if (local == nullptr || world.player(target_) == nullptr) break;
      // The target is set before the script runs because startFollow is called without arguments.
      followTarget(1);
      StartFollowScript();
      break;
    case kHeadIcon:
      if (world.localIsTeamMember()) {
        world.showHint("HINT_HEADICON_DISABLE");
        break;
      }
      followTarget(static_cast<uint8_t>(targetKind_));
      placeHeadIconDialog();
      break;
    case kEntries: return;
  }
  close();
}

void DlgPlayerPopMenu::placeHeadIconDialog() {
  DlgTeamHeadIcon* icons = DlgTeamHeadIcon::Instance();
  orvix::engine::GUI_window* window = getWindow();
  orvix::engine::GUI_window* iconWindow = icons->getWindow();
  Widget* button = entries_[kHeadIcon].get();
  // If a window or the button is missing, placing is skipped and the icon dialog is still shown
  // where it was.
  if (window != nullptr && iconWindow != nullptr && button != nullptr) {
    int32_t menu[4] = {};
    window->getScreenRect(menu);
    const int32_t* layout = button->getLayoutRect();
    const int32_t w = iconWindow->getWidth();
    const int32_t h = iconWindow->getHeight();
    int32_t x = menu[0] + layout[2];
    int32_t y = menu[1] + layout[1] - 100;
    // One test of the first position decides both axes. For a menu at (900, 300) with button top
    // 48 and width 80, that is (980, 248). A 120 x 200 icon window then moves to x 780 if it
    // leaves on the right, and to y 148 if it leaves below or 348 if above.
    const uint32_t out = playerPopMenuWorld().screenOutcode(x, y, w, h);
    if ((out & kOutRight) != 0) x = menu[0] - w;
    if ((out & kOutBelow) != 0)
      y = menu[1] + layout[1] - h;
    else if ((out & kOutAbove) != 0)
      y = menu[1] + layout[1];
    icons->SetPosition(x, y);
  }
  icons->Show(true, true);
}

}  // namespace client::hud

// The loading screen and the status window inside the client.
#include "client/shell/loading_wiring.h"

#include <string>
#include <utility>

#include "client/data/maps/level_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_home_item.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/common/loading_screen.h"
#include "client/hud/common/msgbox_cancel.h"
#include "client/hud/common/res_load_status.h"
#include "client/hud/common/resurrection_dialogs.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/settings/sound_config.h"
#include "client/hud/settings/system_menu.h"
#include "client/shell/battle_bonus_wiring.h"
#include "client/shell/chat_wiring.h"
#include "client/shell/emote_wiring.h"
#include "client/shell/friends_wiring.h"
#include "client/shell/guild_wiring.h"
#include "client/shell/hint_dialog_wiring.h"
#include "client/shell/mail_mall_wiring.h"
#include "client/shell/map_wiring.h"
#include "client/shell/move_event_wiring.h"
#include "client/shell/network_statistics_wiring.h"
#include "client/shell/npc_quest_dialogs_wiring.h"
#include "client/shell/portrait_wiring.h"
#include "client/shell/sale_wiring.h"
#include "client/shell/team_menu_wiring.h"
#include "client/shell/toolbar_wiring.h"
#include "client/shell/toolkit_rows_wiring.h"
#include "client/shell/trade_user_wiring.h"
#include "client/shell/trade_wiring.h"
#include "client/shell/vehicle_toolbar_wiring.h"
#include "client/shell/wait_bar_wiring.h"
#include "client/shell/wedding_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"

namespace client::shell {

using client::hud::CLoading;

// Connects the loading screen, and the game's calls to dialogs by name, with the client's dialogs.
// ScreenLoading drives CLoading and notes in withoutScreen_ a load whose screen did not come up.
// AnswerGameDialog tries its handlers in order, the first that accepts a call gives the answer,
// and a call that none accepts goes to a GamePoint at the end. WireLoadingScreen hands over the
// loading services, sets AnswerGameDialog as the row for dialog calls and marks the names it
// covers.
void ScreenLoading::setCompletion(std::function<void()> completion) {
  CLoading::Instance()->setCompletion(std::move(completion));
}

// Tells whether a load is under way, not just whether its screen is visible: withoutScreen_ stands
// in from show until finish or hide when CLoading is not up.
bool ScreenLoading::shown() { return CLoading::isShow() || withoutScreen_; }

void ScreenLoading::show(int32_t mapId) {
  CLoading* screen = CLoading::Instance();
  screen->Show(true, false);
  screen->begin(mapId);
  // Read back after the screen was asked to show, since the request alone does not prove that it
  // is up. A later show that succeeds clears the flag again.
  withoutScreen_ = !CLoading::isShow();
}

void ScreenLoading::advance(int32_t percent) {
  // Progress without a screen is dropped; existing does not make one just to count percents, while
  // show and setMinimumTime go through Instance.
  if (CLoading* screen = CLoading::existing()) screen->addProgress(percent);
}

void ScreenLoading::finish() {
  // The load no longer counts as one without a screen, so shown now depends on CLoading alone. The
  // screen is only told that it is finished; hide is the call that takes it down.
  withoutScreen_ = false;
  if (CLoading* screen = CLoading::existing()) screen->setFinished(true);
}

void ScreenLoading::setMinimumTime(float seconds) { CLoading::Instance()->setMinimumTime(seconds); }

void ScreenLoading::hide() {
  // The flag is cleared even if no screen was ever made, otherwise shown would stay true after a
  // load without one.
  withoutScreen_ = false;
  if (CLoading* screen = CLoading::existing()) screen->Show(false, false);
}

// The handlers return true when they accept an operation and leave the result in answer. A false
// is no error: the call goes on to the tests below, so a new test must stand above any handler
// that would accept the same name and operation first. Names and operations are compared exactly,
// case included.
int64_t AnswerGameDialog(std::string_view name, std::string_view operation, int64_t value) {
  if (name == "CLoading") {
    if (operation == "shown") return CLoading::isShow() ? 1 : 0;
    if (operation == "update") {
      CLoading::frameUpdate(static_cast<float>(value) / 1000.0f);
      return 0;
    }
  }
  if (name == "Msgbox_Cancel" && operation == "update") {
    // An update never makes the box; without one the call still counts as answered and gives 0.
    if (client::hud::Msgbox_Cancel* box = client::hud::Msgbox_Cancel::existing())
      box->update(static_cast<float>(value) / 1000.0f);
    return 0;
  }
  // Updates bring their time in milliseconds, while the dialogs want seconds: 250 becomes 0.25.
  const float frameSeconds = static_cast<float>(value) / 1000.0f;
  if (name == "DlgTimer") {
    // Asks whether the timer exists at all, not whether it is visible, which is what the "shown"
    // operations answer.
    if (operation == "created") return client::hud::DlgTimer::hasInstance() ? 1 : 0;
    if (operation == "update") {
      if (client::hud::DlgTimer* timer = client::hud::DlgTimer::existing()) timer->update();
      return 0;
    }
  }
  // Each handler gets an answer of its own, set to 0, so nothing written by a handler that
  // declined can be returned for a later one.
  if (int64_t answer = 0; AnswerWaitBar(name, operation, value, answer)) return answer;
  if (name == "DlgResurrentSelect" && operation == "update") {
    // The update goes through Instance, as the show row does, so it works on a dialog that nobody
    // has shown yet. The hide row uses existing and leaves a missing dialog missing.
    client::hud::DlgResurrentSelect::Instance()->update(frameSeconds);
    return 0;
  }
  // The death dialog again after a declined offer, and hidden while one
  // is asked.
  if (name == "DlgResurrentSelect" && operation == "show") {
    client::hud::DlgResurrentSelect::Instance()->Show(true, true);
    return 0;
  }
  if (name == "DlgResurrentSelect" && operation == "hide") {
    if (client::hud::DlgResurrentSelect* dialog = client::hud::DlgResurrentSelect::existing())
      dialog->Show(false, false);
    return 0;
  }
  if (name == "DlgReturnResurrentPoint") {
    // The shown test and the update are the two operations taken here; any other one for this name
    // runs on down the chain.
    if (operation == "shown") return client::hud::DlgReturnResurrentPoint::isShow() ? 1 : 0;
    if (operation == "update") {
      if (client::hud::DlgReturnResurrentPoint* back =
              client::hud::DlgReturnResurrentPoint::existing())
        back->update(frameSeconds);
      return 0;
    }
  }
  if (name == "DlgMessageOnUser" && operation == "update") {
    // Like the resurrection choice, this update goes through Instance and does not depend on an
    // earlier show.
    client::hud::DlgMessageOnUser::Instance()->update(frameSeconds);
    return 0;
  }
  if (name == "CDlgCount") {
    if (operation == "shown") return client::hud::CDlgCount::isShow() ? 1 : 0;
    if (operation == "update") {
      if (client::hud::CDlgCount* count = client::hud::CDlgCount::existing())
        count->update(frameSeconds);
      return 0;
    }
  }
  if (name == "CDlgSystem") {
    int64_t answer = 0;
    // The name is tested here because this handler is given only the operation. An operation it
    // declines is still offered to the handlers below that test names themselves.
    if (client::hud::SystemMenuDialogCall(operation, value, answer)) return answer;
  }
  // The manager's yes or no is passed back to the game as 1 or 0.
  if (name == "DialogLayers" && operation == "closeTop")
    return orvix::engine::CDlgMgr::instance().closeTopDialog() ? 1 : 0;
  if (name == "CDlgSpeedBar") {
    int64_t answer = 0;
    if (client::hud::SpeedBarDialogCall(operation, answer)) return answer;
  }
  if (name == "CDlgEquip") {
    int64_t answer = 0;
    if (client::dialogs::EquipDialogCall(operation, value, answer)) return answer;
  }
  if (name == "CDlgBank") {
    int64_t answer = 0;
    if (client::dialogs::BankDialogCall(operation, value, answer)) return answer;
  }
  if (name == "CDlgSkill") {
    int64_t answer = 0;
    if (client::dialogs::SkillBookDialogCall(operation, value, answer)) return answer;
  }
  if (name == "CDlgPet") {
    int64_t answer = 0;
    if (client::dialogs::PetDialogCall(operation, value, answer)) return answer;
  }
  if (name == "CDlgHomeItem") {
    int64_t answer = 0;
    if (client::dialogs::HomeItemDialogCall(operation, value, answer)) return answer;
  }
  if (name == "CDlgProfession") {
    int64_t answer = 0;
    if (client::dialogs::ProfessionDialogCall(operation, value, answer)) return answer;
  }
  if (name == "CDlgGuild") {
    int64_t answer = 0;
    if (GuildDialogCall(operation, value, answer)) return answer;
  }
  // From here on some handlers take the name as well and sort out their own dialogs. They are
  // asked about every call that gets this far, whatever its name.
  if (int64_t answer = 0; WeddingDialogCall(name, operation, answer)) return answer;
  // The speech bubbles and the emote book.
  if (int64_t answer = 0; EmoteDialogCall(name, operation, value, answer)) return answer;
  if (name == "CDlgSoce_Friend") {
    int64_t answer = 0;
    if (FriendsDialogCall(operation, value, answer)) return answer;
  }
  // The goods' trade user follows the local player: on every pass (the
  // inventory's update row comes on each) and at the world's reset.
  if ((name == "CDlgItem" && operation == "update") ||
      (name == "CDlgNPCShop" && operation == "reset"))
    FollowTradeUser();
  // An inventory update has already passed FollowTradeUser, which does not return, so one call
  // serves both the trade user and the inventory. In the same way the shop's reset goes on to the
  // shop's handler below.
  if (name == "CDlgItem") {
    int64_t answer = 0;
    if (client::dialogs::InventoryDialogCall(operation, value, answer)) return answer;
  }
  if (name == "CQuestManage") {
    int64_t answer = 0;
    if (client::dialogs::QuestLogDialogCall(operation, answer)) return answer;
  }
  if (name == "CDlgNPC") {
    int64_t answer = 0;
    if (NpcDialogCall(operation, answer)) return answer;
  }
  // The NPC shop: its update row and the world reset's row.
  if (int64_t answer = 0; client::dialogs::NpcShopDialogCall(name, operation, value, answer))
    return answer;
  if (int64_t answer = 0; ChatDialogCall(name, operation, value, answer)) return answer;
  // This handler has no answer to fill: an accepted operation gives 0, a declined one goes on.
  if (name == "MoveEventTriggers" && MoveEventTriggersCall(operation, value)) return 0;
  if (int64_t answer = 0; AnswerToolkitRows(name, operation, value, answer)) return answer;
  // The main tool bar and the background.
  if (int64_t answer = 0; ToolbarDialogCall(name, operation, value, answer)) return answer;
  // The vehicle tool bar's rows.
  if (int64_t answer = 0;
      name == "CDlgVehicleMainToolbar" && VehicleToolbarDialogCall(operation, value, answer))
    return answer;
  // The frame-rate hint.
  if (int64_t answer = 0; FpsHintDialogCall(name, operation, answer)) return answer;
  // The user portrait.
  if (int64_t answer = 0; PortraitDialogCall(name, operation, value, answer)) return answer;
  // The player pop-up menu and the team head icons.
  if (int64_t answer = 0; TeamMenuDialogCall(name, operation, value, answer)) return answer;
  // The player trade.
  if (int64_t answer = 0; TradeDialogCall(name, operation, value, answer)) return answer;
  // The consignment sale, the own stall and another player's stall.
  if (int64_t answer = 0; SaleDialogCall(name, operation, value, answer)) return answer;
  // The mailbox and the item mall.
  if (int64_t answer = 0; MailMallDialogCall(name, operation, value, answer)) return answer;
  // The battle bonus choice.
  if (int64_t answer = 0; BattleBonusDialogCall(name, operation, value, answer)) return answer;
  // The world map and the mini-map.
  if (int64_t answer = 0; MapDialogCall(name, operation, value, answer)) return answer;
  // The buff bar, the hint lines, the guide buttons, the loudspeaker's
  // line and the item window.
  if (int64_t answer = 0; HintDialogCall(name, operation, value, answer)) return answer;
  // Being static, the point is made at the first call that no handler accepts and then serves all
  // later ones. Its own result becomes the answer.
  static cvgame::world::GamePoint notThereYet("GameDialogs");
  return notThereYet.call(name, operation, value);
}

// Several of the functions set here keep a reference to the view, so it must live as long as the
// loading services and the view's services are in use.
void WireLoadingScreen(client::view::MyView& view) {
  client::hud::LoadingServices services;
  services.renderFrame = [&view] { view.renderScene(nullptr, nullptr, true); };
  // The audio manager is looked up inside each call, so no pointer to it is kept from the time of
  // the wiring.
  services.masterVolume = [] { return orvix::engine::audManager::instance()->getMasterVolume(); };
  services.setMasterVolume = [](float volume) {
    orvix::engine::audManager::instance()->setMasterVolume(volume);
  };
  // The play modes answer with a number, and any value but 0 counts as a cartoon playing.
  services.cartoonPlaying = [] {
    return cvgame::world::gamePoints().playModes.call("cartoonplay", "isPlaying") != 0;
  };
  services.loadingPicture = [](int32_t mapId) {
    return cvdata::CLevelRes::instance().GetRandomLoadingPicture(mapId);
  };
  // The kept sound settings heard again once the world is loaded.
  services.restoreSound = [] { client::hud::CDlgSystem_SoundConfig::Instance()->loadControls(); };
  // A load closes the world map.
  services.hideWorldMap = [] { HideWorldMap(); };
  // The services are moved out here, so every member has to be set above this line; one set
  // afterwards would not reach the loading screen.
  client::hud::SetLoadingServices(std::move(services));
  view.services().resLoadStatusUpdate = [](float interval) {
    client::hud::DlgResLoadStatus::Instance()->update(interval);
  };
  // This is what routes the game's dialog calls. The marks below pass on nothing but names, so a
  // new dialog needs its test or handler in AnswerGameDialog as well as a mark.
  cvgame::world::gamePoints().dialogs.set(&AnswerGameDialog);
  // The parts whose every call from the game the row above answers.
  for (const char* part :
       {"CLoading", "Msgbox_Cancel", "DlgTimer", "DlgResurrentSelect", "DlgReturnResurrentPoint",
        "DlgMessageOnUser", "CDlgCount", "CDlgSystem", "DialogLayers", "CDlgSpeedBar", "CDlgItem",
        "DlgWait", "CDlgWait", "MoveEventTriggers", "Cursor", "Tooltip", "PopupMenu",
        "MessageBoxes", "CQuestManage", "CDlgNPC", "CDlgQuest", "CDlgBank", "CDlgTradeNPC",
        "CDlgNPCShop",
        // the vehicle tool bar
        "CDlgVehicleMainToolbar"})
    orvix::kernel::MarkPointFilled((std::string("GameDialogs.") + part).c_str());
  // The main tool bar, the experience bar and the background.
  for (const char* part : {"CDlgMainToolbar", "CDlgBackground", "CDlgExpBar"})
    orvix::kernel::MarkPointFilled((std::string("GameDialogs.") + part).c_str());
  // The battle bonus choice.
  WireBattleBonus();
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgBattleBonuds");
  // The profession dialog's reset.
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgProfession");
  // The pet dialog's calls.
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgPet");
  // The home's item store: shown, its update and its hiding.
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgHomeItem");
}

}  // namespace client::shell

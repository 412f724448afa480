// The user portrait on the game object, the local player and the client's
// user record.
#include "client/shell/portrait_wiring.h"

#include <memory>
#include <string>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/hud/portraits/portrait_user.h"
#include "client/hud/portraits/portrait_user_world.h"
#include "client/shell/portrait_3d.h"
#include "client/shell/team_portrait_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/kernel/points.h"
#include "zephrin/game_records.h"

namespace client::shell {

namespace {

using client::characters::CClientCharUser;
using client::hud::CDlgPortraitUser;

// Null when there is no current game, and whatever getUser() gives when there is one, which the
// methods below also test for null. The user is looked up again on each call and not kept, so a
// change of game or player needs no notice here.
CClientCharUser* localUser() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

// The live picture: the engine's 3D portrait of the local player.
class UserModelView : public client::hud::PortraitModelView {
 public:
  void attach(orvix::engine::Widget* widget, int32_t x, int32_t y, int32_t width,
              int32_t height) override {
    portrait_.SetParentNode(widget);
    portrait_.SetSize(x, y, width, height);
  }
  void resetFromLocalPlayer() override { portrait_.Reset(localUser(), true, false); }
  void updateFrame() override { portrait_.UpdateFrame(false); }

 private:
  // Held by value, so the 3D portrait lives and dies with its view.
  CPortrait3d portrait_;
};

class GamePortraitWorld : public client::hud::PortraitUserWorld {
 public:
  // Each call makes a separate view and hands its ownership to the caller.
  std::unique_ptr<client::hud::PortraitModelView> makeModelView() override {
    return std::make_unique<UserModelView>();
  }
  bool hasLocalPlayer() override { return localUser() != nullptr; }
  // 0 stands for no local player; hasLocalPlayer() tells that apart from a class value of 0.
  int32_t localClass() override {
    CClientCharUser* user = localUser();
    return user != nullptr ? user->getClasses() : 0;
  }
  // The first byte of the look info is the index into the hair styles of the player's model
  // config. With 5 styles, index 4 gives the last one's portrait, while index 5 returns false. On
  // every false return portraitId keeps the value the caller gave it.
  bool localHairPortrait(int32_t& portraitId) override {
    CClientCharUser* user = localUser();
    if (user == nullptr || user->_pModelConfig == nullptr) return false;
    const auto& styles = user->_pModelConfig->_detail.hairStyles;
    const uint8_t index = user->_lookInfo[0];
    if (index >= styles.size()) return false;
    portraitId = styles[index].portrait;
    return true;
  }
  int32_t mouseOperation() override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr ? game->getMouseOperation() : 0;
  }
  // The selection's skill on the local player, as a click on him in the
  // world casts it.
  bool useSkillOnSelf() override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    CClientCharUser* user = localUser();
    // The tests run left to right, so without a game or a local player the answer is false and no
    // skill is tried.
    return game != nullptr && user != nullptr && game->useSkillOnClicked(user);
  }
  void clearMouseOperation() override {
    if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->SetMouseOperation(0, true);
  }
  void scriptOperationOnSelf(int32_t operation) override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    if (game != nullptr && localUser() != nullptr)
      game->LuaControlMouseOperation(1, 8, operation, localUser());
  }
  void targetSelf() override {
    CClientCharUser* user = localUser();
    if (user != nullptr)
      user->setTargetInfo(static_cast<uint8_t>(user->getType()), 127, user->getMPID());
  }
};

// Two sources fill the dialog: the live character gives HP and MP, the client's user record gives
// level and name. Either may be absent without stopping the other, and the picture is refreshed in
// both cases.
void fillFromUser() {
  CDlgPortraitUser* portrait = CDlgPortraitUser::Instance();
  if (CClientCharUser* user = localUser()) {
    // Current and maximum must both be above zero before the pair is passed on, so this fill never
    // hands the bar a maximum of 0.
    if (user->getHP() > 0 && user->getMaxHP() > 0) portrait->setHP(user->getHP(), user->getMaxHP());
    if (user->getMP() > 0 && user->getMaxMP() > 0) portrait->setMP(user->getMP(), user->getMaxMP());
  }
  portrait->refreshPortrait();
  if (const zephrin::PlayerData* record = ClientUserRecord()) {
    portrait->setLevel(record->Level);
    // The record's name is a fixed array that may be filled to its last byte with no terminator,
    // so strnlen stops at the array's size.
    portrait->setName(std::string(record->name, strnlen(record->name, sizeof record->name)));
  }
}

}  // namespace

// True means the call was handled here. Another dialog's name or an unknown operation returns
// false, and answer is 0 in either case because no operation here yields a value.
bool PortraitDialogCall(std::string_view name, std::string_view operation, int64_t /*value*/,
                        int64_t& answer) {
  answer = 0;
  if (name != "CDlgPortraitUser") return false;
  if (operation == "update") {
    CDlgPortraitUser::Instance()->updateFrame();
    return true;
  }
  if (operation == "fill") {
    fillFromUser();
    return true;
  }
  if (operation == "show" || operation == "hide") {
    CDlgPortraitUser::Instance()->Show(operation == "show", false);
    return true;
  }
  if (operation == "reset") {
    // existing() may give null, and the call still counts as handled: with no portrait dialog
    // there is no pet portrait to hide.
    if (CDlgPortraitUser* portrait = CDlgPortraitUser::existing()) portrait->hidePetPortrait();
    return true;
  }
  return false;
}

// The object's class decides, not a comparison with the current game's user: a CClientCharUser
// refreshes the user portrait, any other character goes to the team portraits.
void RefreshPlayerPortraits(client::characters::CClientCharBase& character) {
  if (dynamic_cast<CClientCharUser*>(&character) != nullptr) {
    CDlgPortraitUser::Instance()->refreshPortrait();
    return;
  }
  RefreshTeamPortraitOf(character);
}

void SetPortraitBloodShown(bool shown) { CDlgPortraitUser::Instance()->bloodDisplay = shown; }

// ---- the local player's portrait rows ----

void ClientUserDialogs::setPortraitBar(bool mana, int32_t current, int32_t max) {
  if (mana)
    CDlgPortraitUser::Instance()->setMP(current, max);
  else
    CDlgPortraitUser::Instance()->setHP(current, max);
}

void ClientUserDialogs::setPortraitEPBar(int32_t current, int32_t max) {
  CDlgPortraitUser::Instance()->setEP(current, max);
}

void ClientUserDialogs::setPortraitRageBar(int32_t current, int32_t max) {
  CDlgPortraitUser::Instance()->setRage(current, max);
}

void ClientUserDialogs::showPortraitBars(bool mp, bool ep) {
  CDlgPortraitUser::Instance()->setShowMP(mp);
  CDlgPortraitUser::Instance()->setShowEP(ep);
}

void ClientUserDialogs::setPortraitLevel(int32_t level) {
  CDlgPortraitUser::Instance()->setLevel(level);
}

void ClientUserDialogs::setPortraitName(const char* name) {
  // A null name is passed on as an empty string, so callers may pass null to clear it.
  CDlgPortraitUser::Instance()->setName(name != nullptr ? name : "");
}

void ClientUserDialogs::refreshPortrait() { CDlgPortraitUser::Instance()->refreshPortrait(); }

void WirePortraits() {
  // Static because its address is handed out: the object has to outlive this call. Calling again
  // passes the same object.
  static GamePortraitWorld world;
  client::hud::SetPortraitUserWorld(&world);
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgPortraitUser");
}

}  // namespace client::shell

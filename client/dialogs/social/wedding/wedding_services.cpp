// The wedding dialogs' services: the installed functions, else the running
// game, the local player, the user property record, the string table, the
// client's friend list, the guild window's copy, the quest dialog and the
// kernel's clock.
#include "client/dialogs/social/wedding_services.h"

#include <utility>

#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/social/friend_client.h"
#include "client/dialogs/social/guild_dialog.h"
#include "client/game/messages/login_messages.h"
#include "client/game/world/game.h"
#include "orvix/kernel/clock.h"

namespace client::dialogs {

namespace {

// Supplies the wedding dialogs with their links to the rest of the game as replaceable functions.
// withDefaults() fills each empty function with one that reads the running game, and the dialogs
// reach the one installed set through InstalledWeddingServices(). The defaults look up the player,
// the guild window and the lists when they are called, not when they are installed, so their
// answers follow the current state.
cvgame::world::CClientCharUser* user() { return cvgame::world::currentUser(); }

// A function that is already set stays as it is, so a caller can replace one service and keep the
// defaults for the others.
WeddingServices withDefaults(WeddingServices s) {
  if (!s.send) s.send = cvgame::world::sendToCurrentGame;
  if (!s.hasUser) s.hasUser = [] { return user() != nullptr; };
  if (!s.userId)
    s.userId = [] {
      cvgame::world::CClientCharUser* local = user();
      // Without a user the id is 0; hasUser() tells the two cases apart.
      return local != nullptr ? local->getDBID() : 0u;
    };
  if (!s.userStringProperty55)
    s.userStringProperty55 = [] {
      cvgame::world::CClientCharUser* local = user();
      return local != nullptr
                 ? cvgame::msg::fieldText(local->_szStrPro55, sizeof local->_szStrPro55)
                 : std::string();
    };
  if (!s.roleName)
    s.roleName = [] {
      const zephrin::PlayerData* record = CDlgEquip::Instance()->getUserProperty();
      return cvgame::msg::fieldText(record->name, sizeof record->name);
    };
  if (!s.roleId)
    s.roleId = [] {
      return static_cast<uint32_t>(CDlgEquip::Instance()->getUserProperty()->nDBID);
    };
  if (!s.dialogReset) s.dialogReset = cvgame::world::currentDialogReset;
  if (!s.endContact)
    s.endContact = [] {
      if (cvgame::world::CClientCharUser* local = user()) local->npcContactOver();
    };
  if (!s.showHint)
    s.showHint = [](const char* key) { cvdata::StringRes::instance().ShowHint(key); };
  if (!s.showHintNumbers)
    s.showHintNumbers = [](const char* key, int32_t first, int32_t second) {
      cvdata::StringRes::instance().ShowHintM(key, first, second);
    };
  if (!s.text)
    s.text = [](const char* key) {
      // A std::string can't be built from a null pointer, so a missing text becomes an empty one.
      const char* found = cvdata::StringRes::instance().getString(key);
      return std::string(found != nullptr ? found : "");
    };
  if (!s.friends)
    s.friends = [] {
      // Offline friends are passed on too, with their flag; update() counts them when it decides
      // whether to enable the friend button.
      std::vector<WeddingCandidate> out;
      for (const auto& [id, info] : ClientFriendList().friends())
        out.push_back({static_cast<uint32_t>(info.friendCard.nDBID), info.bOnline});
      return out;
    };
  if (!s.guildMembers)
    s.guildMembers = [] {
      std::vector<WeddingCandidate> out;
      const CDlgGuild* guild = CDlgGuild::existing();
      // Without a guild window the list is empty, and the guild button stays off after its wait.
      if (guild == nullptr) return out;
      for (const zephrin::GuildMemberData& member : guild->copy().members())
        out.push_back({static_cast<uint32_t>(member.nDBID), member.cOnline != 0});
      return out;
    };
  if (!s.questDialogShown) s.questDialogShown = [] { return CDlgQuest::isShow(); };
  if (!s.hideQuestDialog)
    s.hideQuestDialog = [] {
      // The qualified name calls the base class directly and would skip an override of Show() in
      // the quest dialog.
      if (CDlgQuest* quest = CDlgQuest::existing())
        quest->orvix::engine::CDlgBase::Show(false, true);
    };
  if (!s.tick) s.tick = [] { return orvix::kernel::GetTickMs2(); };
  return s;
}

WeddingServices& installed() {
  // Created at the first call, so its use doesn't depend on the order in which static objects are
  // set up.
  static WeddingServices services = withDefaults({});
  return services;
}

}  // namespace

// Replaces the whole set: a function left empty goes back to its default, not to the one installed
// before.
void SetWeddingServices(WeddingServices services) {
  installed() = withDefaults(std::move(services));
}
// The reference stays valid after a later SetWeddingServices(), which assigns to the same object,
// and then gives the new functions.
const WeddingServices& InstalledWeddingServices() { return installed(); }

}  // namespace client::dialogs

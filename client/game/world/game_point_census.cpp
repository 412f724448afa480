// The game object's entries of the census of registration points.
#include "client/game/world/game_point_census.h"

#include <string>

#include "client/game/chat/chat_links.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"

namespace cvgame::world {
namespace {

using orvix::kernel::DeclarePoint;

// Every part the game calls through the dialogs point (its name without
// the point's), with the feature whose code answers it.
using PartEntry = orvix::kernel::PointDeclaration;
// Each name, spelling included, is the text given as the first argument of dialogs.call or
// passToDialog, such as "CDlgEquip" or "CDlgTeamPortrait" in the player messages. A new part name
// in such a call needs a row here, since nothing ties the two together at compile time and the
// census would otherwise not know the part. Several names may share one feature text, as
// "CDlgMailInbox" and "CDlgMailSend" do. The rows stand in byte order, capitals before small
// letters, which helps to find one but is not relied on by the loop that reads them.
constexpr PartEntry kDialogParts[] = {
    {"ActionBarInfo", "the skill book's repeated casts on the action bars"},
    {"CClientCharUser", "the local player's battle group, NPC contacts and move lock"},
    {"CDlgBackground", "the main screen's background"},
    {"CDlgBank", "the bank"},
    {"CDlgBattleBonuds", "the battle bonus dialog"},
    {"CDlgBeginnerGuide", "the beginner's guide"},
    {"CDlgBeginnerGuideHint", "the beginner's guide"},
    {"CDlgChat", "the chat dialog"},
    {"CDlgChatFilter", "the chat dialog"},
    {"CDlgChatLog", "the chat log"},
    {"CDlgCompositeBox", "the composite box"},
    {"CDlgCount", "the countdown dialog"},
    {"CDlgEquip", "the equipment dialog"},
    {"CDlgExpBar", "the experience bar"},
    {"CDlgFriend", "friends"},
    {"CDlgGemRemove", "gem removal"},
    {"CDlgGuild", "guilds"},
    {"CDlgHomeItem", "housing"},
    {"CDlgInfoCard", "the information card"},
    {"CDlgInputBox", "the input box"},
    {"CDlgItem", "the inventory dialog"},
    {"CDlgLogBook", "the log book"},
    {"CDlgMailInbox", "mail"},
    {"CDlgMailSend", "mail"},
    {"CDlgMainToolbar", "the main toolbar"},
    {"CDlgMap", "the world map"},
    {"CDlgMobBook", "the monster book"},
    {"CDlgNPC", "the NPC dialog"},
    {"CDlgNPCShop", "the NPC shop"},
    {"CDlgPet", "the pet dialog"},
    {"CDlgPortraitUser", "the local player's portrait"},
    {"CDlgProfession", "the profession dialog"},
    {"CDlgQuest", "the quest dialog"},
    {"CDlgSale", "the sale dialog"},
    {"CDlgSamllMap", "the small map"},
    {"CDlgShellChange", "the shell change dialog"},
    {"CDlgSkill", "the skill book"},
    {"CDlgSkillBook", "the skill book"},
    {"CDlgSoce_Friend", "friends"},
    {"CDlgSpeedBar", "the action bars"},
    {"CDlgStall", "stalls"},
    {"CDlgStallBuy", "stalls"},
    {"CDlgSystem", "the system menu"},
    {"CDlgTeamPortrait", "teams"},
    {"CDlgTradeNPC", "the NPC shop"},
    {"CDlgTradePlayer", "trade between players"},
    {"CDlgVehicleMainToolbar", "vehicles"},
    {"CDlgWait", "the cast and wait bar"},
    {"CDlgWeddingGuest", "weddings"},
    {"CDlgWebNotice", "the web notices"},
    {"CFpsHit", "the hit display"},
    {"CGame", "the NPCs' contacts and map dots, the area selection's effects and its cursor"},
    {"CGameHint", "the game hint lines"},
    {"CItemMall", "the item mall"},
    {"CLoading", "the loading screen"},
    {"CQuestManage", "the quest log"},
    {"ChatBleb", "the speech bubbles"},
    {"Cursor", "the cursors"},
    {"DialogLayers", "the dialog layers"},
    {"DlgBuffer", "the buff icons"},
    {"DlgBugleChatLog", "the bugle chat log"},
    {"DlgGamable", "the gamble shop"},
    {"DlgItemInfo", "the item information dialog"},
    {"DlgMessageOnUser", "the messages on the local player"},
    {"DlgPlayerPopMenu", "the player popup menu"},
    {"DlgResurrentSelect", "the resurrection dialog"},
    {"DlgReturnResurrentPoint", "the resurrection dialog"},
    {"DlgTeamHeadIcon", "teams"},
    {"DlgTimer", "the timer dialog"},
    {"DlgWait", "the cast and wait bar"},
    {"FirstEntryNPC", "the first-entry NPC"},
    {"GuiLayout", "the interface layout"},
    {"MessageBoxes", "the timed message boxes"},
    {"MoveEventTriggers", "the move-event triggers"},
    {"Msgbox_Cancel", "the cancel box"},
    {"PendingMessageBox", "the message boxes"},
    {"PlayerPopupMenu", "the player popup menu"},
    {"PopupMenu", "the popup menu"},
    {"ProfessionDB", "the profession table"},
    {"RefreshEquip", "the worn equipment's look"},
    {"ScriptObjects", "the script objects"},
    {"SpeechBubbles", "the speech bubbles"},
    {"StringRes", "the string table's hints"},
    {"Tooltip", "the tooltips"},
};

// Every group of the dialogs' typed port (by its dialog's name), with the
// feature whose dialog overrides it.
constexpr PartEntry kDialogPortGroups[] = {
    {"CDlgBank", "the bank"},
    {"CDlgChat", "the chat input"},
    {"CDlgChatLog", "the chat log"},
    {"CDlgDisenchant", "the manufacture and disenchant dialogs"},
    {"CDlgEquip", "the equipment dialog"},
    {"CDlgFace", "the emote panel"},
    {"CDlgGive", "the give dialog"},
    {"CDlgInfoCard", "the information card"},
    {"CDlgItem", "the inventory dialog"},
    {"CDlgMailInbox", "mail"},
    {"CDlgManufacture", "the manufacture and disenchant dialogs"},
    {"CDlgMap", "the world map"},
    {"CDlgMobBook", "the monster book"},
    {"CDlgNPC", "the NPC dialog"},
    {"CDlgPet", "the pet dialog"},
    {"CDlgPopMenu", "the popup menu"},
    {"CDlgProfession", "the profession dialog"},
    {"CDlgPrompt", "the tooltips"},
    {"CDlgSamllMap", "the small map"},
    {"CDlgSoce_Friend", "the friends dialog"},
    {"CDlgStall", "stalls"},
    {"CDlgStallBuy", "stalls"},
    {"CDlgTeach", "the recipe and skill teachers"},
    {"CDlgTradeNPC", "the NPC shop"},
    {"CDlgTradePlayer", "trade between players"},
    {"CItemMall", "the item mall"},
    {"CQuestManage", "the quest log"},
    {"ClientHome", "housing"},
    {"CDlgVehicleMainToolbar", "the vehicle tool bar"},
    {"CWorldSpeakHint", "the world-speech confirmation"},
    {"ChatBleb", "the speech bubbles"},
    {"DlgPlayerPopMenu", "the player popup menu"},
    {"DlgTeamHeadIcon", "team portraits and head icons"},
    {"DlgWait", "the cast and wait bar"},
    {"NpcServiceDialogs", "the NPC service dialogs"},
};

// A point of the game is filled while it holds a handler.
template <GamePoint GamePoints::*member>
void declareGamePoint(const char* name, const char* feature) {
  // The member is a template argument, so the lambda needs no capture and each point gets a check
  // of its own. The check asks gamePoints() whenever it runs, not at the declaration, so a handler
  // set after declareGamePoints still counts as filled.
  DeclarePoint(name, feature, [] { return (gamePoints().*member).filled(); });
}

}  // namespace

// Makes the game's points known to the census under three kinds of name: plain ones for whole
// points, "GameDialogs." names for the parts reached by text, and "GameDialogPort." names for the
// groups of the typed port. It only declares; no handler is set or called here.
void declareGamePoints() {
  // These four are declared with a check, so the census can tell whether a handler is present.
  // "GameDialogs" stands for the dialogs point as a whole; its parts follow as entries of their
  // own.
  declareGamePoint<&GamePoints::dialogs>("GameDialogs", "the in-game dialogs");
  declareGamePoint<&GamePoints::effects>("GameEffects", "the game's scene effects");
  declareGamePoint<&GamePoints::freeBuilding>("FreeBuilding", "free building");
  declareGamePoint<&GamePoints::playModes>("PlayModes", "the cartoon play mode");
  // The parts are declared without a check, as this code has no test for a single part: a filled
  // "GameDialogs" says nothing about which part names its handler answers. The joined name is a
  // temporary that lives only until the call returns, while the feature text is a literal that
  // lasts for the whole run.
  for (const PartEntry& entry : kDialogParts)
    DeclarePoint((std::string("GameDialogs.") + entry.name).c_str(), entry.feature);
  // A dialog can stand in both tables, because it can be reached by text and through the typed
  // port. The prefix keeps the two apart: "CDlgBank" becomes "GameDialogs.CDlgBank" above and
  // "GameDialogPort.CDlgBank" here, and each is an entry to be filled separately.
  for (const PartEntry& entry : kDialogPortGroups)
    DeclarePoint((std::string("GameDialogPort.") + entry.name).c_str(), entry.feature);
  // The chat's links: until they are set, lines show as they came.
  DeclarePoint("ChatLinks", "the chat links", [] { return cvgame::chat::chatLinksSet(); });
  // The gathering action of a kind, from the profession table.
  DeclarePoint("ProfessionDB.getAction", "the profession table");
}

// Meant for the moment the world is entered, as its heading says. The game's own entries exist
// only once declareGamePoints has run, so that call has to come earlier.
void writeWorldEntryCensus() {
  // The heading goes out before the list, so that a reader of the log can tell at which moment the
  // points below it were still empty.
  orvix::kernel::LogInfo("[points] census: the world is entered\r\n");
  orvix::kernel::WriteEmptyPoints();
}

}  // namespace cvgame::world

// The game object's services from the client's subsystems.
#include "client/shell/game_wiring.h"
#include "client/hud/settings/system_menu_scripts.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "client/data/effect_res.h"
#include "client/data/maps/map_info.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/character/task_scripts.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/world/game_notices.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/shell/action_bar_wiring.h"
#include "client/shell/char_effects_wiring.h"
#include "client/shell/char_panel_wiring.h"
#include "client/shell/chat_wiring.h"
#include "client/shell/client_globals.h"
#include "client/shell/crafting_wiring.h"
#include "client/shell/cursor_wiring.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/emote_wiring.h"
#include "client/shell/friends_wiring.h"
#include "client/shell/gm_console_wiring.h"
#include "client/shell/guild_wiring.h"
#include "client/shell/hint_dialog_wiring.h"
#include "client/shell/home_wiring.h"
#include "client/shell/hud_services_wiring.h"
#include "client/shell/inventory_answers_wiring.h"
#include "client/shell/item_target_wiring.h"
#include "client/shell/keyboard_wiring.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/mail_mall_wiring.h"
#include "client/shell/map_wiring.h"
#include "client/shell/movement_wiring.h"
#include "client/shell/network_statistics_wiring.h"
#include "client/shell/pet_neighbours_wiring.h"
#include "client/shell/pet_wiring.h"
#include "client/shell/pointer_ray_wiring.h"
#include "client/shell/profession_wiring.h"
#include "client/shell/quest_log_wiring.h"
#include "client/shell/sale_wiring.h"
#include "client/shell/skill_book_answers_wiring.h"
#include "client/shell/skill_book_hooks.h"
#include "client/shell/task_script_wiring.h"
#include "client/shell/team_menu_wiring.h"
#include "client/shell/team_portrait_wiring.h"
#include "client/shell/team_wiring.h"
#include "client/shell/trade_user_wiring.h"
#include "client/shell/trade_wiring.h"
#include "client/shell/user_progress_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "client/shell/vehicle_toolbar_wiring.h"
#include "client/shell/vehicle_wiring.h"
#include "client/shell/wedding_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/environment/water_manager.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/terrain_height.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

using orvix::kernel::LogInfo;

std::optional<cvgame::world::LevelInfo> LevelOfMap(int32_t mapId) {
  const cvdata::MapInfo* level = MapRecordOf(mapId);
  if (level == nullptr) return std::nullopt;
  cvgame::world::LevelInfo info;
  info.sceneFile = level->levelFile;
  return info;
}

namespace {

// The scene reader's progress goes to the load in hand (main thread only).
const std::function<void(int32_t units)>* gSceneProgress = nullptr;

void onSceneProgress(const char*, uint32_t elapsedMs) {
  if (gSceneProgress != nullptr && *gSceneProgress)
    (*gSceneProgress)(static_cast<int32_t>(std::min<uint32_t>(elapsedMs, 1u << 30)));
}

bool loadLevelScene(client::view::MyView& view, const std::string& file, orvix::engine::Node* level,
                    const std::function<void(int32_t units)>& progress) {
  auto* group = dynamic_cast<orvix::engine::Group*>(level);
  if (group == nullptr || file.empty()) {
    LogInfo("[CGame::LoadLevel] no scene to load for %s.\r\n", file.c_str());
    return false;
  }
  orvix::engine::SceneIO& reader = orvix::engine::SceneIO::instance();
  gSceneProgress = &progress;
  reader.setProgressCallback(&onSceneProgress);
  const bool loaded = reader.loadScene(view.getDevice(), file.c_str(), group);
  reader.setProgressCallback(nullptr);
  gSceneProgress = nullptr;
  return loaded;
}

orvix::math::Vector3f groundUnder(const orvix::math::Vector3f& point) {
  static bool said = false;
  if (!said) {
    said = true;
    LogInfo("[CGame] no ground hook: a character stands where it is placed.\r\n");
  }
  return point;
}

// The game object's messages before it exists: the first one creates it
// through the view, whose CGame then handles this and every later message
// with the handler it installs in place of this one. Captures nothing, as
// it is replaced while it runs.
int firstGameMessage(uint16_t id, orvix::netio::NetInfo* info, const uint8_t* message,
                     uint32_t length) {
  client::view::MyView* view = client::view::GetMainView();
  auto* game = view != nullptr ? dynamic_cast<cvgame::world::CGame*>(view->getGame()) : nullptr;
  if (game == nullptr) {
    LogInfo("[CGame] no game object for message %d.\r\n", id);
    return -1;
  }
  return game->handleMessage(id, info, message, length);
}

// The notices with the main screen's count-down dialog and the item
// mall's cached goods.
class ScreenNotices : public cvgame::world::GameNotices {
 public:
  // The name of the good the mall holds under the id; none while the mall
  // is not made or has no such good cached.
  std::optional<std::string> mallEntryText(uint32_t entryId) override {
    const client::dialogs::CItemMall* mall = client::dialogs::CItemMall::existing();
    if (mall == nullptr) return std::nullopt;
    const std::optional<cvgame::msg::MallGood> good = mall->findMallItem(entryId);
    if (!good.has_value()) return std::nullopt;
    return good->name;
  }
  void startCountdown(const std::string& text, int32_t seconds, int32_t flag) override {
    if (client::hud::CDlgCount* count = client::hud::CDlgCount::Instance())
      count->show(text.c_str(), seconds, flag);
  }
  void stopCountdown() override {
    if (client::hud::CDlgCount* count = client::hud::CDlgCount::existing()) count->close();
  }
};

}  // namespace

namespace {
bool& testCameraHold() {
  static bool hold = false;
  return hold;
}

// The effect table's effects for the game object: the battle start's and
// the area selection's, with their transforms, removals, the emission
// track and the emission's landing point.
void fillEffectServices(cvgame::world::GameServices& services) {
  services.createEffect = [](const char* name, const orvix::math::Vector3f& at, float scale) {
    return cvdata::CEffectRes::instance().AddEffect(name, &at, scale, nullptr, nullptr, nullptr);
  };
  services.effectMatrix = [](int32_t id, const orvix::math::Matrix44f& world) {
    cvdata::CEffectRes::instance().SetEffectMatrix(id, world);
  };
  services.deleteEffect = [](int32_t id, float fade) {
    cvdata::CEffectRes::instance().DelEffect(id, fade);
  };
  services.emissionEffect = [](const char* name, client::characters::CClientCharBase* caster,
                               int32_t point, const orvix::math::Vector3f& at, float speed) {
    return cvdata::CEffectRes::instance().AddEffectEmissionToPos(name, caster, point, at, speed);
  };
  services.emissionPoint = [](const char* name, client::characters::CClientCharBase* caster,
                              int32_t point, float speed, bool boneAxis,
                              orvix::math::Vector3f& at) {
    return cvdata::CEffectRes::instance().CalcCollidePosition(0, name, caster, point, at, speed,
                                                              0.0f, boneAxis);
  };
}
}  // namespace

void SetTestCameraHold(bool hold) { testCameraHold() = hold; }

cvgame::world::GameServices GameSubsystemServices(client::view::MyView& view,
                                                  cvgame::world::GameLoading& loading) {
  cvgame::world::GameServices services;
  services.holdCamera = testCameraHold();
  services.loading = &loading;
  services.levelOf = &LevelOfMap;
  services.mapRecord = &MapRecordOf;
  services.loadScene = [&view](const std::string& file, orvix::engine::Node* level,
                               const std::function<void(int32_t units)>& progress) {
    return loadLevelScene(view, file, level, progress);
  };
  services.ground = &groundUnder;
  services.hasWater = [](float x, float z) {
    return orvix::engine::WaterManager::getInstance().waterCovers(x, z);
  };
  // The terrain under a point in the level's collision space.
  services.terrainHeight = [&view](const orvix::math::Vector3f& position, float& y) {
    return orvix::engine::TerrainHeight(view.getRootLevel(), position, y);
  };
  services.dialogMessage = &DialogMessage;
  // The user's pet renamed: the pet dialog's record.
  services.petNameChange = [](int32_t position, const std::string& name) {
    client::dialogs::CDlgPet::Instance()->OnA2CPetNameChange(position, name);
  };
  static ScreenNotices notices;
  services.notices = &notices;
  services.userRecord = ClientUserRecord();
  services.dialogPort = &ClientDialogPort();
  services.teams = ClientTeamManager();
  services.console = &ClientConsoleTargets();
  fillEffectServices(services);
  FillProfessionServices(services);
  services.setCursor = &SetClientCursor;
  services.skillUseTest = [](uint16_t id, uint8_t level, int32_t targetKind,
                             client::characters::CClientCharBase* target) {
    return client::dialogs::CDlgSkill::Instance()->testConditionBySkillID(id, level, true, 2, 1,
                                                                          targetKind, target, 0);
  };
  // The skill book is the game's one table of skill records.
  services.hasSkillRecord = &BookHasSkillRecord;
  // The quest log runs the server's script effects.
  services.questScriptEffect = &client::dialogs::onA2CDoLua;
  // The team head icons of characters that come into sight.
  services.characterInSight = &HeadIconCharacterInSight;
  // The ground under the mouse: a click walks the user there, and the hover
  // picks nothing behind it.
  services.groundPick = [&view](uint32_t, orvix::math::Vector3f& hit) {
    orvix::math::Vector3f origin, direction;
    float length = 0.0f, distance = 0.0f;
    return PointerRay(view, origin, direction, length) &&
           GroundAlongRay(view.getRootLevel(), origin, direction, length, hit, distance);
  };
  services.groundDistance = [&view](const orvix::math::Vector3f& origin,
                                    const orvix::math::Vector3f& direction, float length) {
    orvix::math::Vector3f hit;
    float distance = 0.0f;
    return GroundAlongRay(view.getRootLevel(), origin, direction, length, hit, distance)
               ? distance
               : std::numeric_limits<float>::max();
  };
  return services;
}

void WireGameObject(client::view::MyView& view) {
  static ScreenLoading loading;
  WireLoadingScreen(view);
  WireHudServices();
  WireActionBars();
  WireVehicleToolbar();
  // The team portraits.
  WireTeamPortraits();
  WireUserRecord();
  // The character panel's preview of the local player, its HP and MP
  // refresh for the skill book and the item functions.
  cvgame::SetShellViews(ClientShellViews());
  WireCharacterPanel();
  WireSkillBookAnswers();
  WireProfessionAnswers();
  WirePetDialog();
  WirePetNeighbours();
  WireInventoryAnswers();
  WireItemTargets();
  WireTaskScripts();
  WireUserProgress();
  WireSkillBookHooks();
  WireKeyboard(view);
  WireTeams();
  WireVehicles();
  WireChat(view);
  // Made here, so that the census sees the groups it answers at start-up.
  ClientDialogPort();
  view.setGameFactory([&view] {
    // The home reads its configuration when first made, so it is made
    // here, once the data folders are mounted.
    InstallHomeServices();
    return cvgame::world::CGame::onView(view, GameSubsystemServices(view, loading));
  });
  cvgame::handlers::setTargetHandler(cvgame::handlers::Target::CGame, &firstGameMessage);
  // The system menu hears the server's cut-line answers.
  client::hud::linkSystemMenuMessages(true);
  client::dialogs::LinkEquipMessages(true);
  client::dialogs::LinkInventoryMessages(true);
  // The bank's own messages and the bank's and the item container's
  // neighbour parts.
  client::dialogs::LinkBankMessages(true);
  client::dialogs::FillStorageNeighbours(true);
  // The player trade's messages and its neighbour part.
  WireTradePlayer();
  // The NPC shop's neighbour part and its price colour of the item texts.
  client::dialogs::FillNpcShopNeighbours(true);
  // The consignment sale and the stalls: their messages and neighbour parts.
  WireSaleAndStalls();
  // The mailbox and the item mall: their messages, neighbour parts and
  // the scripts' recharge point.
  WireMailAndMall();
  // The goods' conditions and prices are the local player's.
  InstallTradeUser([]() -> client::characters::CClientCharUser* {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr ? game->getUser() : nullptr;
  });
  client::dialogs::LinkSkillMessages(true);
  // The profession dialog's messages; a forgotten profession's mini-map.
  client::dialogs::LinkProfessionMessages(true);
  client::dialogs::ProfessionServices professions;
  professions.professionForgotten = &SmallMapProfessionForgotten;
  client::dialogs::SetProfessionServices(std::move(professions));
  // The friend list: its messages, the world reset and the chat log's
  // temporary friends.
  WireFriends();
  // The guild copy: its messages, the world reset and its readers.
  WireGuild();
  // The wedding time table and guest list: their messages and the guest
  // list's update row.
  WireWeddings();
  // The manufacture, disenchant and teaching dialogs: the manufacture
  // services and the inventory's and profession dialog's calls into them.
  WireCraftingDialogs();
  // The emote book and the action grid: their messages and the item texts'
  // emote names.
  WireEmotes();
  // The quest log: its messages and the item texts' quest answers.
  WireQuestLog();
  // The network delays and the frame-rate hint.
  WireNetworkStatistics(view);
  // The team head icons and the player pop-up menu.
  WireTeamMenus();
  // The buff bar, the hints, the loudspeaker and the information windows.
  WireHintDialogs(view);
  // The player's home messages (its services come with the game).
  WireHome();
}

}  // namespace client::shell

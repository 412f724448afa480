#pragma once
// The typed port through which the game object calls the in-game dialogs:
// one group of operations per dialog. The port's own
// operations answer neutrally with one Info line each until the dialog that
// answers them overrides its group. The dialogs point (game_points.h)
// keeps only the untyped calls made before the port; a new call of a
// dialog, scalar or not, becomes an operation of its group. Main thread
// only.
#include "client/game/world/dialog_port/bank_port.h"
#include "client/game/world/dialog_port/chat_port.h"
#include "client/game/world/dialog_port/craft_port.h"
#include "client/game/world/dialog_port/equipment_port.h"
#include "client/game/world/dialog_port/give_port.h"
#include "client/game/world/dialog_port/info_card_port.h"
#include "client/game/world/dialog_port/inventory_port.h"
#include "client/game/world/dialog_port/maps_port.h"
#include "client/game/world/dialog_port/mob_book_port.h"
#include "client/game/world/dialog_port/npc_dialog_port.h"
#include "client/game/world/dialog_port/npc_shop_port.h"
#include "client/game/world/dialog_port/pet_port.h"
#include "client/game/world/dialog_port/player_trade_port.h"
#include "client/game/world/dialog_port/profession_port.h"
#include "client/game/world/dialog_port/quest_log_port.h"
#include "client/game/world/dialog_port/stall_port.h"
#include "client/game/world/dialog_port/teaching_port.h"
#include "client/game/world/dialog_port/team_port.h"
#include "client/game/world/dialog_port/vehicle_bar_port.h"
#include "client/game/world/dialog_port/view_input_port.h"
#include "client/game/world/dialog_port/wait_port.h"
// The GM console's targets.
#include "client/game/world/dialog_port/home_port.h"
#include "client/game/world/dialog_port/mail_port.h"
#include "client/game/world/dialog_port/mall_port.h"
// The NPC service dialogs by role.
#include "client/game/world/dialog_port/npc_services_port.h"

namespace cvgame::world {

class GameDialogPort : public NpcShopPort,
                       public NpcDialogPort,
                       public TeachingPort,
                       public BankPort,
                       public GivePort,
                       public InventoryPort,
                       public EquipmentPort,
                       public InfoCardPort,
                       public PlayerTradePort,
                       public StallPort,
                       public CraftPort,
                       public ProfessionPort,
                       public MobBookPort,
                       public WaitPort,
                       public ViewInputPort,
                       public MapsPort,
                       public QuestLogPort,
                       public ChatPort,
                       public TeamPort,
                       public VehicleBarPort,
                       public PetPort,
                       // The GM console's targets.
                       public MallPort,
                       public MailPort,
                       public HomePort,
                       // The NPC service dialogs by role.
                       public NpcServicesPort {};

}  // namespace cvgame::world

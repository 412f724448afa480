#pragma once
// The quest log's calls into the task scripts: the dispatcher Func.doExe
// for item actions (mode 8), item and skill use conditions (modes 3 and
// 12) and the server's script effects (mode 6); the NPC greetings of the
// "Task" table; the money cost of a task widget. Each call is a protected
// call on the script manager's state; a script error is logged as
// "[LUA]error occurred when call <label>. bug: <message> !" and the call
// counts as failed, with the stack set back to its height before the call.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "orvix/kernel/bx_mpid.h"

namespace client::characters {
class CClientCharBase;
struct ClientPetData;
}  // namespace client::characters
namespace client::hud {
class ActionBarInfo;
}
namespace zephrin {
struct Item;
}

namespace client::dialogs {

// What a call hands over as its target object: a character (the user, a
// player, an NPC, a monster, a pet), an item record, a pet's data record
// or an action bar entry. Which one a kind asks for is the caller's table;
// a kind whose object is missing gives false without a call.
using TaskScriptTarget =
    std::variant<std::monostate, client::characters::CClientCharBase*, zephrin::Item*,
                 client::characters::ClientPetData*, client::hud::ActionBarInfo*>;

// Func.doExe(8, a0, a1, a2, kind, object[, a5 for kind 5]): kind 0 the
// user character (nil without one), 1 a player, 5 a player with a5; the
// other kinds are false. True only when the script returns true.
bool functionCLuaDoExe(uint32_t a0, uint32_t a1, uint32_t a2, uint8_t kind,
                       const TaskScriptTarget& target, uint32_t a5);
// Func.doExe(3, a0, a1 as a boolean, a2, a3, kind, object): kind 0 the
// user (nil without one), 1 a player, 2 an NPC, 3 and 4 an item record, 5
// a pet's data record, 6 a monster, 7 a pet character, 8 an action bar
// entry. The callers' seventh value is not handed to the script.
bool functionCLuaDoCheck(uint32_t a0, bool a1, uint32_t a2, uint32_t a3, uint8_t kind,
                         const TaskScriptTarget& target);
// Func.doExe(12, ...) as the item check, with the number 0 for kind 0
// (which needs the user character), a player for 1 and 7, an NPC for 2, a
// pet's data record for 5 and any character for 6; 3, 4 and 8 are false.
bool functionCLuaSkillDoCheck(uint32_t a0, bool a1, uint32_t a2, uint32_t a3, uint8_t kind,
                              const TaskScriptTarget& target);

// A skill effect entry of type 100 (32 bytes): Func.doExe(6, its u32 at
// offset 2, its u32 at offset 6, kind code, character) for the character
// of the kind and MPID: kind 0 the user (another player's MPID: that
// player with code 1), 1 and 5 a player, 2 an NPC; nothing otherwise.
void onA2CDoLua(uint8_t kind, const orvix::kernel::bxMPID& target,
                const std::array<uint8_t, 32>& entry);

// Task.getNPCHello(id, value): a non-empty greeting becomes the text with
// the markup line break " \n" after it; otherwise (id not positive, no
// script, a failure, an empty greeting) the "NPC_HELLO" text and the line
// break are appended.
void getNPCHello(int32_t npcId, int32_t value, std::string& text);
// Task.getHelloByIndex(id, value, index): the same without the line break.
void getNPCHelloS(int32_t npcId, int32_t value, std::string& text, int32_t index);

// Task.calcWidgetCostGold(user, task, widget) as a whole amount; 0 when
// the script is missing or fails, or its answer is no number or no amount.
uint32_t calcCostGold(int32_t task, int32_t widget);
// The cost of the task widget the quest dialog shows (calcCostGold of its
// task and execute widget): 0 while that dialog does not exist.
uint32_t calcQuestDlgCostGold();

}  // namespace client::dialogs

#pragma once
// Native code asking the scripts' quest rules: each call-out calls one
// function of the global table "Task" on the manager's state, under the
// call scope (stack top kept, floating-point guard held), and converts the
// answer. No call-out throws: a missing "Task" table or function, a script
// error or an answer of the wrong kind gives the failure result with an
// Error line under the call-out's own name.
#include <cstdint>
#include <string>

struct lua_State;

namespace cvbind {

// Pushes the local player's script value: the script self of a player that
// a script class derives from, else its "ClientUser" object; nil when there
// is no local player. The client characters fill it.
using LocalPlayerPoint = void (*)(lua_State* L);
// Fills the point; null empties it (the call-outs then pass nil).
void setLocalPlayerPoint(LocalPlayerPoint point);

// "onNPCShowTag"(user, npcId): a number gives its integer value cut toward
// zero; true or false gives -1; a NaN, an infinity, a number outside the
// 32-bit range or any other type gives -1 with an Error line. -1 on failure.
int luaTaskonNPCShowTag(int npcId);
// "checkShareBtn"(taskId): the answers are dropped.
void luaCheckTaskShareBtn(int taskId);
// "onNPCClick"(user, npcId): a string is copied whole into out and gives
// true; a boolean gives false; another type gives false with an Error line.
// out is untouched unless true.
bool luaTaskonNPCClick(int npcId, std::string& out);
// The rest answer the boolean the script returns; any other answer is a
// script error (false, logged).
bool luaIsNPCLuaContact(int npcId);
bool luaTaskWidgetDoExe_c(int a, int b, bool c, bool d);
bool luaTaskCheckBeforeSend(int a, int b);
bool luaTaskCheckComplete_c(int taskId);
bool luaTaskItemUse(int itemArg);

}  // namespace cvbind

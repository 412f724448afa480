#pragma once
// The client function registration, step 13 of the master registration, in
// its order: the 22 enumeration tables, the global constants, the tables
// "TASK_SHOW_TYPE" and "DLG_TASK_ACCEPT_TYPE", the two groups of free
// functions, then "MyView", "g_View" and "DLG_POPUPMENU" through their
// slots and the classes "ExpInfo" and "SkillDB" with the global "g_SkillDB".
// Scripts may overwrite any of these names; nothing restores them.
#include <span>

#include "zephrin/constant_families.h"

struct lua_State;

namespace cvbind {

// The client objects that other subsystems hand to this step. An empty
// slot leaves its global nil (a class is then not registered) with an Info
// line.
enum class ClientObject {
  MyViewClass,  // registers the class "MyView" (base "View")
  View,         // sets the global "g_View"
  PopupMenu,    // sets the global "DLG_POPUPMENU"
};
inline constexpr int kClientObjectCount = 3;

using ClientObjectBinding = void (*)(lua_State* L);

// Fills a client object's slot (a later fill replaces an earlier one).
void setClientObjectBinding(ClientObject which, ClientObjectBinding bind);

// The step itself; regAllLua runs it as step 13.
void regClientLua();

// The data the step stores, in storing order.
std::span<const zephrin::constants::Family> clientEnumerationTables();
std::span<const zephrin::constants::Constant> clientGlobalConstants();
std::span<const zephrin::constants::Family> clientTaskTables();

}  // namespace cvbind

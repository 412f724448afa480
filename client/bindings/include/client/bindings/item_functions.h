#pragma once
// The client functions of the item table for the scripts: item records and
// their kind tests, the rarity colours and display names, the condition,
// money, number, time, race, sex and job texts, the item tooltips written
// into a "GUIPrompt", and the title names and tables. The text functions
// answer from one buffer each, copied into the script at return.
#include <luabind/scope.hpp>

namespace cvbind {

luabind::scope itemFunctions();

// Adds the functions to the second group of the client functions, once.
bool installItemFunctions();

}  // namespace cvbind

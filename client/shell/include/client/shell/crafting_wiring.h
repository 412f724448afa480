#pragma once
// The crafting and teaching dialogs in the running client: the manufacture
// window's services, the dialogs' neighbour parts for the inventory and the
// profession dialog, the item functions' manufacture points, and the
// operations of the dialog port's crafting and teaching groups. Main thread
// only.
#include <array>
#include <cstdint>
#include <span>

struct lua_State;

namespace client::shell {

// Installs all of the above; the census marks what it fills.
void WireCraftingDialogs();
void InstallManufactureServices();

// A script's colour, a table of four numbers (red, green, blue, alpha)
// each held to 0-255, packed as 0xAARRGGBB; 0 for any other value.
uint32_t PackedScriptColour(lua_State* L, int index);

// ---- the dialog port's crafting group ----
// Message 410 for the user: the window's make cycle starts its bar; false
// while the window was never made.
bool ManufactureMakeStart(uint16_t type, uint16_t recipeId, uint32_t ms);
// The profession's experience changed: its header and the recipe colours.
void RefreshManufactureProfession();

// ---- the dialog port's teaching group ----
void SetTeachSkillOffer(std::span<const std::array<uint8_t, 11>> entries);
void SetTeachRecipeOffer(std::span<const std::array<uint8_t, 8>> entries);
// Either teacher shown.
bool TeachShown();
// Rebuilds the shown teachers' lists.
void ReopenTeachLists();

// ---- the dialog port's disenchant operation ----
void StartDisenchantProgress();

}  // namespace client::shell

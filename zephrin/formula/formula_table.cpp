/*
 * Keeps a constant table of formula entries that is read by id, and builds the names of the
 * character parameters from two short word lists. A parameter name is a group word followed by a
 * factor word, so the order of both lists fixes which name belongs to which index.
 * frame_scopes.cpp turns these names into script properties.
 */
#include "zephrin/formula_manager.h"

namespace zephrin {
namespace {

// Indexed by id.
constexpr FormulaEntry kFormulas[kFormulaCount] = {
    {0, "formula_sellgold", 4, 1},
    {1, "formula_role_attribute2", 6, 12},
    {2, "formula_mob_attribute2", 9, 12},
    {3, "formula_pet_attribute1", 13, 9},
    {4, "formula_gather_lvl2expupplimit", 1, 1},
    {5, "formula_gather_expupplimit2lvl", 1, 1},
    {6, "formula_manufacture_lvl2expupplimit", 1, 1},
    {7, "formula_manufacture_expupplimit2lvl", 1, 1},
    {8, "formula_pro_gatherratio", 2, 1},
    {9, "formula_pro_gatherwhich", 6, 1},
    {10, "formula_pro_manufactureratio1", 2, 1},
    {11, "formula_pro_manufactureratio2", 3, 1},
    {12, "formula_pro_manufacture_quality", 1, 1},
    {13, "formula_pro_gatherMP", 2, 1},
    {14, "formula_pro_manufactureMP", 4, 1},
    {15, "formula_fix_price", 4, 1},
    {16, "formula_endurance_decrease", 3, 1},
    {17, "formula_upgrade_quality_success_rate", 4, 1},
    {18, "formula_upgrade_quality_price", 3, 1},
    {19, "formula_make_hole_success_rate", 3, 1},
    {20, "formula_make_hole_price", 3, 1},
    {21, "formula_embed_success_rate", 3, 1},
    {22, "formula_embed_price", 3, 1},
    {23, "formula_remove_gem_price", 2, 1},
    {24, "formula_pet_runaway_rate", 1, 1},
    {25, "formula_pet_idle_rate", 1, 1},
    {26, "formula_price_sold_to_npc", 3, 1},
    {27, "formula_pet_compound_price", 1, 1},
    {28, "formula_pet_compound_result", 13, 8},
    {29, "formula_gather_exp2expupplimit", 1, 1},
    {30, "formula_manufacture_exp2expupplimit", 1, 1},
};

// With 12 groups of 6 factors the lists spell indices 0 to 71. Moving a word renames the
// properties scripts read without moving the values behind them.
constexpr const char* kParamGroups[12] = {"HP",  "MP",  "Atk", "Def", "MAtk", "MDef",
                                          "Vel", "Dod", "Hit", "Crt", "Blk",  "Cst"};
constexpr const char* kParamFactors[6] = {"Base",      "StrFactor", "VitFactor",
                                          "AgiFactor", "IntFactor", "LvlFactor"};

}  // namespace

// Index 13 gives group 13 / 6 = 2 and factor 13 % 6 = 1, hence "AtkStrFactor". An index outside
// the shown range gives an empty string.
std::string charParamName(int shownIndex) {
  if (shownIndex < 0 || shownIndex >= kCharParamShown) return {};
  return std::string(kParamGroups[shownIndex / 6]) + kParamFactors[shownIndex % 6];
}

// The id is the array index itself, so it must lie from 0 to kFormulaCount - 1. The reference
// points at constant static data and stays valid for the whole run.
const FormulaEntry& FormulaManager::entry(int32_t id) { return kFormulas[id]; }

}  // namespace zephrin

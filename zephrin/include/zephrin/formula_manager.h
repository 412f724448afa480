#pragma once
// The game's numbered formulas, global script functions with fixed numbers
// of number arguments and results, and the growth parameters of every job.
// Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct lua_State;

namespace zephrin {

struct FormulaEntry {
  int32_t id;
  const char* name;
  int32_t nArgs;
  int32_t nResults;
};
inline constexpr int32_t kFormulaCount = 31;

// The growth parameters of one job: 77 fields, of which the scripts see
// fields 6 to 77 (twelve groups "HP" .. "Cst" of six factors "Base" ..
// "LvlFactor").
struct CharFormulaParam {
  int32_t values[77] = {};
};
// The fields the scripts see: values[kCharParamShownFrom + i] for i below
// kCharParamShown, named charParamName(i) ("HPBase", "HPStrFactor", ..,
// "CstLvlFactor").
inline constexpr int kCharParamShownFrom = 5;
inline constexpr int kCharParamShown = 72;
std::string charParamName(int shownIndex);

class FormulaManager {
 public:
  static FormulaManager& getInstance();
  // Publishes the "JOB_" and
  // "PROFESSON_" constants as globals of the manager's current state.
  FormulaManager();
  FormulaManager(const FormulaManager&) = delete;
  FormulaManager& operator=(const FormulaManager&) = delete;

  // Runs formula id with the arguments and stores its first results.size()
  // results through the addresses (a number, or a boolean as 1 or 0; any
  // other value leaves its variable with an Error line). False with an
  // Error line, before anything is pushed, for an id outside the table, an
  // argument count other than the entry's or more results than it gives;
  // false when the function is missing or the script raised (the variables
  // keep their values).
  bool getResult(int32_t id, std::span<const double> arguments, std::span<double* const> results);

  // Stores a copy under the job id; its address. A stored record keeps its
  // address for the manager's life: a later record of the same job is
  // copied over it.
  CharFormulaParam* setCharParam(int32_t jobId, const CharFormulaParam& param);
  // Stores rows[i] under jobIds[i] for each i, as many setCharParam calls
  // in that order would (a later row of a job replaces the earlier one),
  // keeping rows' own storage instead of copying each row. Only the first
  // min(jobIds.size(), rows.size()) rows count.
  void setCharParams(std::span<const int32_t> jobIds, std::vector<CharFormulaParam>&& rows);
  // The job's record; a job id from 1 up without record falls back to job
  // 0's. Null when neither is there.
  CharFormulaParam* getCharParam(int32_t jobId);

  static const FormulaEntry& entry(int32_t id);

 private:
  // The protected call of the pushed formula; its error text goes to the
  // log.
  static bool execute(lua_State* L, const FormulaEntry& entry);

  int32_t running_ = -1;
  int savedTop_ = 0;
  struct CharParamSlot {
    int32_t jobId;
    CharFormulaParam* param;
  };
  // The record of a job not stored yet, in the last block when it has room.
  CharFormulaParam* newCharParam(const CharFormulaParam& param);

  // One slot per job, in ascending job order; the records live in blocks
  // that never grow once made, so their addresses stay.
  std::vector<CharParamSlot> charParamSlots_;
  std::vector<std::vector<CharFormulaParam>> charParamBlocks_;
};

}  // namespace zephrin

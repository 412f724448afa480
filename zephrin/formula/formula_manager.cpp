/*
 * Runs script formulas by id and keeps the per-job parameter records. getResult() checks the id
 * and counts against the formula's entry, pushes the arguments, lets execute() make the call and
 * copies the results out. The records live in blocks that do not move them, while a separate slot
 * list sorted by job id points at them; setting a job again overwrites its record in place, so a
 * pointer already handed out sees the new values.
 */
#include "zephrin/formula_manager.h"

#include <lua.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "orvix/kernel/codepage.h"
#include "orvix/kernel/logger.h"
#include "platform/codepage.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace zephrin {
namespace {

using orvix::kernel::LogError;

// JOB_0 to JOB_5 are single bits from 1 to 32, but JOB_MOB and JOB_PET are plain numbers: 33 has
// the same bits as JOB_0 and JOB_5 together, so these two can only be compared whole.
constexpr struct {
  const char* name;
  int value;
} kConstants[] = {
    {"JOB_0", 1},
    {"JOB_1", 2},
    {"JOB_2", 4},
    {"JOB_3", 8},
    {"JOB_4", 16},
    {"JOB_5", 32},
    {"JOB_MOB", 33},
    {"JOB_PET", 34},
    {"PROFESSON_MINE", 101},
    {"PROFESSON_HERB", 104},
    {"PROFESSON_FISH", 107},
    {"PROFESSON_WEAPON", 201},
    {"PROFESSON_ARMOR", 204},
    {"PROFESSON_CONSUME", 210},
};

// The failure line in the internal code page, like every text of the log.
const std::string& failureLine() {
  static const std::string line = [] {
    const char16_t* wide =
        orvix::kernel::MultiByteToWideTemp("公式计算时出错!!", 0, platform::CodePageUtf8);
    return std::string(orvix::kernel::WideToMultiByteTemp(wide, 0, -1));
  }();
  return line;
}

// Result i is the i-th value above the top noted before the call.
void storeResults(lua_State* L, int top, std::span<double* const> results) {
  for (size_t i = 0; i < results.size(); ++i) {
    // With a top of 5 the first result is at index 6. A value of another type is logged and leaves
    // its output as it was.
    const int index = top + 1 + static_cast<int>(i);
    if (lua_type(L, index) == LUA_TBOOLEAN)
      *results[i] = lua_toboolean(L, index) ? 1.0 : 0.0;
    else if (lua_isnumber(L, index))
      *results[i] = lua_tonumber(L, index);
    else
      LogError("[FormulaManager::getResult]: result is not number or boolean \r\n");
  }
}

}  // namespace

FormulaManager& FormulaManager::getInstance() {
  static FormulaManager instance;
  return instance;
}

FormulaManager::FormulaManager() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // Without a script state at the first getInstance() the constants are not stored, as the
  // constructor runs once.
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  for (const auto& constant : kConstants) {
    lua_pushnumber(L, constant.value);
    lua_setfield(L, LUA_GLOBALSINDEX, constant.name);
  }
  lua_settop(L, top);
}

bool FormulaManager::getResult(int32_t id, std::span<const double> arguments,
                               std::span<double* const> results) {
  if (id < 0 || id >= kFormulaCount) {
    LogError("[FormulaManager::getResult]: formula id(%d) out of range!\r\n", id);
    return false;
  }
  const FormulaEntry& formula = entry(id);
  // Arguments must match exactly, but a caller may ask for fewer results: a formula giving three
  // can be called for the first one only.
  if (static_cast<int64_t>(arguments.size()) != formula.nArgs ||
      static_cast<int64_t>(results.size()) > formula.nResults) {
    LogError(
        "[FormulaManager::getResult]: formula(%s) takes %d arguments and gives %d results, "
        "called with %d and %d!\r\n",
        formula.name, formula.nArgs, formula.nResults, static_cast<int>(arguments.size()),
        static_cast<int>(results.size()));
    return false;
  }
  bool ok = false;
  const bool clean = orvix::script::ScriptCall("execute", [&](lua_State* L) {
    running_ = id;
    // The function is pushed just above this level and the call replaces it with the results, so
    // they start at savedTop_ + 1.
    savedTop_ = lua_gettop(L);
    // The extra slot is for the function itself. Returning here leaves ok false, which is reported
    // below as a failure.
    if (!lua_checkstack(L, formula.nArgs + formula.nResults + 1)) return;
    lua_getfield(L, LUA_GLOBALSINDEX, formula.name);
    for (double argument : arguments) lua_pushnumber(L, argument);
    ok = execute(L, formula);
    if (ok) storeResults(L, savedTop_, results);
  });
  running_ = -1;
  if (!clean || !ok) {
    LogError("%s", failureLine().c_str());
    return false;
  }
  return true;
}

// Expects the function and its arguments on top of the stack. A failed call leaves one error
// object instead of results, popped here after logging.
bool FormulaManager::execute(lua_State* L, const FormulaEntry& formula) {
  if (lua_pcall(L, formula.nArgs, formula.nResults, 0) == 0) return true;
  const char* message = lua_tostring(L, -1);
  LogError("<formula error> %s\n", message != nullptr ? message : "(error object is not a string)");
  lua_pop(L, 1);
  return false;
}

namespace {

// First slot whose job id is not below the key, or the end; the caller still has to compare the
// id.
template <typename Slot>
auto slotOf(std::vector<Slot>& slots, int32_t jobId) {
  return std::lower_bound(slots.begin(), slots.end(), jobId,
                          [](const Slot& slot, int32_t key) { return slot.jobId < key; });
}

}  // namespace

CharFormulaParam* FormulaManager::newCharParam(const CharFormulaParam& param) {
  // A block is never filled past its capacity, so its records do not move and their addresses stay
  // valid. A block taken over by setCharParams() may have spare room, which is used first.
  if (charParamBlocks_.empty() ||
      charParamBlocks_.back().size() == charParamBlocks_.back().capacity()) {
    constexpr size_t kBlockRecords = 64;
    charParamBlocks_.emplace_back().reserve(kBlockRecords);
  }
  return &charParamBlocks_.back().emplace_back(param);
}

CharFormulaParam* FormulaManager::setCharParam(int32_t jobId, const CharFormulaParam& param) {
  // Tables list their jobs mostly in ascending order: a key above the last
  // one is appended without a search.
  auto slot = charParamSlots_.end();
  if (!charParamSlots_.empty() && charParamSlots_.back().jobId >= jobId) {
    // The last id is not below jobId here, so the search cannot give the end and the slot can be
    // read at once.
    slot = slotOf(charParamSlots_, jobId);
    if (slot->jobId == jobId) {
      *slot->param = param;
      return slot->param;
    }
  }
  CharFormulaParam* stored = newCharParam(param);
  charParamSlots_.insert(slot, CharParamSlot{jobId, stored});
  return stored;
}

void FormulaManager::setCharParams(std::span<const int32_t> jobIds,
                                   std::vector<CharFormulaParam>&& rows) {
  // Ids without a row, or rows without an id, are left out.
  const size_t count = std::min(jobIds.size(), rows.size());
  // The row of each job that stands last, in ascending job order: a table
  // in ascending order needs no sort.
  std::vector<uint32_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
  if (!std::is_sorted(jobIds.begin(), jobIds.begin() + static_cast<ptrdiff_t>(count)))
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return jobIds[a] < jobIds[b]; });
  std::vector<CharParamSlot> added;
  added.reserve(count);
  for (size_t at = 0; at < count; ++at) {
    const uint32_t i = order[at];
    // Equal ids stand together in their original order, so only the last row counts: for the ids
    // 3, 1, 3 the rows used are 1 and 2.
    if (at + 1 < count && jobIds[order[at + 1]] == jobIds[i]) continue;
    added.push_back(CharParamSlot{jobIds[i], &rows[i]});
  }
  // Jobs stored already keep their records, overwritten.
  if (!charParamSlots_.empty()) {
    // Closes the gaps in place, keeping just the jobs that are new.
    size_t kept = 0;
    for (const CharParamSlot& slot : added) {
      const auto stored = slotOf(charParamSlots_, slot.jobId);
      if (stored != charParamSlots_.end() && stored->jobId == slot.jobId)
        *stored->param = *slot.param;
      else
        added[kept++] = slot;
    }
    added.resize(kept);
  }
  // Nothing points into rows now, so they need not be kept.
  if (added.empty()) return;
  if (charParamSlots_.empty()) {
    charParamSlots_ = std::move(added);
  } else {
    std::vector<CharParamSlot> merged;
    merged.reserve(charParamSlots_.size() + added.size());
    std::merge(charParamSlots_.begin(), charParamSlots_.end(), added.begin(), added.end(),
               std::back_inserter(merged),
               [](const CharParamSlot& a, const CharParamSlot& b) { return a.jobId < b.jobId; });
    charParamSlots_ = std::move(merged);
  }
  // The vector's storage moves with it: the slots' addresses stay good.
  charParamBlocks_.push_back(std::move(rows));
}

// An id of 1 or more without a record of its own gets that of job 0; 0 and negative ids have no
// such fallback and give null.
CharFormulaParam* FormulaManager::getCharParam(int32_t jobId) {
  auto found = slotOf(charParamSlots_, jobId);
  if (found != charParamSlots_.end() && found->jobId == jobId) return found->param;
  if (jobId < 1) return nullptr;
  found = slotOf(charParamSlots_, 0);
  return found != charParamSlots_.end() && found->jobId == 0 ? found->param : nullptr;
}

}  // namespace zephrin

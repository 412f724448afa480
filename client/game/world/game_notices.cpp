// The game object's notices through the process's tables and the
// toolkit's message box.
#include "client/game/world/game_notices.h"

#include <algorithm>
#include <limits>
#include <set>

#include "client/data/item_db.h"
#include "client/data/maps/level_res.h"
#include "client/data/string_res.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {
namespace {

// One Info line per operation and run for a part that is not there.
void notThere(const char* operation) {
  // The names already logged, kept for the life of the process. insert() reports true for a new
  // name, so a repeated call stays silent. startCountdown and stopCountdown pass the same name and
  // therefore share one log line.
  static std::set<std::string> said;
  if (said.insert(operation).second)
    orvix::kernel::LogInfo("[GameNotices] %s is not there yet: nothing is shown.\r\n", operation);
}

}  // namespace

// A key without a string gives an empty string, so callers can append or format the result without
// a null test.
std::string GameNotices::text(const char* key) {
  const char* found = cvdata::StringRes::instance().getString(key);
  return found != nullptr ? found : "";
}

void GameNotices::hint(const char* key) { cvdata::StringRes::instance().ShowHint(key); }

// A name is checked with all four keyword switches on. chatKeywordHit turns on just the third, so
// a word refused in a name may still pass in chat.
bool GameNotices::filteredName(const std::string& name) {
  return cvdata::StringRes::instance().hasFilteredKeyword(name, true, true, true, true);
}

void GameNotices::formattedHint(const char* key, std::span<const cvdata::FormatArg> values) {
  cvdata::StringRes::instance().showHintFormatted(key, values);
}

// The caller chooses the text, style, flag and seconds; the other pointer arguments go in as null
// for every box.
void GameNotices::messageBox(const std::string& text, uint32_t style, bool flag, uint32_t seconds) {
  orvix::engine::CMsgBox::Show(text.c_str(), nullptr, style, nullptr, nullptr, nullptr, nullptr,
                               flag, seconds);
}

// The record is read without a null test, so this relies on getItemInfo() returning one for
// unknown ids too. LuaNPCDialog counts on the same default record.
std::string GameNotices::itemName(uint32_t itemId) {
  return cvdata::ItemDBClient::instance().getItemInfo(itemId)->sName;
}

uint32_t GameNotices::itemType(uint32_t itemId) {
  return cvdata::ItemDBClient::instance().getItemInfo(itemId)->nType;
}

std::string GameNotices::levelName(int32_t mapId) {
  cvdata::CLevelRes& levels = cvdata::CLevelRes::instance();
  // The wait must come before the lookup, or a level not loaded yet would look like an unknown one
  // and give an empty name.
  levels.waitLoaded();
  const auto found = levels.levels().find(mapId);
  if (found == levels.levels().end() || found->second == nullptr) return "";
  return found->second->name;
}

std::string GameNotices::jobNames(int32_t jobBits) {
  const char* names = cvdata::StringRes::instance().getJobString(jobBits);
  return names != nullptr ? names : "";
}

std::string GameNotices::money(int32_t amount) {
  std::string out;
  // getMoneyString writes its result into out, which starts empty. tokenMoney works the same way
  // with the token formatter.
  cvdata::StringRes::instance().getMoneyString(amount, out, 14);
  return out;
}

std::string GameNotices::tokenMoney(int32_t amount) {
  std::string out;
  cvdata::StringRes::instance().getTokenMoneyString(amount, out, 14);
  return out;
}

std::optional<std::string> GameNotices::mallEntryText(uint32_t) {
  notThere("CItemMall");
  return std::nullopt;
}

void GameNotices::startCountdown(const std::string&, int32_t, int32_t) { notThere("CDlgCount"); }

void GameNotices::stopCountdown() { notThere("CDlgCount"); }

bool GameNotices::chatKeywordHit(const std::string& line) {
  return cvdata::StringRes::instance().hasFilteredKeyword(line, false, false, true, false);
}

std::string GameNotices::talk(uint32_t groupId, uint32_t index) {
  return cvdata::StringRes::instance().getTalk(groupId, index);
}

void GameNotices::hintText(const std::string& text, uint8_t flags, uint32_t colour) {
  cvdata::StringRes::instance().showHintText(text.c_str(), flags, colour, nullptr, nullptr, 0.0f,
                                             0.0f, 0.0f);
}

// One shared object, built on the first call and alive until the process ends. Callers get a
// reference and must not delete it.
GameNotices& defaultGameNotices() {
  static GameNotices notices;
  return notices;
}

}  // namespace cvgame::world

#include "script_debugger/watch_list.h"

#include <lua.h>
#include <tinyxml.h>

#include "script_debugger/break_engine.h"
#include "script_debugger/value_text.h"
#include "script_debugger/variable_print.h"

namespace orvix::script::debugger {

void WatchList::evaluate(WatchEntry& entry, int level) {
  lua_State* L = engine_.pausedState();
  if (!engine_.paused() || !L) return;
  lua_Debug ar;
  if (!lua_getstack(L, level, &ar)) return;
  entry.scope = 0;
  if (!FindVariable(L, &ar, level, entry.name, entry.scope)) return;
  entry.type = ValueToString(L, -1, entry.value);
  lua_pop(L, 1);
}

void WatchList::refresh(int level) {
  std::lock_guard lock(lock_);
  if (level >= 0) level_ = level;
  for (WatchEntry& entry : entries_) evaluate(entry, level_);
}

bool WatchList::addWatch(const std::string& name) {
  std::lock_guard lock(lock_);
  entries_.push_back(WatchEntry{name, -1, 0, {}});
  evaluate(entries_.back(), level_);
  return true;
}

bool WatchList::editWatch(size_t row, const std::string& text, bool nameColumn) {
  std::lock_guard lock(lock_);
  if (row >= entries_.size()) return false;
  std::string& field = nameColumn ? entries_[row].name : entries_[row].value;
  if (field == text) return false;
  field = text;
  return true;
}

bool WatchList::removeWatch(size_t row) {
  std::lock_guard lock(lock_);
  if (row >= entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(row));
  return true;
}

void WatchList::loadWatches(const TiXmlElement& element) {
  std::lock_guard lock(lock_);
  for (const TiXmlElement* child = element.FirstChildElement("var"); child;
       child = child->NextSiblingElement("var"))
    if (const char* name = child->Attribute("name"))
      entries_.push_back(WatchEntry{name, -1, 0, {}});
  for (WatchEntry& entry : entries_) evaluate(entry, level_);
}

void WatchList::saveWatches(TiXmlElement& element) const {
  std::lock_guard lock(lock_);
  element.Clear();
  for (const WatchEntry& entry : entries_) {
    TiXmlElement child("var");
    child.SetAttribute("name", entry.name.c_str());
    child.SetAttribute("scope", static_cast<int>(static_cast<unsigned char>(entry.scope)));
    element.InsertEndChild(child);
  }
}

void WatchList::showVariable(const std::string& name) {
  lua_State* L = engine_.pausedState();
  if (name.empty() || !engine_.paused() || !L) return;
  int at = level();
  if (!ListLocals(L, at, name) && !ListUpvalues(L, at, name)) PrintGlobal(L, name);
}

std::vector<WatchEntry> WatchList::entries() const {
  std::lock_guard lock(lock_);
  return entries_;
}

int WatchList::level() const {
  std::lock_guard lock(lock_);
  return level_;
}

}  // namespace orvix::script::debugger

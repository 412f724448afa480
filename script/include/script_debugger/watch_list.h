#pragma once
// The watch list: variable names evaluated at a level of the stopped
// thread's stack, with the type, scope and value text last found.
#include <mutex>
#include <string>
#include <vector>

class TiXmlElement;

namespace orvix::script::debugger {

class BreakEngine;

struct WatchEntry {
  std::string name;
  int type = -1;   // script type of the last value found; -1 before
  char scope = 0;  // 'l', 'u', 'g'; 0 when not found by the last evaluation
  std::string value;
};

class WatchList {
 public:
  explicit WatchList(BreakEngine& engine) : engine_(engine) {}

  // Evaluates every entry at level (kept for later refreshes when >= 0);
  // entries are only evaluated while the engine is stopped.
  void refresh(int level);
  // Each edit returns true when the list changed and must be saved.
  bool addWatch(const std::string& name);
  bool editWatch(size_t row, const std::string& text, bool nameColumn);
  bool removeWatch(size_t row);
  void loadWatches(const TiXmlElement& element);
  void saveWatches(TiXmlElement& element) const;

  // While stopped: prints the local, else the upvalue, else the global of
  // that name at the watch level to the log.
  void showVariable(const std::string& name);

  std::vector<WatchEntry> entries() const;
  int level() const;

 private:
  void evaluate(WatchEntry& entry, int level);

  BreakEngine& engine_;
  mutable std::mutex lock_;
  std::vector<WatchEntry> entries_;
  int level_ = 0;
};

}  // namespace orvix::script::debugger

#pragma once
// The containers through which the trigger scripts schedule work for the
// main thread, drained once per frame by the idle pass:
// - vectorQueueFunc: queued script objects, each handed to
//   "TRIGGER.Processor.exeQueue" by exeQueueFunc();
// - mapEventTime: script objects under a due time on the frame clock, each
//   handed to "TRIGGER.Event_Time.trigList" by checkTime(now) once due.
// Both stay inactive until a script sets "_bLoaded"; their script function
// is looked up once and kept, and a failed lookup logs one line and turns
// the container off again. Main thread only.
#include <cstdint>
#include <luabind/object.hpp>
#include <map>
#include <vector>

namespace zephrin {

// A list of script objects in insertion order.
class vectorObj {
 public:
  std::vector<luabind::object>& items() { return items_; }
  const std::vector<luabind::object>& items() const { return items_; }
  uint32_t size() const { return static_cast<uint32_t>(items_.size()); }
  void push_back(const luabind::object& object) { items_.push_back(object); }
  // Does nothing on an empty list.
  void pop_back();
  // The last object; nil on an empty list.
  luabind::object back() const;
  void clear() { items_.clear(); }
  // The object at a 0-based index; throws std::out_of_range
  // ("invalid vector<T> subscript") past the end.
  const luabind::object& at(uint32_t index) const;

 protected:
  std::vector<luabind::object> items_;
};

// The per-frame switch of a trigger container: writing true also asks for a
// new lookup of the script function.
struct TriggerSwitch {
  bool _bLoaded = false;
  bool _bNeedFind = true;
  bool loaded() const { return _bLoaded; }
  void setLoaded(bool loaded) {
    _bLoaded = loaded;
    if (loaded) _bNeedFind = true;
  }
};

class vectorQueueFunc : public vectorObj, public TriggerSwitch {
 public:
  // Calls "TRIGGER.Processor.exeQueue" once per queued object, objects
  // appended during the pass included, then empties the queue.
  void exeQueueFunc();

 private:
  luabind::object funcExeQueue_;
};

// The process-wide queue.
vectorQueueFunc& getVQueueFunc();

// An ordered map from a signed key to a script object.
class mapObj {
 public:
  using Entries = std::map<int32_t, luabind::object>;
  Entries& entries() { return entries_; }
  void push(int32_t key, const luabind::object& object) { entries_[key] = object; }
  uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }
  void clear() { entries_.clear(); }

 private:
  Entries entries_;
};

class mapEventTime : public TriggerSwitch {
 public:
  using Entries = std::map<uint32_t, luabind::object>;

  // The object stored at the time; a new empty table stored there when
  // there is none.
  luabind::object addTime(uint32_t time);
  // The object stored at the time, or nil; never inserts.
  luabind::object getObj(uint32_t time) const;
  // Removes the entry of the time; the number removed (0 or 1).
  uint32_t erase(uint32_t time) { return static_cast<uint32_t>(entries_.erase(time)); }
  // Hands every due entry to "TRIGGER.Event_Time.trigList", most overdue
  // first; all of them leave the map before the first call. An entry is
  // due when its time is not after now by the signed tick difference, so
  // due times on both sides of the tick's wrap keep their order.
  void checkTime(uint32_t now);
  // Empties the map; the switch and the kept function stay.
  void clear() { entries_.clear(); }
  const Entries& entries() const { return entries_; }

 private:
  Entries entries_;
  luabind::object funcTrigList_;
};

// The process-wide timed map, built on first use.
mapEventTime& getEventTimeMap();
// The frame clock's tick (zephrin/frame_tick.h).
uint32_t getTickTime();

// Script registrations on the manager's main state: the timed events
// ("getTickTime", "getEventTimeMap", "mapEventTime", "mapObj",
// "mapObj_iter") and the queue ("getVQueueFunc", "vectorQueueFunc",
// "vectorObj").
void regEventTimeLua();
void regQueueFuncLua();

}  // namespace zephrin

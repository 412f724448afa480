#pragma once
// The owner of the client's main script state. Everything here belongs to
// the main thread: the manager, its states and every call into scripts.
// Threads that must run script code take a state of their own from
// thread_script_state.h instead.
#include <cstddef>
#include <string>

#include <luabind/object.hpp>

struct lua_State;

class LuaManager {
 public:
  // The manager, created with its main state on first use (never null).
  static LuaManager* getInstance();
  // shutdown() of the manager when it exists; the kernel's shutdown hook.
  static void shutdownIfCreated();

  // Empties the globals reference, sets the current state to null and logs
  // "LuaManager Destroyed."; nothing while the main state is unset. The
  // main state itself stays open until the process ends.
  void shutdown();

  // The state every operation uses: the main state, null after shutdown.
  lua_State* getCurrentState() const { return current_state_; }
  lua_State* getMainState() const { return main_state_; }
  // Makes L the current state and returns the one before; the script
  // debugger runs a file in its own thread of the main state this way.
  lua_State* exchangeCurrentState(lua_State* L) {
    lua_State* before = current_state_;
    current_state_ = L;
    return before;
  }

  // A reference to the globals table of the main state, made on first call;
  // an empty reference when there is no main state.
  luabind::object& getGlobals();
  // The manager's empty value (nil of the main state), from which the
  // client's global script value handles are copied; it lives as long as
  // the manager.
  const luabind::object& emptyValue() const { return nil_; }

  // Loads and runs a zero-terminated chunk. False (and an Error line naming
  // where it failed) on a load or run error; the stack is left as found.
  bool DoString(const char* text);
  // Loads and runs a buffer under the given chunk name (may be null).
  // False with an Error line on failure; the stack is left as found.
  bool DoBuffer(const char* bytes, size_t length, const char* name);

  // Walks a dotted global name ("ItemManager.moveItemToBank") from the
  // globals table into out. A segment starting with '0' is an integer key
  // (atoi), any other segment a text key. Every segment but the last must
  // give a table. With type > 0 the last value must be of that Lua type.
  // False with Error lines naming the failing segment and the path; a null
  // path gives false without a line.
  bool getLuaObj(luabind::object& out, const char* path, int type);

  // The count of a table (script/table_count.h: its field "n", else its
  // length); 0 (with an Error line) for anything that is not a table.
  int getTableCount(const luabind::object& table);

  // True when the object has a state and its value is of the given type;
  // with log set a failure writes an Error line under the caller's name.
  bool checkObjType(const luabind::object& object, int type, bool log, const char* name);
  // The same for the value at a stack index of the state.
  static bool checkStackType(lua_State* L, int index, int type, bool log, const char* name);

  // Creates an empty table and stores it in parent[name].
  void newTable(const luabind::object& parent, const char* name);
  // table[key] = value through lua_settable (metamethods apply).
  void setTableField(const luabind::object& table, int key, const luabind::object& value);
  void setTableField(const luabind::object& table, const char* key, const luabind::object& value);

  LuaManager(const LuaManager&) = delete;
  LuaManager& operator=(const LuaManager&) = delete;

 private:
  LuaManager();
  ~LuaManager();
  // Stores the value under the key on top of the stack into the table and
  // pops the key.
  void setTableFieldAtTop(const luabind::object& table, const luabind::object& value);
  bool runChunk(const char* bytes, size_t length, const char* chunkName, std::string& error);

  lua_State* main_state_ = nullptr;
  lua_State* current_state_ = nullptr;
  luabind::object globals_;
  luabind::object nil_;
};

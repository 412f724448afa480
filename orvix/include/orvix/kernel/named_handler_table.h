#pragma once
// A table of event handlers addressed by event name: one handler per name,
// called with the table, the event's argument record and the two values
// given when it was set. A render window reports its events through one.
#include <cstdint>
#include <map>
#include <string>

namespace orvix::kernel {

class NamedHandlerTable {
 public:
  using Handler = uint32_t (*)(NamedHandlerTable* table, void* argument, void* context,
                               void* extra);

  struct Entry {
    Handler handler = nullptr;
    void* context = nullptr;
    void* extra = nullptr;
  };

  virtual ~NamedHandlerTable() = default;

  // Returns the entry stored under the name (empty when none) and, when the
  // handler is not null, stores {handler, context, extra} in its place. A
  // null handler only asks; a null name gives an empty entry.
  Entry setHandler(const char* name, Handler handler, void* context, void* extra);
  // The name's handler called with the argument; 1 when it has none.
  uint32_t dispatch(const char* name, void* argument);

  // The same two operations under the names the windows use.
  Entry Connect(const char* name, Handler handler, void* context, void* extra) {
    return setHandler(name, handler, context, extra);
  }
  uint32_t Fire(const char* name, void* argument) { return dispatch(name, argument); }

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

// The render windows' event table.
using Signaler = NamedHandlerTable;

}  // namespace orvix::kernel

// The table of event handlers addressed by event name.
#include "orvix/kernel/named_handler_table.h"

namespace orvix::kernel {

// Returns the entry held before the call, or an empty one; a null handler changes nothing, which
// makes the call a plain lookup.
NamedHandlerTable::Entry NamedHandlerTable::setHandler(const char* name, Handler handler,
                                                       void* context, void* extra) {
  if (name == nullptr) return {};
  const auto found = entries_.find(std::string_view(name));
  // Copied before the assignment below overwrites the stored entry.
  const Entry previous = found == entries_.end() ? Entry{} : found->second;
  if (handler != nullptr) entries_[name] = {handler, context, extra};
  return previous;
}

// Gives 1 when no handler is found, otherwise whatever the handler returns.
uint32_t NamedHandlerTable::dispatch(const char* name, void* argument) {
  if (name == nullptr) return 1;
  const auto found = entries_.find(std::string_view(name));
  if (found == entries_.end() || found->second.handler == nullptr) return 1;
  const Entry& entry = found->second;
  return entry.handler(this, argument, entry.context, entry.extra);
}

}  // namespace orvix::kernel

#include "common/protected_call.h"
#include "common/trigger_lookup.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "zephrin/trigger_queues.h"

namespace zephrin {
namespace {

constexpr detail::TriggerPath kExeQueue{
    "Processor",
    "exeQueue",
    {"vectorQueueFunc::exeQueueFunc - TRIGGER", "vectorQueueFunc::exeQueueFunc - Processor",
     "vectorQueueFunc::exeQueueFunc - exeQueue"}};

}  // namespace

void vectorQueueFunc::exeQueueFunc() {
  if (!_bLoaded) return;
  bool found = true;
  orvix::script::ScriptCall("[vectorQueueFunc::exeQueueFunc]", [&](lua_State* L) {
    if (_bNeedFind && detail::findTriggerFunction(kExeQueue, funcExeQueue_)) _bNeedFind = false;
    if (_bNeedFind) {
      orvix::kernel::LogError(
          "[vectorQueueFunc::exeQueueFunc]: TRIGGER.Processor.exeQueue not find! Please load! "
          "\r\n");
      _bLoaded = false;
      found = false;
      return;
    }
    // The length is read again at every step: objects that a call appends
    // are called in this same pass. The object is on the stack before the
    // call runs, so a call that makes the queue grow cannot pull it away.
    for (size_t i = 0; i < items_.size(); ++i)
      detail::callProtected(L, 0, funcExeQueue_, items_[i]);
  });
  if (found) items_.clear();
}

vectorQueueFunc& getVQueueFunc() {
  static vectorQueueFunc queue;
  return queue;
}

}  // namespace zephrin

#pragma once
// What the transport models share: their script interface tables, which add
// no attributes of their own, and how their log lines print an address.
#include <cstdint>

#include "orvix/kernel/object.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::netio {

// One table per model class; every lookup falls through to the object's.
template <typename Model>
class ModelScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static ModelScriptInterface& instance() {
    static ModelScriptInterface table;
    return table;
  }

 private:
  ModelScriptInterface()
      : ScriptInterfaceTable(&orvix::kernel::q5Object::q5Object_ScriptInterface::Instance()) {}
};

// The low 32 bits of an address, for the lines that print one with %x/%X.
inline uint32_t low32(const void* address) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

}  // namespace orvix::netio

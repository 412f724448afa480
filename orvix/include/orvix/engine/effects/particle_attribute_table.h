#pragma once
// The attribute tables of the particle emitters: each entry is a persistent
// one of the class's setter and getter with the value registered for it.
//
// Threads: built once when first asked for, then read only.
#include <memory>

#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

template <class P>
class ParticleAttributeTable : public orvix::kernel::ScriptInterfaceTable {
 protected:
  explicit ParticleAttributeTable(orvix::kernel::ScriptInterfaceBase* base)
      : ScriptInterfaceTable(base) {}

  template <class V, class D>
  void entry(const char* name, const char* hint, void (P::*set)(const V&), V (P::*get)() const,
             const D& value) {
    add(std::make_unique<orvix::kernel::PersistentAttribAccessor<P, V>>(name, hint, set, get,
                                                                        V(value)));
  }
};

}  // namespace orvix::engine

// A plug-in library for the plug-in tests. Built several times with other
// definitions:
//   PROBE_DESCRIPTION  the description text
//   PROBE_PREFIX       the first part of its class names
//   PROBE_NO_CLASS_INFO  leave the class-info export out
// Its objects are kernel objects: the kernel's symbols come from the program
// that loads it, as for a plug-in of the client.
#include <cstdint>

#include "orvix/kernel/object.h"
#include "orvix/kernel/plugin.h"

namespace {

using orvix::kernel::q5Object;
using orvix::kernel::q5PluginClassInfo;

class PluginProbe : public q5Object {};

q5Object* createProbe() { return new PluginProbe; }
void destroyProbe(q5Object* object) { delete object; }

orvix::kernel::ScriptInterfaceBase* typeId() {
  return &q5Object::q5Object_ScriptInterface::Instance();
}

// Index 1 is a hole and index 4 lacks its destroy function; index 3 names a
// class the test program registers itself.
[[maybe_unused]] const q5PluginClassInfo* classInfo(uint32_t index) {
  static const q5PluginClassInfo records[] = {
      {&createProbe, &destroyProbe, typeId(), PROBE_PREFIX "First"},
      {},
      {&createProbe, &destroyProbe, typeId(), PROBE_PREFIX "Second"},
      {&createProbe, &destroyProbe, typeId(), "PluginClash"},
      {&createProbe, nullptr, typeId(), PROBE_PREFIX "Broken"},
  };
  return index == 1 ? nullptr : &records[index];
}

}  // namespace

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT uint32_t q5Plugin_GetVersion() { return 7; }
PROBE_EXPORT const char* q5Plugin_GetDescription() { return PROBE_DESCRIPTION; }
PROBE_EXPORT uint32_t q5Plugin_GetCount() { return 5; }
#ifndef PROBE_NO_CLASS_INFO
PROBE_EXPORT const q5PluginClassInfo* q5Plugin_GetClassInfo(uint32_t index) {
  return classInfo(index);
}
#endif

// Called by name through the script function "LoadPlugin".
PROBE_EXPORT int probePluginStarts = 0;
PROBE_EXPORT void probePluginStart() { ++probePluginStarts; }

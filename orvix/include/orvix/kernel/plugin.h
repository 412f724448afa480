#pragma once
// A plug-in library: a shared library that exports four functions naming
// the object classes it provides. q5Plugin reads them and registers the
// classes with the kernel server's factory (and takes them out again).
//
// The exports, with C linkage:
//   uint32_t q5Plugin_GetVersion();
//   const char* q5Plugin_GetDescription();     owned by the library
//   uint32_t q5Plugin_GetCount();
//   const q5PluginClassInfo* q5Plugin_GetClassInfo(uint32_t index);
//                                              owned by the library, or null
#include <cstdint>
#include <set>
#include <string>

#include "orvix/kernel/dynamic_lib.h"
#include "orvix/kernel/object_factory.h"

namespace orvix::kernel {

class q5KernelServer;

// One class of a plug-in, four pointer-sized fields in this order.
struct q5PluginClassInfo {
  ObjectCreateFunc create;
  ObjectDestroyFunc destroy;
  ScriptInterfaceBase* typeId;
  const char* className;
};

using PluginVersionFunc = uint32_t (*)();
using PluginDescriptionFunc = const char* (*)();
using PluginCountFunc = uint32_t (*)();
using PluginClassInfoFunc = const q5PluginClassInfo* (*)(uint32_t index);

class q5Plugin : public DynamicLib {
 public:
  explicit q5Plugin(q5KernelServer* owner);
  ~q5Plugin() override;

  // Loads the library and reads the four exports; a library lacking one is
  // closed again and the answer is false. Only a library of the program's
  // folder or its plug-in folder is loaded (AllowedPluginPath in
  // plugin_folders.h); any other path is refused with an Error line.
  bool Open(const char* name) override;
  // Forgets version, description and entry points, then unloads.
  void Close() override;

  // Registers every class the plug-in lists with the owner's factory,
  // skipping (with an Info line) null records, records without create or
  // destroy function and names that are taken. Nothing while closed.
  void RegisterObjectTypes();
  // Takes every class this plug-in registered out of the factory again.
  void UnregisterObjectTypes();

  uint32_t version() const { return version_; }
  const std::string& description() const { return description_; }
  const std::set<std::string>& registeredClasses() const { return registeredClasses_; }

 private:
  q5ObjectFactory* factory() const;

  q5KernelServer* owner_;
  std::set<std::string> registeredClasses_;
  q5ObjectFactory* registeredWith_ = nullptr;  // the factory that holds them
  uint32_t version_ = 0;
  std::string description_;
  PluginClassInfoFunc classInfo_ = nullptr;
  PluginCountFunc count_ = nullptr;
};

}  // namespace orvix::kernel

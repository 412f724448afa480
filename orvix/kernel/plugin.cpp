// Plug-in libraries: their four exports and the classes they register.
#include "orvix/kernel/plugin.h"

#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/plugin_folders.h"

namespace orvix::kernel {

q5Plugin::q5Plugin(q5KernelServer* owner) : DynamicLib(nullptr), owner_(owner) {}

q5Plugin::~q5Plugin() { q5Plugin::Close(); }

// Only the installation's folders are asked (plugin_folders.h), and the
// library is opened by the path that was checked. The exports are read in
// this order and the first missing one ends the attempt: a library that is
// not a plug-in is not kept loaded.
bool q5Plugin::Open(const char* name) {
  if (name == nullptr) return DynamicLib::Open(name);  // its Info line
  const std::string file = std::string(name) + suffix();
  const std::string path = AllowedPluginPath(file);
  if (path.empty()) {
    Close();
    LogError(
        "[q5Plugin::Open] %s lies outside the program's folder %s and its plug-in folder, "
        "refused.\n",
        file.c_str(), ProgramFolder().c_str());
    return false;
  }
  if (!OpenFile(path)) return false;
  auto version = reinterpret_cast<PluginVersionFunc>(QuerySymbol("q5Plugin_GetVersion"));
  if (version != nullptr) version_ = version();
  auto description =
      version != nullptr
          ? reinterpret_cast<PluginDescriptionFunc>(QuerySymbol("q5Plugin_GetDescription"))
          : nullptr;
  if (description != nullptr) {
    const char* text = description();
    description_ = text != nullptr ? text : "";
    count_ = reinterpret_cast<PluginCountFunc>(QuerySymbol("q5Plugin_GetCount"));
    classInfo_ = reinterpret_cast<PluginClassInfoFunc>(QuerySymbol("q5Plugin_GetClassInfo"));
  }
  if (version == nullptr || description == nullptr || count_ == nullptr || classInfo_ == nullptr) {
    Close();
    return false;
  }
  return true;
}

void q5Plugin::Close() {
  if (!IsOpen()) return;
  version_ = 0;
  description_.clear();
  classInfo_ = nullptr;
  count_ = nullptr;
  DynamicLib::Close();
}

q5ObjectFactory* q5Plugin::factory() const {
  return owner_ != nullptr ? owner_->GetFactory() : nullptr;
}

// The count is asked again before every step: a plug-in may list more
// classes once earlier ones are registered.
void q5Plugin::RegisterObjectTypes() {
  q5ObjectFactory* classes = factory();
  if (!IsOpen() || classes == nullptr) return;
  for (uint32_t index = 0; index < count_(); ++index) {
    const q5PluginClassInfo* info = classInfo_(index);
    if (info == nullptr) {
      LogInfo("[q5Plugin::RegisterObjectTypes] Class information pointer is NULL.\n");
      continue;
    }
    if (info->create == nullptr || info->destroy == nullptr) {
      LogInfo("[q5Plugin::RegisterObjectTypes] Invalid class creation/deletion functions.\n");
      continue;
    }
    if (info->className == nullptr || classes->IsClassRegistered(info->className)) {
      LogInfo("[q5Plugin::RegisterObjectTypes] Warning: class %s already registered.\n",
              info->className != nullptr ? info->className : "(null)");
      continue;
    }
    classes->RegisterClass(info->className, info->create, info->destroy, info->typeId);
    if (!classes->IsClassRegistered(info->className)) continue;  // e.g. no type id
    registeredClasses_.insert(info->className);
    registeredWith_ = classes;
  }
}

// The classes leave the factory they were registered with: at shutdown the
// server no longer hands its factory out, but it still exists.
void q5Plugin::UnregisterObjectTypes() {
  if (!IsOpen()) return;
  if (registeredWith_ != nullptr)
    for (const std::string& name : registeredClasses_)
      registeredWith_->UnregisterObjectType(name.c_str());
  registeredClasses_.clear();
  registeredWith_ = nullptr;
}

}  // namespace orvix::kernel

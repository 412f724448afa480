#include "orvix/kernel/object_factory.h"

#include <algorithm>

#include <cstring>
#include <map>

#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/object.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::kernel {
namespace {
bool isEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }
}  // namespace

void q5ObjectFactory::RegisterClass(const char* className, ObjectCreateFunc create,
                                    ObjectDestroyFunc destroy, ScriptInterfaceBase* typeId) {
  if (className == nullptr || create == nullptr || destroy == nullptr || typeId == nullptr) return;
  ScopedLock guard(*this);
  classes_.try_emplace(className, ClassRecord{create, destroy, typeId});
}

void q5ObjectFactory::UnregisterObjectType(const char* className) {
  if (className == nullptr) return;
  ScopedLock guard(*this);
  classes_.erase(className);
}

bool q5ObjectFactory::IsClassRegistered(const char* className) {
  if (className == nullptr) return false;
  ScopedLock guard(*this);
  return classes_.count(className) != 0;
}

q5Object* q5ObjectFactory::CreateObject(const char* className, const char* objectName,
                                        bool* existed) {
  if (className == nullptr) return nullptr;
  ScopedLock guard(*this);
  if (!isEmpty(objectName)) {
    auto named = namedObjects_.find(objectName);
    if (named != namedObjects_.end()) {
      if (existed != nullptr) *existed = true;
      return named->second;
    }
  }
  if (existed != nullptr) *existed = false;
  auto record = classes_.find(className);
  if (record == classes_.end()) return nullptr;
  q5Object* object = record->second.create();
  if (object == nullptr) return nullptr;
  object->setClassNameText(className);
  liveObjects_.insert(object);
  if (!isEmpty(objectName)) {
    object->setObjectNameText(objectName);
    namedObjects_[objectName] = object;
  }
  return object;
}

q5Object* q5ObjectFactory::FindNamedObject(const char* objectName) {
  if (isEmpty(objectName)) return nullptr;
  ScopedLock guard(*this);
  auto named = namedObjects_.find(objectName);
  return named == namedObjects_.end() ? nullptr : named->second;
}

void q5ObjectFactory::SetObjectName(q5Object* object, const char* name) {
  q5Kernel_SetLastError(0);
  if (object == nullptr) return;
  ScopedLock guard(*this);
  if (!isEmpty(name)) {
    if (std::strcmp(name, object->GetObjectName()) == 0) return;
    auto holder = namedObjects_.find(name);
    if (holder != namedObjects_.end() && holder->second != object) {
      q5Kernel_SetLastError(1);
      return;
    }
  }
  ForgetObjectName(object);
  object->setObjectNameText(name);
  if (!isEmpty(name)) namedObjects_[name] = object;
}

void q5ObjectFactory::ForgetObjectName(q5Object* object) {
  const char* name = object->GetObjectName();
  if (name[0] == '\0') return;
  ScopedLock guard(*this);
  auto entry = namedObjects_.find(name);
  if (entry != namedObjects_.end() && entry->second == object) namedObjects_.erase(entry);
}

void q5ObjectFactory::DestroyObject(q5Object* object) {
  ScopedLock guard(*this);
  auto live = liveObjects_.find(object);
  if (live == liveObjects_.end()) return;  // made elsewhere; its owner destroys it
  auto record = classes_.find(object->GetClassName());
  if (record == classes_.end()) return;  // class gone: the object is left untouched
  liveObjects_.erase(live);
  ForgetObjectName(object);
  record->second.destroy(object);
}

ScriptInterfaceBase* q5ObjectFactory::findTypeId(const char* className) {
  if (className == nullptr) return nullptr;
  auto record = classes_.find(className);
  return record == classes_.end() ? nullptr : record->second.typeId;
}

int32_t q5ObjectFactory::GetAttribCount(const char* className) {
  ScopedLock guard(*this);
  ScriptInterfaceBase* typeId = findTypeId(className);
  return typeId ? typeId->GetAttribCount() : 0;
}

AttribAccessorBase* q5ObjectFactory::GetAttribAccessorAt(const char* className, int32_t index) {
  ScopedLock guard(*this);
  ScriptInterfaceBase* typeId = findTypeId(className);
  return typeId ? typeId->GetAttribAccessorAt(index) : nullptr;
}

AttribAccessorBase* q5ObjectFactory::GetAttribAccessor(const char* className,
                                                       const char* attribName) {
  if (attribName == nullptr) return nullptr;
  ScopedLock guard(*this);
  ScriptInterfaceBase* typeId = findTypeId(className);
  return typeId ? typeId->GetAttribAccessor(attribName) : nullptr;
}

void q5ObjectFactory::ReportCounts(bool listEveryObject) {
  ScopedLock guard(*this);
  LogInfo("q5ObjectFactory::TotalObjects count=%d.\r\n", static_cast<int>(liveObjects_.size()));
  LogInfo("q5ObjectFactory::NamedObjects count=%d.\r\n", static_cast<int>(namedObjects_.size()));
  LogInfo("q5ObjectFactory::RegistClass  count=%d.\r\n", static_cast<int>(classes_.size()));
  std::map<std::string, int> perClass;  // byte order of the names
  for (q5Object* object : liveObjects_) ++perClass[object->GetClassName()];
  for (const auto& [className, count] : perClass)
    LogInfo("[%s] count=%d.\r\n", className.c_str(), count);
  if (!listEveryObject) return;
  for (q5Object* object : liveObjects_)
    LogInfo("q5ObjectFactory::class[%s], name[%s].\r\n", object->GetClassName(),
            object->GetObjectName());
}

size_t q5ObjectFactory::GetLiveObjectCount() {
  ScopedLock guard(*this);
  return liveObjects_.size();
}

size_t q5ObjectFactory::GetNamedObjectCount() {
  ScopedLock guard(*this);
  return namedObjects_.size();
}

size_t q5ObjectFactory::GetClassCount() {
  ScopedLock guard(*this);
  return classes_.size();
}

std::vector<std::string> q5ObjectFactory::GetClassNames() {
  ScopedLock guard(*this);
  std::vector<std::string> names;
  names.reserve(classes_.size());
  for (const auto& entry : classes_) names.push_back(entry.first);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace orvix::kernel

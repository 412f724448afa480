#pragma once
// The class registry of the engine and the owner of every object it creates.
// The factory is itself the object lock: it guards its maps, the creation of
// weak blocks, weak locks and every destroy decision. The lock is
// re-entrant, so create and destroy functions may create or release other
// objects on the same thread.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvix/kernel/lock.h"

namespace orvix::kernel {

class q5Object;
class ScriptInterfaceBase;
class AttribAccessorBase;

// Returns a new object of the class with count 0, or null.
using ObjectCreateFunc = q5Object* (*)();
// Destroys the object and frees its memory.
using ObjectDestroyFunc = void (*)(q5Object*);

class q5ObjectFactory : public LockCS {
 public:
  q5ObjectFactory() = default;
  // Frees the maps; live objects are neither released nor destroyed.
  ~q5ObjectFactory() override = default;

  // Ignored when any argument is null or the name is taken (the first
  // registration wins). The type id is the class's script interface.
  void RegisterClass(const char* className, ObjectCreateFunc create, ObjectDestroyFunc destroy,
                     ScriptInterfaceBase* typeId);
  // Removes the class; live objects of the class are left alone.
  void UnregisterObjectType(const char* className);
  bool IsClassRegistered(const char* className);

  // A new object (count 0), or the object already registered under a
  // non-empty name (then *existed is true). Null for a null or unknown class
  // name or when the create function fails.
  q5Object* CreateObject(const char* className, const char* objectName, bool* existed);
  // The object registered under the name, or null; adds no reference.
  q5Object* FindNamedObject(const char* objectName);
  // Renames through the registry. A name held by another object sets the
  // caller's last error to 1 and changes nothing; otherwise last error is 0.
  void SetObjectName(q5Object* object, const char* name);
  // Called by release at zero with the lock held: destroys an object that
  // this factory created, through its class's destroy function.
  void DestroyObject(q5Object* object);
  // Drops the registry entry of the object's name when it maps to this
  // object (run by an object's destructor).
  void ForgetObjectName(q5Object* object);

  int32_t GetAttribCount(const char* className);
  AttribAccessorBase* GetAttribAccessorAt(const char* className, int32_t index);
  AttribAccessorBase* GetAttribAccessor(const char* className, const char* attribName);

  // Logs the counts at Info; with listEveryObject, one line per live object.
  void ReportCounts(bool listEveryObject);

  size_t GetLiveObjectCount();
  size_t GetNamedObjectCount();
  size_t GetClassCount();
  // Every registered class name, sorted.
  std::vector<std::string> GetClassNames();

 private:
  struct ClassRecord {
    ObjectCreateFunc create;
    ObjectDestroyFunc destroy;
    ScriptInterfaceBase* typeId;
  };
  ScriptInterfaceBase* findTypeId(const char* className);

  std::unordered_map<std::string, ClassRecord> classes_;
  std::unordered_map<std::string, q5Object*> namedObjects_;
  std::set<q5Object*> liveObjects_;
};

// The lock that guards weak blocks, weak locks and destroy decisions: the
// factory once the kernel is initialised; before that (and after the server
// is gone at process exit) a process-wide stand-in.
LockNull& ObjectLock();

}  // namespace orvix::kernel

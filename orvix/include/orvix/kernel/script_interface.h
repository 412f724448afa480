#pragma once
// Per-class tables of named, typed attributes. A class publishes one static
// script interface; its address is the class's type id in the factory.
// Accessors take their value argument from the kernel argument stack: the
// caller pushes a pointer to the value (the single element of a scalar, the
// element array of an array) and the accessor reads it at depth 0 (get,
// getDefault) or depth 1 (set).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvix::kernel {

class q5Object;
class AttribValue;

class AttribAccessorBase {
 public:
  AttribAccessorBase(const char* name, const char* typeName, const char* description,
                     uint32_t typeCode)
      : name_(name),
        typeName_(typeName),
        description_(description ? description : ""),
        typeCode_(typeCode) {}

  // Passes the value at depth 1 to the setter; nothing without a setter.
  virtual void set(q5Object* object) = 0;
  // Writes the default into the value at depth 0; false without a default.
  virtual bool getDefault() = 0;
  // Writes the getter's result into the value at depth 0.
  virtual void get(q5Object* object) = 0;
  virtual bool isReadOnly() = 0;
  virtual bool isPersistent() = 0;
  virtual bool hasDefault() = 0;
  virtual ~AttribAccessorBase() = default;

  const char* name() const { return name_.c_str(); }
  const char* typeName() const { return typeName_.c_str(); }
  const char* description() const { return description_.c_str(); }
  uint32_t typeCode() const { return typeCode_; }

  // The requests through the calling thread's argument stack.
  // setValue: false when the value's code differs from the accessor's.
  bool setValue(q5Object* object, const AttribValue& value);
  // Gives the value the accessor's code and fills it from the getter.
  bool getValue(q5Object* object, AttribValue& value);
  // Gives the value the accessor's code and fills it with the default;
  // false without a default.
  bool getDefaultValue(AttribValue& value);

 private:
  std::string name_;
  std::string typeName_;
  std::string description_;
  uint32_t typeCode_;
};

class ScriptInterfaceBase {
 public:
  virtual int32_t GetAttribCount() { return 0; }
  // Byte-for-byte name comparison in table order; null when absent.
  virtual AttribAccessorBase* GetAttribAccessor(const char* name) { return nullptr; }
  // Null when the index is negative or not below the count.
  virtual AttribAccessorBase* GetAttribAccessorAt(int32_t index) { return nullptr; }
  virtual ~ScriptInterfaceBase() = default;
};

// An interface that owns a table of accessors and lists its own accessors
// first, then those of its base class's interface: index 0 is the class's
// first own entry and the root's entries come last, and a key is looked up
// in the class's own entries before its bases'. So readers and writers, which
// walk the entries in index order, apply and write a derived class's keys
// before its bases'. The base is consulted on every lookup, so interfaces
// may be built in any order.
class ScriptInterfaceTable : public ScriptInterfaceBase {
 public:
  // Out of line, as the destructor: an inline one would build the members'
  // containers' destruction in every unit that declares an interface.
  explicit ScriptInterfaceTable(ScriptInterfaceBase* base = nullptr);
  ~ScriptInterfaceTable() override;

  int32_t GetAttribCount() override;
  AttribAccessorBase* GetAttribAccessor(const char* name) override;
  AttribAccessorBase* GetAttribAccessorAt(int32_t index) override;

 protected:
  // Takes ownership; returns the accessor for chaining in constructors.
  AttribAccessorBase* add(std::unique_ptr<AttribAccessorBase> accessor);

 private:
  using KeyIndex = std::unordered_map<std::string_view, AttribAccessorBase*>;
  // Every key of the chain with the entry that answers it (the first in
  // index order), made on the first lookup by key once the tables are
  // built; an add after that makes a new one.
  const KeyIndex& keyIndex();

  ScriptInterfaceBase* base_;
  std::vector<std::unique_ptr<AttribAccessorBase>> accessors_;
  std::atomic<const KeyIndex*> keyIndex_{nullptr};
  std::mutex keyIndexLock_;
  std::vector<std::unique_ptr<KeyIndex>> keyIndexes_;  // kept until the table goes
};

}  // namespace orvix::kernel

/*
 * Looks up attribute accessors by name or position in a table stacked on an optional base table,
 * and passes attribute values to and from them over the argument stack. Name lookups use an index
 * that is built on first use and published through an atomic pointer; add() clears the pointer, so
 * the next lookup builds a new index.
 */
#include "orvix/kernel/script_interface.h"

#include <cstring>

#include "orvix/kernel/argument_stack.h"
#include "orvix/kernel/attrib_value.h"

namespace orvix::kernel {

int32_t ScriptInterfaceTable::GetAttribCount() {
  int32_t inherited = base_ ? base_->GetAttribCount() : 0;
  return inherited + static_cast<int32_t>(accessors_.size());
}

ScriptInterfaceTable::ScriptInterfaceTable(ScriptInterfaceBase* base) : base_(base) {}

ScriptInterfaceTable::~ScriptInterfaceTable() = default;

const ScriptInterfaceTable::KeyIndex& ScriptInterfaceTable::keyIndex() {
  if (const KeyIndex* index = keyIndex_.load(std::memory_order_acquire)) return *index;
  std::lock_guard<std::mutex> guard(keyIndexLock_);
  // Tested again under the lock, since another thread may have built the index while this one
  // waited.
  if (const KeyIndex* index = keyIndex_.load(std::memory_order_acquire)) return *index;
  auto index = std::make_unique<KeyIndex>();
  const int32_t count = GetAttribCount();
  // emplace keeps the entry that is already there, so a name in both tables answers with the own
  // entry, which has the lower position.
  for (int32_t i = 0; i < count; ++i)
    if (AttribAccessorBase* entry = GetAttribAccessorAt(i)) index->emplace(entry->name(), entry);
  // Replaced indexes stay in this list, because a thread that read the old pointer may still be
  // searching one.
  keyIndexes_.push_back(std::move(index));
  keyIndex_.store(keyIndexes_.back().get(), std::memory_order_release);
  return *keyIndexes_.back();
}

// Own entries first, then the base's, as the index order runs; the first
// entry of a key answers it.
AttribAccessorBase* ScriptInterfaceTable::GetAttribAccessor(const char* name) {
  if (name == nullptr) return nullptr;
  const KeyIndex& index = keyIndex();
  auto found = index.find(std::string_view(name));
  return found == index.end() ? nullptr : found->second;
}

AttribAccessorBase* ScriptInterfaceTable::GetAttribAccessorAt(int32_t index) {
  if (index < 0) return nullptr;
  size_t own = accessors_.size();
  if (static_cast<size_t>(index) < own) return accessors_[static_cast<size_t>(index)].get();
  // With 3 own entries, position 4 is position 1 of the base.
  return base_ != nullptr ? base_->GetAttribAccessorAt(index - static_cast<int32_t>(own)) : nullptr;
}

AttribAccessorBase* ScriptInterfaceTable::add(std::unique_ptr<AttribAccessorBase> accessor) {
  std::lock_guard<std::mutex> guard(keyIndexLock_);
  keyIndex_.store(nullptr, std::memory_order_release);
  accessors_.push_back(std::move(accessor));
  return accessors_.back().get();
}

// The three requests push their words on the calling thread's stack, call
// the accessor and pop what they pushed.

bool AttribAccessorBase::setValue(q5Object* object, const AttribValue& value) {
  // The types must match exactly; nothing is converted.
  if (value.type() != typeCode_ || !IsAttribScalar(AttribScalarCode(typeCode_))) return false;
  ArgumentStack& stack = ArgumentStack::Instance();
  stack.Push(reinterpret_cast<uintptr_t>(const_cast<AttribValue&>(value).argumentPointer()));
  stack.Push(0);
  set(object);
  // The number popped must equal the number pushed above, or the thread's later calls read the
  // wrong words.
  stack.Pop(2);
  return true;
}

bool AttribAccessorBase::getValue(q5Object* object, AttribValue& value) {
  if (!IsAttribScalar(AttribScalarCode(typeCode_))) return false;
  // The type is set before the pointer is taken, so the accessor writes into a value of its own
  // type.
  value.setType(typeCode_);
  ArgumentStack& stack = ArgumentStack::Instance();
  stack.Push(reinterpret_cast<uintptr_t>(value.argumentPointer()));
  get(object);
  stack.Pop(1);
  return true;
}

bool AttribAccessorBase::getDefaultValue(AttribValue& value) {
  if (!IsAttribScalar(AttribScalarCode(typeCode_))) return false;
  value.setType(typeCode_);
  ArgumentStack& stack = ArgumentStack::Instance();
  stack.Push(reinterpret_cast<uintptr_t>(value.argumentPointer()));
  bool result = getDefault();
  stack.Pop(1);
  return result;
}

}  // namespace orvix::kernel

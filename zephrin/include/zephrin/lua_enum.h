#pragma once
// A native copy of an enumeration that only the scripts define: member
// names to numbers, filled by the scripts through "clear" and "push" and
// read by native code with getEnum. The one instance in use is the
// attribute-type enumeration, the script global "gCEnumAttributeType".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zephrin {

class LuaEnum {
 public:
  explicit LuaEnum(std::string name) : name_(std::move(name)) {}
  LuaEnum(const LuaEnum&) = delete;
  LuaEnum& operator=(const LuaEnum&) = delete;

  // The member's value; 0 after an Error line when the name (compared
  // exactly) is not a member.
  int32_t getEnum(const char* memberName) const;
  // Adds the member or replaces its value.
  void push(const char* name, int32_t value) { values_.insert_or_assign(name, value); }
  void clear() { values_.clear(); }
  size_t size() const { return values_.size(); }
  const std::string& name() const { return name_; }

 private:
  // Looked up by a view of the asked name: a lookup copies no text.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> values_;
  std::string name_;
};

// The attribute-type enumeration, "ENUM_ATTRIBUTE_TYPE".
LuaEnum& attributeTypeEnum();

// Registers the class "LuaEnum" (no constructor) and the global
// "gCEnumAttributeType", a reference to attributeTypeEnum(), on the
// manager's main state.
void regLuaEnum();

}  // namespace zephrin

#pragma once
// The client's global handles to script values, built with the other
// globals right after the script manager. The classes that own them fill
// them later with their script functions and tables.
#include <luabind/object.hpp>

#include <array>
#include <cstddef>

namespace client::shell {

struct ScriptValueHandles {
  static constexpr size_t kCopies = 89;
  static constexpr size_t kAddresses = 2;

  // Takes the script manager (created with its state on first use): each
  // copy takes a registry reference of its own to the manager's empty value
  // and releases it when it goes; the addresses name that value itself.
  ScriptValueHandles();

  std::array<luabind::object, kCopies> copies;
  std::array<const luabind::object*, kAddresses> addresses{};
};

}  // namespace client::shell

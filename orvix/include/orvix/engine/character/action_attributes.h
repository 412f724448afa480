#pragma once
// The action interface's attributes for the attribute table of a node class
// T that derives ICharacter beside Node but not Character: "action" and
// "cycle" (the lists), then "CycleRandomTime", "ActionRandomTimeFrom" and
// "ActionRandomTimeTo", all persistent with empty and 0 defaults.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "orvix/engine/character/icharacter.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

using ActionAttribute = std::unique_ptr<kernel::AttribAccessorBase>;

// The accessors name the interface itself as their class: they find it in
// the object with a cross cast and call its members on it. Taken as members
// of T, the calls would go through pointers to members of a base that does
// not start T, which g++'s UndefinedBehaviorSanitizer refuses as a call on
// an object of the wrong type.
template <class T>
std::vector<ActionAttribute> ActionListAttributes() {
  static_assert(std::is_base_of_v<ICharacter, T>);
  using Accessor = kernel::PersistentAttribAccessor<ICharacter, std::string, const std::string&,
                                                    const std::string&>;
  std::vector<ActionAttribute> rows;
  rows.push_back(std::make_unique<Accessor>("action", nullptr, &ICharacter::setActionList,
                                            &ICharacter::getActionList, std::string()));
  rows.push_back(std::make_unique<Accessor>("cycle", nullptr, &ICharacter::setCycleList,
                                            &ICharacter::getCycleList, std::string()));
  return rows;
}

template <class T>
std::vector<ActionAttribute> ActionRandomTimeAttributes() {
  static_assert(std::is_base_of_v<ICharacter, T>);
  using Accessor = kernel::PersistentAttribAccessor<ICharacter, float, float, float>;
  std::vector<ActionAttribute> rows;
  rows.push_back(std::make_unique<Accessor>("CycleRandomTime", nullptr,
                                            &ICharacter::setCycleRandomTime,
                                            &ICharacter::getCycleRandomTime, 0.0f));
  rows.push_back(std::make_unique<Accessor>("ActionRandomTimeFrom", nullptr,
                                            &ICharacter::setActionRandomTimeFrom,
                                            &ICharacter::getActionRandomTimeFrom, 0.0f));
  rows.push_back(std::make_unique<Accessor>("ActionRandomTimeTo", nullptr,
                                            &ICharacter::setActionRandomTimeTo,
                                            &ICharacter::getActionRandomTimeTo, 0.0f));
  return rows;
}

}  // namespace orvix::engine

#pragma once
// The action interface's attributes for the attribute table of a node class
// T that derives ICharacter beside Node but not Character: "action" and
// "cycle" (the lists), then "CycleRandomTime", "ActionRandomTimeFrom" and
// "ActionRandomTimeTo", all persistent with empty and 0 defaults.
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/character/icharacter.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

using ActionAttribute = std::unique_ptr<kernel::AttribAccessorBase>;

template <class T>
std::vector<ActionAttribute> ActionListAttributes() {
  using Accessor =
      kernel::PersistentAttribAccessor<T, std::string, const std::string&, const std::string&>;
  std::vector<ActionAttribute> rows;
  rows.push_back(std::make_unique<Accessor>("action", nullptr, &ICharacter::setActionList,
                                            &ICharacter::getActionList, std::string()));
  rows.push_back(std::make_unique<Accessor>("cycle", nullptr, &ICharacter::setCycleList,
                                            &ICharacter::getCycleList, std::string()));
  return rows;
}

template <class T>
std::vector<ActionAttribute> ActionRandomTimeAttributes() {
  using Accessor = kernel::PersistentAttribAccessor<T, float, float, float>;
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

#pragma once
// What the game logic's script registrations use of luabind: classes,
// functions and properties, and the iterator policy through which scripts
// walk native containers in a generic for loop.
#include <luabind/iterator_policy.hpp>
#include <luabind/luabind.hpp>

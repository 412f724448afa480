#pragma once
// The script functions that native code calls without looking them up each
// time: 93 references, each empty until the scripts define the function,
// filled by loadLuaConstValue in the order of kCachedFunctionNames. A
// caller calls a reference through the script-call guard and skips an
// empty one. Made on first use and kept until the process ends. Main
// thread only.
#include <array>

#include <luabind/object.hpp>

namespace client::scripts {

inline constexpr int kCachedFunctionCount = 93;

// The dotted script names in loading order.
extern const std::array<const char*, kCachedFunctionCount> kCachedFunctionNames;

// The index of a name in kCachedFunctionNames; -1 when it is not there.
int cachedFunctionIndex(const char* name);

// The reference at the index (0..92); out of range gives an empty
// reference of its own that is never filled.
luabind::object& cachedFunction(int index);
// The reference of a name of the list; an empty one for other names.
luabind::object& cachedFunction(const char* name);

// True when the reference holds a function.
bool isCachedFunctionDefined(int index);

}  // namespace client::scripts

#pragma once
// The script class "ovOjbect" of engine objects, registered by
// regObjectScript and compiled in a unit of its own.
#include <luabind/scope.hpp>

namespace orvix::script {

luabind::scope objectScriptClass();

}  // namespace orvix::script

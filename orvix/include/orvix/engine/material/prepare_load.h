#pragma once
// The script table "orvix_load" through which engine code hands objects to
// load-time scripts: the caller stores the object in a field ("node",
// "skin2", ...), runs the script, and sets the field back to nil.
#include <luabind/object.hpp>

namespace orvix::engine {

// The global table "orvix_load" of the current script state, made when the
// global is missing or not a table. A script error is logged and the result
// is given in whatever state it reached.
luabind::object PrepareLoad();

}  // namespace orvix::engine

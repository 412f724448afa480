/*
** Settings that the standard library units read from the configuration but
** that the core itself does not need. Forced in front of every library unit;
** each applies only where lua.h's configuration leaves it undefined.
*/
#ifndef orvix_stdlib_config_h
#define orvix_stdlib_config_h

#include "lua.h"

/* length modifier and type used by string.format for integer conversions */
#ifndef LUA_INTFRMLEN
#define LUA_INTFRMLEN "l"
#define LUA_INTFRM_T long
#endif

/* environment variables that package.path and package.cpath start from */
#ifndef LUA_PATH
#define LUA_PATH "LUA_PATH"
#define LUA_CPATH "LUA_CPATH"
#endif

#endif

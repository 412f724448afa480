/*
** The core's log lines. The core knows no logger of its own: each line goes
** to the writer that its user installed with lua_setlogwriter, or nowhere.
*/
#ifndef core_log_h
#define core_log_h

#include "lua.h"

/* formats a line (printf style) and hands it to the writer at its level */
LUAI_FUNC void luaR_loginfo(const char* fmt, ...);
LUAI_FUNC void luaR_logerror(const char* fmt, ...);

#endif

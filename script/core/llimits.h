/*
** Limits, basic types and installation-dependent definitions of the core.
*/
#ifndef llimits_h
#define llimits_h

#include <limits.h>
#include <stddef.h>

#include "lua.h"

typedef LUAI_UINT32 lu_int32;
typedef LUAI_UMEM lu_mem;
typedef LUAI_MEM l_mem;

/* chars used as small naturals (so that `char' is reserved for characters) */
typedef unsigned char lu_byte;

#define MAX_SIZET ((size_t)(~(size_t)0) - 2)
#define MAX_LUMEM ((lu_mem)(~(lu_mem)0) - 2)
#define MAX_INT (INT_MAX - 2) /* maximum value of an int (-2 for safety) */

/* conversion of pointer to integer (only used for hashing) */
#define IntPoint(p) ((unsigned int)(lu_mem)(p))

/* type to ensure maximum alignment */
typedef LUAI_USER_ALIGNMENT_T L_Umaxalign;

/* result of a `usual argument conversion' over lua_Number */
typedef LUAI_UACNUMBER l_uacNumber;

#define check_exp(c, e) (e)
#ifndef lua_assert
#define lua_assert(c) ((void)0)
#endif
#define api_check luai_apicheck

#define UNUSED(x) ((void)(x))

#define cast(t, exp) ((t)(exp))
#define cast_byte(i) cast(lu_byte, (i))
#define cast_num(i) cast(lua_Number, (i))
#define cast_int(i) cast(int, (i))

/* type for virtual-machine instructions: 32 bits */
typedef lu_int32 Instruction;

/* maximum stack for a Lua function */
#define MAXSTACK 250

/* minimum size for the string table (must be power of 2) */
#define MINSTRTABSIZE 32

/* minimum size for string buffer */
#define LUA_MINBUFFER 32

#define lua_lock(L) ((void)0)
#define lua_unlock(L) ((void)0)
#define luai_threadyield(L) { lua_unlock(L); lua_lock(L); }

#define luai_apicheck_ok 1

#endif

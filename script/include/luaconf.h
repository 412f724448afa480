/*
** Configuration of the script core: number type, limits, paths and the
** error-unwinding mechanism shared by the core and the standard libraries.
*/

#ifndef lconfig_h
#define lconfig_h

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

#if !defined(LUA_ANSI) && defined(__linux__)
#define LUA_USE_LINUX
#endif

#if defined(LUA_USE_LINUX)
#define LUA_USE_POSIX
#define LUA_USE_DLOPEN
#endif

#if defined(LUA_USE_POSIX)
#define LUA_USE_MKSTEMP
#define LUA_USE_ISATTY
#define LUA_USE_POPEN
#define LUA_USE_ULONGJMP
#endif

/* search paths of the package library (used by the test host only) */
#define LUA_ROOT "/usr/local/"
#define LUA_LDIR LUA_ROOT "share/lua/5.1/"
#define LUA_CDIR LUA_ROOT "lib/lua/5.1/"
#define LUA_PATH_DEFAULT \
  "./?.lua;" LUA_LDIR "?.lua;" LUA_LDIR "?/init.lua;" LUA_CDIR "?.lua;" LUA_CDIR "?/init.lua"
#define LUA_CPATH_DEFAULT "./?.so;" LUA_CDIR "?.so;" LUA_CDIR "loadall.so"

#define LUA_DIRSEP "/"
#define LUA_PATHSEP ";"
#define LUA_PATH_MARK "?"
#define LUA_EXECDIR "!"
#define LUA_IGMARK "-"

#define LUA_INTEGER ptrdiff_t

#define LUA_API extern
#define LUALIB_API LUA_API
#define LUAI_FUNC extern
#define LUAI_DATA extern

#define LUA_QL(x) "'" x "'"
#define LUA_QS LUA_QL("%s")

/* size of lua_Debug.short_src: long chunk names survive in messages */
#define LUA_IDSIZE 500

#if defined(LUA_USE_ISATTY)
#include <unistd.h>
#define lua_stdin_is_tty() isatty(0)
#else
#define lua_stdin_is_tty() 1
#endif

#define LUA_PROMPT "> "
#define LUA_PROMPT2 ">> "
#define LUA_PROGNAME "lua"
#define LUA_MAXINPUT 512

#define lua_readline(L, b, p) \
  ((void)L, fputs(p, stdout), fflush(stdout), fgets(b, LUA_MAXINPUT, stdin) != NULL)
#define lua_saveline(L, idx) { (void)L; (void)idx; }
#define lua_freeline(L, b) { (void)L; (void)b; }

#define LUAI_GCPAUSE 200
#define LUAI_GCMUL 200

#undef LUA_COMPAT_GETN
#undef LUA_COMPAT_LOADLIB
#define LUA_COMPAT_VARARG
#define LUA_COMPAT_MOD
#define LUA_COMPAT_LSTR 1
#define LUA_COMPAT_GFIND
#undef LUA_COMPAT_OPENLIB

#define luai_apicheck(L, o) { (void)L; }

#define LUAI_BITSINT 32
#define LUAI_UINT32 unsigned int
#define LUAI_INT32 int
#define LUAI_MAXINT32 INT_MAX
#define LUAI_UMEM size_t
#define LUAI_MEM ptrdiff_t

#define LUAI_MAXCALLS 20000
/* slots a C function may reserve with lua_checkstack */
#define LUAI_MAXCSTACK 32767
#define LUAI_MAXCCALLS 200
#define LUAI_MAXVARS 200
#define LUAI_MAXUPVALUES 60
#define LUAL_BUFFERSIZE BUFSIZ

#define LUA_NUMBER_DOUBLE
#define LUA_NUMBER double
#define LUAI_UACNUMBER double
#define LUA_NUMBER_SCAN "%lf"
#define LUA_NUMBER_FMT "%.14g"
#define lua_number2str(s, n) sprintf((s), LUA_NUMBER_FMT, (n))
#define LUAI_MAXNUMBER2STR 32
#define lua_str2number(s, p) strtod((s), (p))

#if defined(LUA_CORE)
#include <math.h>
#define luai_numadd(a, b) ((a) + (b))
#define luai_numsub(a, b) ((a) - (b))
#define luai_nummul(a, b) ((a) * (b))
#define luai_numdiv(a, b) ((a) / (b))
#define luai_nummod(a, b) ((a) - floor((a) / (b)) * (b))
#define luai_numpow(a, b) (pow(a, b))
#define luai_numunm(a) (-(a))
#define luai_numeq(a, b) ((a) == (b))
#define luai_numlt(a, b) ((a) < (b))
#define luai_numle(a, b) ((a) <= (b))
#define luai_numisnan(a) (!luai_numeq((a), (a)))
#endif

/* conversions that never trigger undefined behaviour on out-of-range values */
#define lua_number2int(i, d) ((i) = luai_number2int_checked(d))
#define lua_number2integer(i, d) ((i) = luai_number2integer_checked(d))

static inline int luai_number2int_checked(double d) {
  if (d != d) return 0;
  if (d >= 2147483647.0) return INT_MAX;
  if (d <= -2147483648.0) return INT_MIN;
  return (int)d;
}

/* lua_Integer keeps the whole range of a 64-bit integer: values beyond
   the int range (colours such as 0xFF000000, 64-bit identifiers) arrive
   intact; only values beyond the lua_Integer range are clamped. */
static inline LUA_INTEGER luai_number2integer_checked(double d) {
  if (d != d) return 0;
  if (d >= 9223372036854775807.0) return (LUA_INTEGER)PTRDIFF_MAX;
  if (d <= -9223372036854775808.0) return (LUA_INTEGER)PTRDIFF_MIN;
  return (LUA_INTEGER)d;
}

/* Userdata blocks are aligned for any object (16 bytes on x86-64), so
   native code may build objects of any type inside them. */
#define LUAI_USER_ALIGNMENT_T union { double u; void *s; long l; long double ld; }

/* Errors unwind with C++ exceptions so native frames run their destructors. */
#if defined(__cplusplus)
#define LUAI_THROW(L, c) throw(c)
#define LUAI_TRY(L, c, a) \
  try { a } catch (...) { if ((c)->status == 0) (c)->status = -1; }
#define luai_jmpbuf int
#else
#include <setjmp.h>
#define LUAI_THROW(L, c) longjmp((c)->b, 1)
#define LUAI_TRY(L, c, a) if (setjmp((c)->b) == 0) { a }
#define luai_jmpbuf jmp_buf
#endif

#define LUA_MAXCAPTURES 32

#if defined(LUA_USE_MKSTEMP)
#include <unistd.h>
#define LUA_TMPNAMBUFSIZE 32
#define lua_tmpnam(b, e) { \
    strcpy(b, "/tmp/lua_XXXXXX"); \
    e = mkstemp(b); \
    if (e != -1) close(e); \
    e = (e == -1); }
#else
#define LUA_TMPNAMBUFSIZE L_tmpnam
#define lua_tmpnam(b, e) { e = (tmpnam(b) == NULL); }
#endif

#if defined(LUA_USE_POPEN)
#define lua_popen(L, c, m) ((void)L, fflush(NULL), popen(c, m))
#define lua_pclose(L, file) ((void)L, (pclose(file) != -1))
#else
#define lua_popen(L, c, m) ((void)((void)c, m), luaL_error(L, LUA_QL("popen") " not supported"), (FILE *)0)
#define lua_pclose(L, file) ((void)((void)L, file), 0)
#endif

#if defined(LUA_USE_DLOPEN)
#define LUA_DL_DLOPEN
#endif

#define LUAI_EXTRASPACE 0
#define luai_userstateopen(L) ((void)L)
#define luai_userstateclose(L) ((void)L)
#define luai_userstatethread(L, L1) ((void)L)
#define luai_userstatefree(L) ((void)L)
#define luai_userstateresume(L, n) ((void)L)
#define luai_userstateyield(L, n) ((void)L)

#define LUA_INTFRMLEN "l"
#define LUA_INTFRM_T long

#endif

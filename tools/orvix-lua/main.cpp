// Stand-alone script host: runs a script file, standard input or "-e" text
// on the script core with every standard library open (io and package
// included), hands the command line to the script as the global table "arg",
// and reports an error with its traceback on stderr, exiting with status 1.
//
//   orvix-lua [-e text] [-l module] [-v] [--] [script [args...]]
//
// With no script and no "-e", the script is read from standard input.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {

const char* programName = "orvix-lua";

void reportError(const char* message) {
  std::fprintf(stderr, "%s: %s\n", programName, message);
  std::fflush(stderr);
}

// Prints the error value on the top of the stack (strings and numbers as
// they are, anything else by its type) and pops it.
int report(lua_State* L, int status) {
  if (status == 0) return 0;
  const char* message = lua_tostring(L, -1);
  if (message == nullptr) message = "(error object is not a string)";
  reportError(message);
  lua_pop(L, 1);
  return status;
}

// Error handler of the protected calls: appends a traceback to the message
// through debug.traceback when the debug library is there.
int traceback(lua_State* L) {
  if (!lua_isstring(L, 1)) return 1;  // keep a non-string error object as it is
  lua_getglobal(L, "debug");
  if (lua_istable(L, -1))
    lua_getfield(L, -1, "traceback");
  else
    lua_pushnil(L);
  if (!lua_isfunction(L, -1)) {
    lua_settop(L, 1);
    return 1;
  }
  lua_pushvalue(L, 1);
  lua_pushinteger(L, 2);  // skip this handler
  lua_call(L, 2, 1);
  return 1;
}

// Calls the function below its narg arguments with the traceback handler.
int protectedCall(lua_State* L, int narg, int nresults) {
  int base = lua_gettop(L) - narg;
  lua_pushcfunction(L, &traceback);
  lua_insert(L, base);
  const int status = lua_pcall(L, narg, nresults, base);
  lua_remove(L, base);
  if (status != 0) lua_gc(L, LUA_GCCOLLECT, 0);  // give back what the failed call held
  return status;
}

int runString(lua_State* L, const char* text, const char* name) {
  int status = luaL_loadbuffer(L, text, std::strlen(text), name);
  if (status == 0) status = protectedCall(L, 0, 0);
  return report(L, status);
}

int requireModule(lua_State* L, const char* name) {
  lua_getfield(L, LUA_GLOBALSINDEX, "require");
  lua_pushstring(L, name);
  return report(L, protectedCall(L, 1, 0));
}

// Builds "arg": the script name at index 0, its arguments from 1 up, and the
// host's own name and options at negative indices.
void buildArgTable(lua_State* L, char** argv, int argc, int scriptIndex) {
  lua_createtable(L, argc - scriptIndex - 1, scriptIndex + 1);
  for (int i = 0; i < argc; ++i) {
    lua_pushstring(L, argv[i]);
    lua_rawseti(L, -2, i - scriptIndex);
  }
  lua_setglobal(L, "arg");
}

int runScript(lua_State* L, char** argv, int argc, int scriptIndex) {
  const char* file = argv[scriptIndex];
  if (std::strcmp(file, "-") == 0) file = nullptr;  // standard input
  int status = luaL_loadfile(L, file);
  if (status != 0) return report(L, status);
  int nargs = argc - scriptIndex - 1;
  luaL_checkstack(L, nargs, "too many arguments to script");
  for (int i = scriptIndex + 1; i < argc; ++i) lua_pushstring(L, argv[i]);
  return report(L, protectedCall(L, nargs, 0));
}

void printVersion() {
  std::printf("%s (%s)\n", programName, LUA_VERSION);
  std::fflush(stdout);
}

// Finds the first argument that is not an option (the script), or argc.
// Returns -1 for an unknown or incomplete option.
int findScript(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (a[0] != '-' || a[1] == '\0') return i;  // a name, or "-" for stdin
    if (std::strcmp(a, "--") == 0) return i + 1;
    if ((a[1] == 'e' || a[1] == 'l') && a[2] == '\0') {
      if (++i >= argc) return -1;
    } else if (a[1] == 'v' && a[2] == '\0') {
      continue;
    } else if ((a[1] == 'e' || a[1] == 'l') && a[2] != '\0') {
      continue;
    } else {
      return -1;
    }
  }
  return argc;
}

void printUsage() {
  std::fprintf(stderr,
               "usage: %s [options] [script [args]]\n"
               "  -e stat  run the text stat\n"
               "  -l name  require library name\n"
               "  -v       show version information\n"
               "  --       stop handling options\n"
               "  -        run standard input\n",
               programName);
}

// Runs the -e and -l options in command-line order.
int runOptions(lua_State* L, char** argv, int end, bool* ranText) {
  for (int i = 1; i < end; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--") == 0) break;
    if (a[1] == 'v') {
      printVersion();
      *ranText = true;
      continue;
    }
    const char* value = a[2] != '\0' ? a + 2 : argv[++i];
    if (a[1] == 'e') {
      *ranText = true;
      if (runString(L, value, "=(command line)") != 0) return 1;
    } else if (a[1] == 'l') {
      if (requireModule(L, value) != 0) return 1;
    }
  }
  return 0;
}

struct HostRun {
  int argc;
  char** argv;
  int exitCode;
};

int hostMain(lua_State* L) {
  HostRun* run = static_cast<HostRun*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  lua_gc(L, LUA_GCSTOP, 0);
  luaL_openlibs(L);
  lua_gc(L, LUA_GCRESTART, 0);

  int scriptIndex = findScript(run->argc, run->argv);
  if (scriptIndex < 0) {
    printUsage();
    run->exitCode = 1;
    return 0;
  }
  int optionsEnd = scriptIndex;
  buildArgTable(L, run->argv, run->argc, scriptIndex < run->argc ? scriptIndex : 0);
  bool ranText = false;
  if (runOptions(L, run->argv, optionsEnd, &ranText) != 0) {
    run->exitCode = 1;
    return 0;
  }
  if (scriptIndex < run->argc) {
    if (runScript(L, run->argv, run->argc, scriptIndex) != 0) run->exitCode = 1;
  } else if (!ranText) {
    static char stdinName[] = "-";
    char* argvStdin[] = {run->argv[0], stdinName};
    if (runScript(L, argvStdin, 2, 1) != 0) run->exitCode = 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0') programName = argv[0];
  lua_State* L = luaL_newstate();
  if (L == nullptr) {
    reportError("cannot create state: not enough memory");
    return EXIT_FAILURE;
  }
  // The main thread must hold a reference of its own before any script can
  // push it (coroutine.running does): the registry keeps it for the state's
  // life.
  lua_pushthread(L);
  lua_setfield(L, LUA_REGISTRYINDEX, "orvix-lua.mainthread");
  HostRun run{argc, argv, 0};
  int status = lua_cpcall(L, hostMain, &run);
  report(L, status);
  lua_close(L);
  return status != 0 || run.exitCode != 0 ? EXIT_FAILURE : EXIT_SUCCESS;
}

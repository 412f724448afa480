#pragma once
// Debian's stock Lua 5.1.5 (liblua5.1, package liblua5.1-0-dev) loaded into
// a benchmark that also links the project's own core, as the anchor that
// the core's users are measured against.
//
// Both export the same C names, so the stock library is opened with dlopen,
// RTLD_LOCAL and RTLD_DEEPBIND: its names never enter the process's global
// scope (nothing of ours can bind to them), and its own calls between its
// functions (lauxlib into the API, the API into the core: hundreds go
// through its PLT) bind to its own definitions first, even if the program
// ever exports the project's core names. It needs nothing from us: only
// libc, libm and libdl. We reach it solely through the pointers below; its
// states are opaque to us and never meet a state of ours.
//
// Sanitizer runtimes refuse RTLD_DEEPBIND, so the anchor is only loaded in
// builds without them (the release preset the benchmarks run in).
#include <cstddef>
#include <string>

namespace orvix::bench {

struct StockState;

// The stock library's functions the benchmarks use, with stock Lua 5.1's
// signatures (lua_Number is double there).
struct StockLua {
  static constexpr int kGlobalsIndex = -10002;  // LUA_GLOBALSINDEX of stock 5.1
  static constexpr int kNil = 0, kBoolean = 1, kNumber = 3, kString = 4, kTable = 5;

  StockState* (*newState)();
  void (*close)(StockState*);
  int (*loadString)(StockState*, const char*);
  int (*pcall)(StockState*, int, int, int);
  int (*getTop)(StockState*);
  void (*setTop)(StockState*, int);
  void (*createTable)(StockState*, int, int);
  void (*pushLString)(StockState*, const char*, size_t);
  void (*pushNumber)(StockState*, double);
  void (*pushBoolean)(StockState*, int);
  void (*rawSetI)(StockState*, int, int);
  void (*rawGetI)(StockState*, int, int);
  void (*setField)(StockState*, int, const char*);
  void (*getField)(StockState*, int, const char*);
  int (*type)(StockState*, int);
  double (*toNumber)(StockState*, int);
  int (*toBoolean)(StockState*, int);
  const char* (*toLString)(StockState*, int, size_t*);
  size_t (*objLen)(StockState*, int);
};

// Loads the library at ORVIX_STOCK_LUA51 (found at configure time) once;
// null with the reason in error when it is missing or lacks a function.
const StockLua* LoadStockLua(std::string& error);

}  // namespace orvix::bench

#pragma once
// The GM console's run of one command line: the word's row of the table,
// its permission bit and its arguments, and the command's action (a GM
// command request, a home setting, or what the client does alone). Main
// thread only.
#include <cstdint>
#include <string_view>

namespace cvgame::world {

class CGame;
class GmConsoleTargets;

// A row of the command table: the word's number, the permission bit it
// tests (0: none) and whether it does nothing without arguments.
struct GmWord {
  int32_t number = 0;
  uint32_t bit = 0;
  bool needsArguments = false;
};

// The row of a lower-case word; null for a word that is no command. The
// table is built on the first call and kept for the run.
const GmWord* findGmWord(std::string_view word);

class GmConsole {
 public:
  explicit GmConsole(CGame& game);
  // Runs the command text (the line without its "/"): 3 when its word is
  // no command, else 0, whether the command did anything or not.
  int32_t run(const char* text);

 private:
  // The command of the row with its arguments (null: none).
  void runCommand(int32_t number, const char* arguments);
  // Commands that send a request (gm_console_requests.cpp); false for a
  // number that is none of them.
  bool runRequest(int32_t number, const char* arguments);
  bool runHome(int32_t number, const char* arguments);
  // Commands of the client alone (gm_console_local.cpp).
  bool runLocal(int32_t number, const char* arguments);
  bool runScripts(int32_t number, const char* arguments);
  void luarenew(const char* arguments);
  void runChunk(const char* text);
  void effect(int32_t number, const char* arguments);
  void extData(int32_t number, const char* arguments);
  // Whether the configuration lets the console run local code; an Info
  // line naming the word when it does not.
  bool localScriptsAllowed(const char* word) const;

  void plain(uint8_t code, int32_t a = 0, float b = 0.0f, float c = 0.0f, float d = 0.0f);
  void named(uint8_t code, const char* name, int32_t a = 0, float b = 0.0f, float c = 0.0f,
             float d = 0.0f);
  // 422 with the text after the header; A and B as the caller set them.
  void text(uint8_t code, int32_t a, float b, std::string_view value);

  CGame& game_;
  GmConsoleTargets& targets_;
};

}  // namespace cvgame::world

#pragma once
// Runs a chunk in Debian's stock lua5.1 interpreter as a child process and
// reads the milliseconds the chunk writes first (timed inside it with
// os.clock): the outside anchor of the script-call benchmarks.
#include <fstream>
#include <string>

#include "platform/process.h"
#include "support/temp_dir.h"

namespace orvix::bench {

// 0 when lua5.1 cannot run the chunk.
inline double StockLuaChildMilliseconds(const std::string& chunk, const std::string& name) {
  static const orvix::test::TempDir folder;
  const std::string script = (folder.path() / (name + ".lua")).string();
  const std::string output = (folder.path() / (name + ".out")).string();
  {
    std::ofstream out(script);
    out << chunk;
  }
  const platform::ProgramResult result = platform::runProgram({"lua5.1", script}, output, 120000);
  if (!result.started || result.exitCode != 0) return 0;
  std::ifstream in(output);
  double ms = 0;
  in >> ms;
  return ms;
}

}  // namespace orvix::bench

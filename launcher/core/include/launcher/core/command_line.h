#pragma once
// The launcher's command line.
#include <string>
#include <vector>

namespace launcher::core {

struct CommandLine {
  bool forked = false;     // "-forked" anywhere
  std::string originPath;  // between the first two double quotes after "-origin"
  std::string configFile;  // the argument after "-config"
};

// Reads the arguments after the program's name. The words are joined with
// blanks first, so "-origin" finds its quoted path in the same text however
// the words were split; an "-origin" without two quotes after it leaves the
// path empty.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace launcher::core

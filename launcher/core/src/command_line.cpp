// Reading the launcher's command line.
#include "launcher/core/command_line.h"

namespace launcher::core {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine out;
  std::string joined;
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string& word = arguments[index];
    if (word == "-config" && index + 1 < arguments.size()) out.configFile = arguments[index + 1];
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  out.forked = joined.find("-forked") != std::string::npos;
  const size_t origin = joined.find("-origin");
  if (origin != std::string::npos) {
    const size_t open = joined.find('"', origin);
    const size_t close = open == std::string::npos ? open : joined.find('"', open + 1);
    if (close != std::string::npos) out.originPath = joined.substr(open + 1, close - open - 1);
  }
  return out;
}

}  // namespace launcher::core

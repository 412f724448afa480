#pragma once
// The sample's client script as one text: each line of the form
// DoFile("PATH") or DoFile('PATH') replaced by the text of the file it runs, which `read`
// gives by that path; for the tests that run the script in a state of
// their own, where no file system serves the sample's other scripts.
#include <functional>
#include <sstream>
#include <string>

namespace orvix::test {

inline std::string WithFilesItRuns(const std::string& script,
                                   const std::function<std::string(const std::string&)>& read) {
  std::istringstream lines(script);
  std::string line, joined;
  while (std::getline(lines, line)) {
    // DoFile("PATH") or DoFile('PATH'), alone on its line.
    const std::string kOpen = "DoFile(";
    const bool runsAFile = line.rfind(kOpen, 0) == 0 && line.size() > kOpen.size() + 3 &&
                           (line[kOpen.size()] == '"' || line[kOpen.size()] == '\'') &&
                           line.back() == ')' && line[line.size() - 2] == line[kOpen.size()];
    if (runsAFile)
      joined += read(line.substr(kOpen.size() + 1, line.size() - kOpen.size() - 3));
    else
      joined += line;
    joined += '\n';
  }
  return joined;
}

}  // namespace orvix::test

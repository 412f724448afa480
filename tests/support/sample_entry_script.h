#pragma once
// The sample's client script as one text: each line of the form
// "DoFile('PATH')" replaced by the text of the file it runs, which `read`
// gives by that path; for the tests that run the script in a state of
// their own, where no file system serves the sample's other scripts.
#include <functional>
#include <sstream>
#include <string>

namespace orvix::test {

inline std::string WithFilesItRuns(const std::string& script,
                                   const std::function<std::string(const std::string&)>& read) {
  static const std::string kOpen = "DoFile('", kClose = "')";
  std::istringstream lines(script);
  std::string line, joined;
  while (std::getline(lines, line)) {
    const bool runsAFile = line.rfind(kOpen, 0) == 0 &&
                           line.size() > kOpen.size() + kClose.size() &&
                           line.compare(line.size() - kClose.size(), kClose.size(), kClose) == 0;
    if (runsAFile)
      joined += read(line.substr(kOpen.size(), line.size() - kOpen.size() - kClose.size()));
    else
      joined += line;
    joined += '\n';
  }
  return joined;
}

}  // namespace orvix::test

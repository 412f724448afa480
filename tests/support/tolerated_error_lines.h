#pragma once
// The Error and Fatal lines of a client run log checked against a list of
// tolerated ones: each entry a pattern of the whole message after the
// level and time stamp, with the reason it is tolerated. A line that no
// pattern takes is a problem; so is an entry marked as always logged that
// no line needs any more, so that the list shrinks as the sample set and
// the client grow. The entries every start of the client on the sample set
// needs are listed here once.
#include <regex>
#include <string>
#include <vector>

namespace orvix::test {

struct ToleratedLine {
  const char* pattern;
  const char* reason;
  // Logged by every run the list is for: listed but missing is a problem.
  bool always = true;
};

// The two lines of every start on the sample set.
inline std::vector<ToleratedLine> SampleStartToleratedLines() {
  return {
      {R"(Error: \[KernelConfig::seekFilePath\]: There is no the type <shader>'s info\.\.)",
       "the engine configuration that the shader search asks has no search folders (vfsex.xml's "
       "go to the configuration start-up builds only to mount them); each shader of "
       "/data/skin/shader is then read from that folder directly"},
      {R"(Error: Open .*/config/config\.xml failed)",
       "a first start has no user configuration yet"},
  };
}

// The messages of the log's Error and Fatal lines, in order, each as
// "Error: TEXT" or "Fatal: TEXT".
inline std::vector<std::string> ErrorMessages(const std::string& log) {
  static const std::regex line(R"(^<(Error|Fatal)>\d{4}-\d{6} \d{3} ([^\r\n]*)\r?$)");
  std::vector<std::string> messages;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string text = log.substr(at, end - at);
    std::smatch match;
    if (std::regex_match(text, match, line))
      messages.push_back(match[1].str() + ": " + match[2].str());
    else if (text.starts_with("<Error>") || text.starts_with("<Fatal>"))
      messages.push_back("unparsed: " + text);
    at = end + 1;
  }
  return messages;
}

// What the log's Error and Fatal lines break of the list: one line
// "not tolerated: MESSAGE" for each line no pattern takes, one line
// "listed but no longer logged: PATTERN" for each entry marked always that
// no line needed; empty when the log keeps to the list.
inline std::string ErrorLineProblems(const std::string& log,
                                     const std::vector<ToleratedLine>& tolerated) {
  std::vector<std::regex> patterns;
  for (const ToleratedLine& line : tolerated) patterns.emplace_back(line.pattern);
  std::vector<bool> needed(patterns.size(), false);
  std::string problems;
  for (const std::string& message : ErrorMessages(log)) {
    bool taken = false;
    for (size_t i = 0; i < patterns.size() && !taken; ++i)
      if (std::regex_match(message, patterns[i])) taken = needed[i] = true;
    if (!taken) problems += "not tolerated: " + message + "\n";
  }
  for (size_t i = 0; i < patterns.size(); ++i)
    if (tolerated[i].always && !needed[i])
      problems += "listed but no longer logged: " + std::string(tolerated[i].pattern) + "\n";
  return problems;
}

}  // namespace orvix::test

#pragma once
// The run log of a cv_clients started by a screen test: every file of the
// log folder below the client's local folder ("system/log"), read whole
// and joined; empty when the client wrote none.
#include <filesystem>
#include <string>

#include "support/served_sample_set.h"

namespace orvix::test {

inline std::string ClientRunLog(const std::filesystem::path& local) {
  std::string log;
  const std::filesystem::path folder = local / "system" / "log";
  if (std::filesystem::is_directory(folder))
    for (const auto& file : std::filesystem::directory_iterator(folder))
      log += ServedSampleSet::ReadWhole(file.path());
  return log;
}

}  // namespace orvix::test

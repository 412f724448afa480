#pragma once
// The character library's saver writes files only: SaveCalBytes hands it a
// private temporary file, keeps the bytes it wrote and removes the file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_dir.h"

namespace orvix::sample {

// save(path) writes the file; false when it fails or writes nothing.
template <typename Save>
bool SaveCalBytes(Save save, std::vector<uint8_t>& bytes) {
  std::string path = (std::filesystem::temp_directory_path() / "ov_sample_figure_XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return false;
  ::close(fd);
  bool ok = save(path);
  if (ok) {
    const std::string text = orvix::test::ReadWholeFile(path);
    bytes.assign(text.begin(), text.end());
    ok = !bytes.empty();
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return ok;
}

}  // namespace orvix::sample

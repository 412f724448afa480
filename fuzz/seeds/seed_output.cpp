// The seed writer's one way to put a file below its folder.
#include "seed_output.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace orvix::seeds {

namespace {
// Until SetSeedRoot runs the path is empty, and an empty path / target is relative, so seeds would
// land below the working directory.
std::filesystem::path& root() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

void SetSeedRoot(const std::filesystem::path& folder) { root() = folder; }
const std::filesystem::path& SeedRoot() { return root(); }

void WriteSeed(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::filesystem::path folder = root() / target;
  std::filesystem::create_directories(folder);
  // Binary mode keeps newline bytes unconverted, and trunc replaces an earlier seed of the same
  // name.
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "seed_writer: cannot write %s/%s\n", target.c_str(), name.c_str());
    std::exit(1);
  }
}

void WriteSeed(const std::string& target, const std::string& name,
               const std::vector<uint8_t>& bytes) {
  // The third argument is now a std::string, so this picks the overload above and does not call
  // itself.
  WriteSeed(target, name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace orvix::seeds

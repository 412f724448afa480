#pragma once
// A fresh private folder under the system's temporary folder (mkdtemp, so
// no fixed name and no clash between parallel runs), removed with
// everything in it when the object goes, folders made read-only by a test
// included. Tests, benchmarks and fuzz targets all use this one: nothing
// they write lands in the source tree or stays behind.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvix::test {

// A whole file's bytes, empty when it cannot be opened. The stream's buffer
// is copied in blocks: the test programs are built unoptimised, and copying
// a font or a pack a character at a time through stream iterators costs
// seconds there.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

class TempDir {
 public:
  TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
  // A fresh folder inside the given one.
  explicit TempDir(const std::filesystem::path& parent) {
    std::string pattern = (parent / "orvix-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp failed in " + parent.string());
    path_ = pattern;
  }
  ~TempDir() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A folder a test made read-only would keep its contents.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string root() const { return path_.string(); }
  // The full path of a name inside the folder ("a/b.txt" too).
  std::string file(std::string_view name) const { return (path_ / name).string(); }

  // Writes exactly these bytes to a file below the folder, making its
  // folders; returns its full path.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path target = path_ / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("write failed: " + target.string());
    return target.string();
  }
  std::string write(std::string_view name, const std::vector<uint8_t>& bytes) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  void folder(std::string_view name) const { std::filesystem::create_directories(path_ / name); }
  bool exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }
  std::string read(std::string_view name) const { return readFile(file(name)); }

  // Whole files by full path: as text, or as bytes.
  static std::string readFile(const std::string& path) { return ReadWholeFile(path); }
  static std::vector<uint8_t> readBytes(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace orvix::test

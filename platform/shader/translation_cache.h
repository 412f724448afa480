#pragma once
// Translations kept by their input: the bytecode, or the source with its
// profile, entry and macros, together with the texts of the includes it
// opened (a hit asks the handler for each again and compares). Shared by
// the threads that translate.
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/shader/shader_program.h"

namespace platform::shader {

std::string CacheKey(std::initializer_list<std::string> parts, const std::vector<Macro>& macros);

class TranslationCache {
 public:
  static TranslationCache& instance();

  bool find(const std::string& key, const IncludeHandler& includes, Result& result);
  void store(const std::string& key, const std::vector<std::pair<std::string, std::string>>& opened,
             const Result& result);
  void clear();

 private:
  static constexpr size_t kMaxEntries = 1024;
  struct Entry {
    std::vector<std::pair<std::string, std::string>> opened;
    Result result;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

// Hands each line to the message sink, when one is set.
void ReportErrors(const std::vector<std::string>& lines);

}  // namespace platform::shader

// The translation cache and the message sink.
#include "translation_cache.h"

namespace platform::shader {

// The parts "ab" and "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc". Macros count in the
// order given, so another order is another key.
std::string CacheKey(std::initializer_list<std::string> parts, const std::vector<Macro>& macros) {
  // Each part with its length, so that no two inputs share a key.
  std::string key;
  auto add = [&key](const std::string& part) {
    key += std::to_string(part.size());
    key += ':';
    key += part;
  };
  for (const std::string& part : parts) add(part);
  for (const Macro& macro : macros) {
    add(macro.name);
    add(macro.definition);
  }
  return key;
}

TranslationCache& TranslationCache::instance() {
  static TranslationCache cache;
  return cache;
}

// The result is filled before the includes are compared, so it is meaningful only when true is
// returned.
bool TranslationCache::find(const std::string& key, const IncludeHandler& includes,
                            Result& result) {
  std::vector<std::pair<std::string, std::string>> opened;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = entries_.find(key);
    if (found == entries_.end()) return false;
    // Copied under the lock, because a store or clear on another thread may drop the entry once it
    // is released.
    opened = found->second.opened;
    result = found->second.result;
  }
  // The handler runs outside the lock: it may take locks of its own.
  for (const auto& [name, text] : opened) {
    std::string now;
    if (!includes || !includes(name, now) || now != text) return false;
  }
  return true;
}

void TranslationCache::store(const std::string& key,
                             const std::vector<std::pair<std::string, std::string>>& opened,
                             const Result& result) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A full table is emptied as a whole, so no order of use has to be tracked.
  if (entries_.size() >= kMaxEntries) entries_.clear();
  entries_[key] = Entry{opened, result};
}

void TranslationCache::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

void ClearTranslationCache() { TranslationCache::instance().clear(); }

namespace {

// Guards the sink both while it is replaced and while it is called.
std::mutex sinkMutex;
MessageSink& Sink() {
  static MessageSink sink;
  return sink;
}

}  // namespace

void SetMessageSink(MessageSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex);
  Sink() = std::move(sink);
}

// The sink runs with the mutex held, so lines of two calls do not mix. It must not call
// ReportErrors or SetMessageSink itself: the mutex is not recursive.
void ReportErrors(const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> lock(sinkMutex);
  if (!Sink()) return;
  for (const std::string& line : lines) Sink()(line);
}

}  // namespace platform::shader

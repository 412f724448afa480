#include "download_mirrors.h"

namespace orvix::netio {

std::string JoinSite(const std::string& site, const std::string& path) {
  if (!site.empty() && site.back() == '/' && !path.empty() && path.front() == '/')
    return site + path.substr(1);
  return site + path;
}

DownloadMirrors::DownloadMirrors(const std::vector<std::string>& sites, const std::string& path) {
  for (const std::string& site : sites) urls_.push_back(JoinSite(site, path));
  if (urls_.empty()) urls_.push_back(path);
  out_.assign(urls_.size(), 0);
}

void DownloadMirrors::markFound(size_t site) {
  std::lock_guard guard(lock_);
  if (found_ == kNone) found_ = site;
}

size_t DownloadMirrors::giveUp(size_t site) {
  std::lock_guard guard(lock_);
  out_[site] = 1;
  return replacementLocked(site);
}

size_t DownloadMirrors::current(size_t site) {
  std::lock_guard guard(lock_);
  if (!out_[site]) return site;
  const size_t other = replacementLocked(site);
  return other == kNone ? site : other;
}

bool DownloadMirrors::inUse(size_t site) {
  std::lock_guard guard(lock_);
  return !out_[site];
}

size_t DownloadMirrors::replacementLocked(size_t site) const {
  if (found_ != kNone && found_ != site && !out_[found_]) return found_;
  for (size_t step = 1; step < urls_.size(); ++step) {
    const size_t other = (site + step) % urls_.size();
    if (!out_[other]) return other;
  }
  return kNone;
}

}  // namespace orvix::netio

#pragma once
// The sites one whole-file download reads from, and which of them are still
// in use. A site that refused a connection or answered 404 for the file
// gets no further requests of that download: its segments go to the site
// the file was found on (by the size query or a finished segment), else to
// the next site in the list that is still in use.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace orvix::netio {

// A site prefix and a path joined: a prefix ending in "/" and a path
// starting with one share it; otherwise the texts are simply run together.
std::string JoinSite(const std::string& site, const std::string& path);

class DownloadMirrors {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // The file's URL on each site; with no sites the path itself is the one URL.
  DownloadMirrors(const std::vector<std::string>& sites, const std::string& path);

  size_t count() const { return urls_.size(); }
  const std::string& url(size_t site) const { return urls_[site]; }
  // The file is on this site (its first finding is kept).
  void markFound(size_t site);
  // Takes the site out of this download; the site its requests go to
  // instead, kNone when no other site is left.
  size_t giveUp(size_t site);
  // The site a request meant for this one goes to now: the site itself
  // while in use (or when no other is left), else its replacement.
  size_t current(size_t site);
  bool inUse(size_t site);

 private:
  size_t replacementLocked(size_t site) const;

  std::mutex lock_;
  std::vector<std::string> urls_;
  std::vector<char> out_;
  size_t found_ = kNone;
};

}  // namespace orvix::netio

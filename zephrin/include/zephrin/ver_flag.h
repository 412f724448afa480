#pragma once
// Optional features of this client version, read once from the
// configuration: flag 0 "VERFLAG_AVAILABLE_JOB3", flag 1
// "VERFLAG_AVAILABLE_JOB5", flag 2 "VERFLAG_MAILITEM" (items in mails),
// each on when its integer variable is not 0.
#include <cstdint>

namespace orvix::kernel {
class CoreConfig;
}

namespace zephrin {

class CVerFlag {
 public:
  // Reads the given store (null: the process-wide one) on first use.
  explicit CVerFlag(const orvix::kernel::CoreConfig* config = nullptr) : config_(config) {}

  // The process-wide flags.
  static CVerFlag& instance();

  // False with an Error line for an index of 32 or more.
  bool IsFlagOn(uint32_t flagIndex);

 private:
  const orvix::kernel::CoreConfig* config_;
  uint32_t _nFlags = 0;
  bool _bFlagsLoaded = false;
};

// True when any bit of the mask is set in the flags.
constexpr bool anyFlagOn(uint32_t flags, uint32_t mask) { return (flags & mask) != 0; }

}  // namespace zephrin

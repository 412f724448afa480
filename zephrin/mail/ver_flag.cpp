// The version feature flags.
#include "zephrin/ver_flag.h"

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"

namespace zephrin {

// Answers whether a feature flag is on, from bits built out of three configuration variables. The
// first call of IsFlagOn reads them into _nFlags as bits 0, 1 and 2 in the order of the names;
// later calls use the stored bits, so a later configuration change has no effect.
CVerFlag& CVerFlag::instance() {
  static CVerFlag flags;
  return flags;
}

bool CVerFlag::IsFlagOn(uint32_t flagIndex) {
  if (!_bFlagsLoaded) {
    // A config_ set before the first question takes the place of the shared configuration.
    const orvix::kernel::CoreConfig& config =
        config_ != nullptr ? *config_ : orvix::kernel::CoreConfig::instance();
    const char* names[] = {"VERFLAG_AVAILABLE_JOB3", "VERFLAG_AVAILABLE_JOB5", "VERFLAG_MAILITEM"};
    for (uint32_t bit = 0; bit < 3; ++bit)
      if (config.getIntegerVar(names[bit]) != 0) _nFlags |= 1u << bit;
    _bFlagsLoaded = true;
  }
  // Shifting a 32-bit value by 32 or more is undefined, so such an index is logged and answered
  // with false.
  if (flagIndex >= 32) {
    orvix::kernel::LogError("[CVerFlag::IsFlagOn]nFlagIndex = %d.\r\n",
                            static_cast<int>(flagIndex));
    return false;
  }
  return (_nFlags >> flagIndex) & 1u;
}

}  // namespace zephrin

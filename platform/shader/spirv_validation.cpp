// spirv-tools' validator through its C interface.
#include "spirv_validation.h"

#include <spirv-tools/libspirv.h>

namespace platform::shader {

namespace {

// The validator's context and options, made once per thread: they hold the
// grammar tables and settings, no state of a validation, and are not to be
// shared between threads.
class ThreadValidator {
 public:
  ThreadValidator()
      : context_(spvContextCreate(SPV_ENV_UNIVERSAL_1_0)), options_(spvValidatorOptionsCreate()) {
    // Naming every id for the diagnostics costs a pass over the module per
    // validation; a module found invalid is validated again with names.
    spvValidatorOptionsSetFriendlyNames(options_, false);
  }
  ThreadValidator(const ThreadValidator&) = delete;
  ThreadValidator& operator=(const ThreadValidator&) = delete;
  ~ThreadValidator() {
    spvValidatorOptionsDestroy(options_);
    spvContextDestroy(context_);
  }
  bool ready() const { return context_ != nullptr && options_ != nullptr; }

  // "" when valid, else the diagnostic.
  std::string fault(const std::vector<uint32_t>& words, bool friendlyNames) {
    if (friendlyNames) spvValidatorOptionsSetFriendlyNames(options_, true);
    spv_const_binary_t binary{words.data(), words.size()};
    spv_diagnostic report = nullptr;
    const spv_result_t result = spvValidateWithOptions(context_, options_, &binary, &report);
    if (friendlyNames) spvValidatorOptionsSetFriendlyNames(options_, false);
    std::string text;
    if (result != SPV_SUCCESS)
      text = report != nullptr && report->error != nullptr ? report->error : "invalid";
    spvDiagnosticDestroy(report);
    return text;
  }

 private:
  spv_context context_;
  spv_validator_options options_;
};

}  // namespace

std::string SpirvFault(const std::vector<uint32_t>& words) {
  thread_local ThreadValidator validator;
  if (!validator.ready()) return "no validator";
  const std::string fault = validator.fault(words, false);
  if (fault.empty()) return fault;
  // The same complaint with the ids' names, for the error text.
  const std::string named = validator.fault(words, true);
  return named.empty() ? fault : named;
}

}  // namespace platform::shader

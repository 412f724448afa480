// spirv-tools' validator through its C interface.
#include "spirv_validation.h"

#include <spirv-tools/libspirv.h>

namespace platform::shader {

std::string SpirvFault(const std::vector<uint32_t>& words) {
  spv_context context = spvContextCreate(SPV_ENV_UNIVERSAL_1_0);
  spv_diagnostic diagnostic = nullptr;
  const spv_result_t result = spvValidateBinary(context, words.data(), words.size(), &diagnostic);
  std::string fault;
  if (result != SPV_SUCCESS)
    fault = diagnostic != nullptr && diagnostic->error != nullptr ? diagnostic->error : "invalid";
  spvDiagnosticDestroy(diagnostic);
  spvContextDestroy(context);
  return fault;
}

}  // namespace platform::shader

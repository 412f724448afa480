// spirv-tools' validator and glslang's GLSL front end through their
// libraries. Built without run-time type information, as Debian builds
// glslang.
#include "support/shader_validation.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <mutex>

#include "spirv_validation.h"

namespace orvix::test {

namespace {

std::string SpirvFaults(const std::vector<uint32_t>& words) {
  // An accepted program must give an empty string here, without prefix or line break, since
  // callers read any text as a fault.
  const std::string fault = platform::shader::SpirvFault(words);
  return fault.empty() ? "" : "spirv-val: " + fault + "\n";
}

std::string GlslFaults(const platform::shader::Program& program) {
  // glslang needs its process-wide setup before the first TShader; concurrent first callers wait
  // here until it is done.
  static std::once_flag once;
  std::call_once(once, [] { glslang::InitializeProcess(); });
  const EShLanguage language =
      program.stage == platform::shader::Stage::Vertex ? EShLangVertex : EShLangFragment;
  glslang::TShader shader(language);
  const char* text = program.glsl.c_str();
  // The shader keeps this pointer instead of copying the text, so text and program.glsl must
  // outlive the parse.
  shader.setStrings(&text, 1);
  // 410 applies only when the GLSL has no #version line.
  if (shader.parse(GetDefaultResources(), 410, false, EShMsgDefault)) return "";
  return std::string("GLSL: ") + shader.getInfoLog() + "\n" + program.glsl;
}

}  // namespace

std::string inProcessShaderFaults(const platform::shader::Program& program) {
  // Both checks run even when the first fails, so one result can hold both reports, SPIR-V first.
  return SpirvFaults(program.spirv) + GlslFaults(program);
}

}  // namespace orvix::test

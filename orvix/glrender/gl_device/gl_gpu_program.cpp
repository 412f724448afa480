// GPU programs on the OpenGL device: compiled by the shader library and
// linked as separable programs.
#include "gl_device/gl_gpu_program.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <regex>
#include <string>

#include "d3dx/d3dx_shader_compile.h"
#include "d3dx/gpu_program_load.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

namespace {

using orvix::kernel::LogError;

template <typename Function>
Function ProgramEntry(const char* name) {
  // The capability table is asked first and GLX only for names it does not have. Function must be
  // a pointer type that matches the entry point's signature, because the cast checks nothing.
  if (void* found = GetGLCapabilities()->entryPoint(name)) return reinterpret_cast<Function>(found);
  return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// Releases what it holds when it goes.
template <typename T>
struct Held {
  // Filled through its address by the compile call. A Held must not be copied, as both copies
  // would release the same object.
  T* object = nullptr;
  ~Held() {
    if (object != nullptr) object->Release();
  }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // Newlines go between lines only: "a" and "b" give "a\nb", and no lines give an empty text.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// A translated vertex program also writes the built-in varyings that the
// fixed function reads (colours, texture coordinates, fog coordinate) from
// its outputs of those semantics, so that it draws with a pixel program or
// with the fixed function alike. Other text is left as it is.
std::string WithBuiltInVaryings(const std::string& glsl) {
  // Matches only vec4 outputs written in exactly this form; an output of another type or spelling
  // gets no built-in copy.
  static const std::regex kOutput(R"(layout\(location = (\d+)\) out vec4 (\w+);)");
  std::string writes;
  for (std::sregex_iterator it(glsl.begin(), glsl.end(), kOutput), end; it != end; ++it) {
    const int location = std::stoi((*it)[1]);
    const std::string name = (*it)[2];
    if (location == 0) writes += "    gl_FrontColor = " + name + ";\n";
    if (location == 1) writes += "    gl_FrontSecondaryColor = " + name + ";\n";
    // Locations 2 to 9 are the eight texture coordinates, so location 5 is copied to
    // gl_TexCoord[3].
    if (location >= 2 && location < 10)
      writes += "    gl_TexCoord[" + std::to_string(location - 2) + "] = " + name + ";\n";
    if (location == 18) writes += "    gl_FogFragCoord = " + name + ".x;\n";
  }
  const std::string version = "#version 410\n";
  const std::string block = "out gl_PerVertex\n{\n    vec4 gl_Position;\n";
  const size_t close = glsl.rfind('}');
  // All the anchors must be found before anything is edited, so the text is either fully rewritten
  // or returned unchanged.
  if (writes.empty() || glsl.compare(0, version.size(), version) != 0 ||
      glsl.find(block) == std::string::npos || close == std::string::npos)
    return glsl;
  // The built-in varyings do not exist in the core profile, so the version line has to ask for
  // compatibility.
  std::string out = "#version 410 compatibility\n" + glsl.substr(version.size());
  // A shader that redeclares gl_PerVertex can use only the members listed in it, so the new ones
  // are added to the block.
  out.replace(out.find(block), block.size(),
              block +
                  "    vec4 gl_FrontColor;\n    vec4 gl_FrontSecondaryColor;\n"
                  "    vec4 gl_TexCoord[8];\n    float gl_FogFragCoord;\n");
  // The copies go before the last closing brace, at the end of main, when the outputs have their
  // final values. The position is searched again because the edits above have moved it.
  out.insert(out.rfind('}'), writes);
  return out;
}

// A translated pixel program reads its colours, texture coordinates and
// fog coordinate from the built-in varyings, which the fixed function
// writes and so does every translated vertex program (above): it then draws
// over a vertex program or over the fixed function alike. Inputs of other
// semantics keep their locations.
std::string WithBuiltInInputs(const std::string& glsl) {
  static const std::regex kInput(R"(layout\(location = (\d+)\) in vec4 (\w+);)");
  const std::string version = "#version 410\n";
  const std::string entry = "void main()\n{\n";
  if (glsl.compare(0, version.size(), version) != 0 || glsl.find(entry) == std::string::npos)
    return glsl;
  std::string out;
  std::string reads;
  // The end of the last replaced declaration; text from here on has not been copied to out yet.
  size_t last = 0;
  for (std::sregex_iterator it(glsl.begin(), glsl.end(), kInput), end; it != end; ++it) {
    const int location = std::stoi((*it)[1]);
    const std::string name = (*it)[2];
    std::string source;
    if (location == 0) source = "gl_Color";
    if (location == 1) source = "gl_SecondaryColor";
    if (location >= 2 && location < 10)
      source = "gl_TexCoord[" + std::to_string(location - 2) + "]";
    if (location == 18) source = "vec4(gl_FogFragCoord, 0.0, 0.0, 1.0)";
    // Leaving last where it is keeps this declaration: the next copy takes it along unchanged.
    if (source.empty()) continue;
    // An input cannot be assigned, so its declaration becomes a plain global of the same name,
    // filled at the start of main. Location 3 named v turns into "vec4 v;" and "v =
    // gl_TexCoord[1];", and the code that reads v stays as it is.
    out += glsl.substr(last, static_cast<size_t>(it->position()) - last) + "vec4 " + name + ";";
    last = static_cast<size_t>(it->position() + it->length());
    reads += "    " + name + " = " + source + ";\n";
  }
  if (reads.empty()) return glsl;
  out += glsl.substr(last);
  out = "#version 410 compatibility\n" + out.substr(version.size());
  out.insert(out.find(entry) + entry.size(), reads);
  return out;
}

}  // namespace

OGL_GPUProgram2::~OGL_GPUProgram2() { DeleteProgram(); }

// Zero stands for no program, so a second call does nothing. The destructor and each new compile
// both come through here.
void OGL_GPUProgram2::DeleteProgram() {
  if (program_ == 0) return;
  if (auto remove = ProgramEntry<void (*)(GLuint)>("glDeleteProgram")) remove(program_);
  program_ = 0;
}

bool OGL_GPUProgram2::loadToDevice() {
  // The base class runs first and its result is not used; success depends on Compile alone.
  GPUProgram2::loadToDevice();
  return Compile();
}

// Compiles the source to Direct3D bytecode, translates that to GLSL and fills in the constants.
// Each failure logs and returns false, and the Held objects release the buffers on every path.
bool OGL_GPUProgram2::Translate(platform::shader::Result& translated) {
  const char* name = getFileName();
  const GPUProgramText text = TextOf(*this);
  Held<ID3DXBuffer> code, errors;
  Held<ID3DXConstantTable> table;
  const HRESULT compiled = CompileProgramText(text, ShaderMacroRegistry(), ShaderIncludeRegistry(),
                                              &code.object, &errors.object, &table.object);
  if (FAILED(compiled) || code.object == nullptr) {
    LogError("[OGL_GPUProgram2::loadToDevice](%s)failed(%s), result = 0x%8X.\r\n", name,
             errors.object != nullptr ? static_cast<const char*>(errors.object->GetBufferPointer())
                                      : "no error msg",
             static_cast<unsigned>(compiled));
    return false;
  }
  translated =
      d3dx::TranslateShaderFunction(static_cast<const DWORD*>(code.object->GetBufferPointer()));
  if (!translated.ok) {
    LogError("[OGL_GPUProgram2::loadToDevice](%s)failed(%s).\r\n", name,
             Joined(translated.errors).c_str());
    return false;
  }
  const bool vertex = translated.program.stage == platform::shader::Stage::Vertex;
  // A type of 0 means a vertex program. A profile of the other stage is refused here, before
  // Compile picks the rewriting and Link the shader kind from the type.
  if (vertex != (type == 0)) {
    LogError("[OGL_GPUProgram2::loadToDevice](%s)failed(a %s program from profile %s).\r\n", name,
             vertex ? "vertex" : "pixel", translated.program.profile.c_str());
    return false;
  }
  // The constant table may be absent; finishConstants runs in either case.
  if (table.object != nullptr) ResolveProgramConstants(text, table.object, mutableConstants());
  finishConstants();
  return true;
}

// The old program and any waiting text are dropped first, so a failed compile leaves no program
// and a constant count of 0, not the previous version.
bool OGL_GPUProgram2::Compile() {
  {
    std::lock_guard<std::mutex> lock(linkLock_);
    linkPending_ = false;
    pendingGlsl_.clear();
  }
  DeleteProgram();
  constantCount_ = 0;
  platform::shader::Result translated;
  if (!Translate(translated)) return false;
  const bool vertex = type == 0;
  std::string text = vertex ? WithBuiltInVaryings(translated.program.glsl)
                            : WithBuiltInInputs(translated.program.glsl);
  // The larger count covers both sources: 12 registers from the constants and 20 used by the
  // translated code give 20.
  constantCount_ = std::max(floatRegisterCount(), translated.program.floatRegisters);
  // Linking needs a current context. Without one the text is kept for GetProgramObject, and the
  // true returned here says only that translation succeeded; the link can still fail later.
  if (glXGetCurrentContext() == nullptr) {
    std::lock_guard<std::mutex> lock(linkLock_);
    pendingGlsl_ = std::move(text);
    linkPending_ = true;
    return true;
  }
  std::lock_guard<std::mutex> lock(linkLock_);
  return Link(text);
}

// Callers must hold linkLock_, as Compile and GetProgramObject do. The mutex is not recursive, so
// locking it here as well would deadlock.
bool OGL_GPUProgram2::Link(const std::string& glsl) const {
  const char* name = const_cast<OGL_GPUProgram2*>(this)->getFileName();
  auto create =
      ProgramEntry<GLuint (*)(GLenum, GLsizei, const char* const*)>("glCreateShaderProgramv");
  auto status = ProgramEntry<void (*)(GLuint, GLenum, GLint*)>("glGetProgramiv");
  auto infoLog = ProgramEntry<void (*)(GLuint, GLsizei, GLsizei*, char*)>("glGetProgramInfoLog");
  if (create == nullptr || status == nullptr || infoLog == nullptr) {
    LogError("[OGL_GPUProgram2::loadToDevice](%s)failed(no separable programs).\r\n", name);
    return false;
  }
  const char* text = glsl.c_str();
  // Compiles and links a separable program in one call, so compile errors also show up in the
  // program's log. A result of 0 means that no object was made.
  program_ = create(type == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, 1, &text);
  GLint linked = 0;
  if (program_ != 0) status(program_, GL_LINK_STATUS, &linked);
  if (linked == 0) {
    // Zeroed so that the message prints an empty text when there is no program to ask.
    char log[4096] = {};
    if (program_ != 0) infoLog(program_, sizeof log, nullptr, log);
    LogError("[OGL_GPUProgram2::loadToDevice](%s)failed(link: %s).\r\n", name, log);
    if (program_ != 0)
      if (auto remove = ProgramEntry<void (*)(GLuint)>("glDeleteProgram")) remove(program_);
    program_ = 0;
    return false;
  }
  return true;
}

// Links waiting text on the first call made with a current context. The pending flag is cleared
// beforehand, so a failed link is not tried again on each call and the result stays 0 until the
// next compile.
uint32_t OGL_GPUProgram2::GetProgramObject() const {
  std::lock_guard<std::mutex> lock(linkLock_);
  if (linkPending_ && glXGetCurrentContext() != nullptr) {
    linkPending_ = false;
    Link(pendingGlsl_);
    pendingGlsl_.clear();
  }
  return program_;
}

// True while translated text still waits for a context; false after a link attempt, whether it
// succeeded or not.
bool OGL_GPUProgram2::LinkPending() const {
  std::lock_guard<std::mutex> lock(linkLock_);
  return linkPending_;
}

}  // namespace orvix::glrender

// The bloom post effect over an 800 × 600 frame through the post-effect
// queue (PostEffectQueue::render with the sample's bloom material) against
// the same work in raw OpenGL on the same context: one blit of the viewport
// into a scene texture, then three quads with the same program objects and
// constants (bright pass into a 256 × 256 target, horizontal blur into a
// second one, vertical blur blended over the frame into the window). The
// raw side's textures are the queue's: render textures with their level
// chains, sampled through OpenGL's default minifying filter (the bloom
// material sets none on them), so each chain is made again before a pass
// reads a texture whose first level changed, as the device does. Runs
// on its own Xvfb when DISPLAY is unset. Prints the time ratio (queue /
// raw OpenGL) at the end.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_display.h"
#include "bench_gl_window.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/effects/post_effect_bloom.h"
#include "orvix/engine/effects/post_effect_classes.h"
#include "orvix/engine/effects/post_effect_queue.h"
#include "orvix/engine/effects/post_effect_tuning.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_program_object.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "script/lua_util.h"
#include "support/x_display_leaks.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::glrender;
using orvix::engine::PostEffectBloom;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kScene = 1024;
constexpr int kTarget = 256;

IGLDevice* device = nullptr;
std::unique_ptr<orvix::engine::PostEffectQueue> queue;

// The raw side: its own textures and framebuffers, the bloom material's
// program objects, and one quad per pass in a buffer.
struct GLCalls {
  void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
  void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                          GLenum) = nullptr;
  void (*bindProgramPipeline)(GLuint) = nullptr;
  void (*useProgramStages)(GLuint, GLbitfield, GLuint) = nullptr;
  void (*programUniform4fv)(GLuint, GLint, GLsizei, const GLfloat*) = nullptr;
  void (*programUniform1i)(GLuint, GLint, GLint) = nullptr;
  GLint (*uniformLocation)(GLuint, const GLchar*) = nullptr;
  void (*bindBuffer)(GLenum, GLuint) = nullptr;
  void (*vertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) = nullptr;
  void (*enableVertexAttribArray)(GLuint) = nullptr;
  void (*bindVertexArray)(GLuint) = nullptr;
  void (*activeTexture)(GLenum) = nullptr;
  void (*generateMipmap)(GLenum) = nullptr;
};
GLCalls calls;

struct RawPass {
  GLuint framebuffer = 0;  // 0: the window
  int width = 0, height = 0;
  GLuint vertexProgram = 0, pixelProgram = 0;
  GLint flip = -1;  // the vertex program's target flip
  int flipValue = 0;
  struct Constant {
    GLint location;
    int count;
    const float* values;
  };
  std::vector<Constant> constants;
  GLuint textures[2] = {0, 0};
  GLuint drawn = 0;        // the texture the pass draws into (0: the window)
  GLuint vertexArray = 0;  // the pass's quad in the buffer
};
struct Raw {
  GLuint sceneFramebuffer = 0, scene = 0;
  GLuint pipeline = 0, buffer = 0;
  GLuint units[2] = {0, 0};  // the device's textures, given back
  RawPass passes[3];
  float exposure[4] = {};
  PostEffectBloom::BlurTable table{};
  float blend[4] = {};
  // Textures whose first level changed since their chain was made.
  std::vector<GLuint> stale;
} raw;

// Makes the chain of the texture bound on the active unit when its first
// level changed since.
void FreshChain(GLuint texture) {
  auto found = std::find(raw.stale.begin(), raw.stale.end(), texture);
  if (found == raw.stale.end()) return;
  calls.generateMipmap(GL_TEXTURE_2D);
  raw.stale.erase(found);
}

void BM_QueueBloom(benchmark::State& state) {
  for (auto _ : state) {
    queue->render(device);
    glFinish();
  }
}
BENCHMARK(BM_QueueBloom)->Unit(benchmark::kMicrosecond);

// One frame of the raw side. Own vertex arrays and pipeline leave the
// device's untouched; the two texture units are given back as the device
// left them.
void RawFrame() {
  for (int unit = 0; unit < 2; ++unit) {
    calls.activeTexture(GL_TEXTURE0 + unit);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    raw.units[unit] = static_cast<GLuint>(bound);
  }
  calls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, raw.sceneFramebuffer);
  calls.blitFramebuffer(0, kWidth, kWidth, kWidth - kHeight, 0, 0, kWidth, kHeight,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
  raw.stale.push_back(raw.scene);
  calls.bindProgramPipeline(raw.pipeline);
  for (const RawPass& pass : raw.passes) {
    calls.bindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer);
    glViewport(0, 0, pass.width, pass.height);
    calls.useProgramStages(raw.pipeline, GL_VERTEX_SHADER_BIT, pass.vertexProgram);
    calls.useProgramStages(raw.pipeline, GL_FRAGMENT_SHADER_BIT, pass.pixelProgram);
    if (pass.flip >= 0) calls.programUniform1i(pass.vertexProgram, pass.flip, pass.flipValue);
    for (const RawPass::Constant& c : pass.constants)
      calls.programUniform4fv(pass.pixelProgram, c.location, c.count, c.values);
    for (int unit = 0; unit < 2; ++unit) {
      calls.activeTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, pass.textures[unit]);
      if (pass.textures[unit] != 0) FreshChain(pass.textures[unit]);
    }
    calls.bindVertexArray(pass.vertexArray);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    if (pass.drawn != 0) raw.stale.push_back(pass.drawn);
  }
  calls.bindVertexArray(0);
  calls.bindProgramPipeline(0);
  for (int unit = 1; unit >= 0; --unit) {
    calls.activeTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, raw.units[unit]);
  }
  glFinish();
}

void BM_RawGLBloom(benchmark::State& state) {
  for (auto _ : state) RawFrame();
}
BENCHMARK(BM_RawGLBloom)->Unit(benchmark::kMicrosecond);

// From the capability table, else from the driver (entry points the
// engine itself does not use).
template <typename Function>
bool Fetch(Function& out, const char* name) {
  out = GetGLCapabilities()->entry<Function>(name);
  if (out == nullptr)
    out = reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
  if (out == nullptr) std::fprintf(stderr, "no %s\n", name);
  return out != nullptr;
}

bool LoadCalls() {
  return Fetch(calls.bindFramebuffer, "glBindFramebuffer") &&
         Fetch(calls.blitFramebuffer, "glBlitFramebuffer") &&
         Fetch(calls.bindProgramPipeline, "glBindProgramPipeline") &&
         Fetch(calls.useProgramStages, "glUseProgramStages") &&
         Fetch(calls.programUniform4fv, "glProgramUniform4fv") &&
         Fetch(calls.programUniform1i, "glProgramUniform1i") &&
         Fetch(calls.uniformLocation, "glGetUniformLocation") &&
         Fetch(calls.bindBuffer, "glBindBuffer") &&
         Fetch(calls.vertexAttribPointer, "glVertexAttribPointer") &&
         Fetch(calls.enableVertexAttribArray, "glEnableVertexAttribArray") &&
         Fetch(calls.bindVertexArray, "glBindVertexArray") &&
         Fetch(calls.activeTexture, "glActiveTexture") &&
         Fetch(calls.generateMipmap, "glGenerateMipmap");
}

// A colour texture of the size with its level chain and a framebuffer
// drawing into its first level; the minifying filter stays OpenGL's.
GLuint MakeTarget(int width, int height, GLuint& framebuffer) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  calls.generateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  void (*gen)(GLsizei, GLuint*) = nullptr;
  Fetch(gen, "glGenFramebuffers");
  void (*attach)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  Fetch(attach, "glFramebufferTexture2D");
  gen(1, &framebuffer);
  calls.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
  return texture;
}

bool Refuse(const char* what, const char* why) {
  std::fprintf(stderr, "%s: %s\n", what, why);
  return false;
}

GLuint ProgramObject(GPUProgram2* program) {
  auto* object = dynamic_cast<IGLProgramObject*>(program);
  return object != nullptr ? object->GetProgramObject() : 0;
}

// The pass's programs and its pixel constants at their registers.
bool TakePass(orvix::engine::Skin2* material, const char* technique, RawPass& pass,
              std::initializer_list<std::pair<const char*, std::pair<const float*, int>>> values) {
  orvix::engine::Technique2* found = material->getTech(technique);
  orvix::engine::Pass2* material_pass = found != nullptr ? found->getPass(0) : nullptr;
  if (material_pass == nullptr) return Refuse(technique, "no pass");
  // The program resources the queue's own bloom material loaded, by name.
  AutoRef<GPUProgram2> vertex = device->CreateGPUProgram(material_pass->_sGPUProgram2VS.c_str());
  AutoRef<GPUProgram2> pixel = device->CreateGPUProgram(material_pass->_sGPUProgram2PS.c_str());
  if (!vertex || !pixel || !vertex->checkLoaded() || !pixel->checkLoaded())
    return Refuse(technique, "programs not loaded");
  pass.vertexProgram = ProgramObject(vertex.get());
  pass.pixelProgram = ProgramObject(pixel.get());
  if (pass.vertexProgram == 0 || pass.pixelProgram == 0) return Refuse(technique, "no programs");
  pass.flip = calls.uniformLocation(pass.vertexProgram, IGLProgramObject::kRenderTargetFlip);
  for (const auto& [name, data] : values) {
    const GPUProgramConstant* constant = pixel->getConstant(name);
    if (constant == nullptr) return Refuse(name, "not declared");
    const std::string element = std::string(IGLProgramObject::kPixelConstants) + "[" +
                                std::to_string(constant->registerIndex) + "]";
    const GLint location = calls.uniformLocation(pass.pixelProgram, element.c_str());
    if (location < 0) return Refuse(element.c_str(), "no uniform");
    pass.constants.push_back({location, data.second, data.first});
  }
  return true;
}

bool SetUpRaw(orvix::engine::Skin2* material) {
  if (!LoadCalls()) return Refuse("OpenGL", "entry points missing");
  GLuint targetA = 0, targetB = 0, framebufferA = 0, framebufferB = 0;
  raw.scene = MakeTarget(kScene, kScene, raw.sceneFramebuffer);
  targetB = MakeTarget(kTarget, kTarget, framebufferB);
  targetA = MakeTarget(kTarget, kTarget, framebufferA);
  void (*genPipelines)(GLsizei, GLuint*) = nullptr;
  Fetch(genPipelines, "glGenProgramPipelines");
  void (*genBuffers)(GLsizei, GLuint*) = nullptr;
  Fetch(genBuffers, "glGenBuffers");
  void (*bufferData)(GLenum, GLsizeiptr, const void*, GLenum) = nullptr;
  Fetch(bufferData, "glBufferData");
  if (genPipelines == nullptr || genBuffers == nullptr || bufferData == nullptr) return false;
  genPipelines(1, &raw.pipeline);

  orvix::engine::PostEffectTuning& tuning = orvix::engine::postEffectTuning();
  raw.exposure[0] = tuning.bloomExposure.load();
  raw.table = PostEffectBloom::bloomTable(1.0f / kTarget);
  raw.blend[0] = tuning.bloomColorBlendRatio.load();
  raw.blend[1] = tuning.bloomBlendRatio.load();
  const float u = static_cast<float>(kWidth) / kScene, v = static_cast<float>(kHeight) / kScene;
  // Corners top-left, bottom-left, bottom-right, top-right: position, then
  // set 0, then set 1 (the scene's frame in the final pass). Targets are
  // drawn with clip y negated, so that their first row is v = 0.
  const float quads[3][4][7] = {
      {{-1, 1, 0.5f, 0, 0, 0, 0},
       {-1, -1, 0.5f, 0, v, 0, 0},
       {1, -1, 0.5f, u, v, 0, 0},
       {1, 1, 0.5f, u, 0, 0, 0}},
      {{-1, 1, 0.5f, 0, 0, 0, 0},
       {-1, -1, 0.5f, 0, 1, 0, 0},
       {1, -1, 0.5f, 1, 1, 0, 0},
       {1, 1, 0.5f, 1, 0, 0, 0}},
      {{-1, 1, 0.5f, 0, 0, 0, 0},
       {-1, -1, 0.5f, 0, 1, 0, v},
       {1, -1, 0.5f, 1, 1, u, v},
       {1, 1, 0.5f, 1, 0, u, 0}},
  };
  void (*genVertexArrays)(GLsizei, GLuint*) = nullptr;
  Fetch(genVertexArrays, "glGenVertexArrays");
  if (genVertexArrays == nullptr) return false;
  genBuffers(1, &raw.buffer);
  calls.bindBuffer(GL_ARRAY_BUFFER, raw.buffer);
  bufferData(GL_ARRAY_BUFFER, sizeof quads, quads, GL_STATIC_DRAW);
  for (int i = 0; i < 3; ++i) {
    genVertexArrays(1, &raw.passes[i].vertexArray);
    calls.bindVertexArray(raw.passes[i].vertexArray);
    const auto* base = reinterpret_cast<const float*>(i * sizeof quads[0]);
    // The translated vertex program's inputs: position 0, sets 0 and 1 at 8 and 9.
    calls.vertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), base);
    calls.vertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, 7 * sizeof(float), base + 3);
    calls.vertexAttribPointer(9, 2, GL_FLOAT, GL_FALSE, 7 * sizeof(float), base + 5);
    for (GLuint attribute : {0u, 8u, 9u}) calls.enableVertexAttribArray(attribute);
  }
  calls.bindVertexArray(0);
  calls.bindBuffer(GL_ARRAY_BUFFER, 0);

  RawPass* passes = raw.passes;
  const GLuint framebuffers[3] = {framebufferB, framebufferA, 0};
  const GLuint drawn[3] = {targetB, targetA, 0};
  const GLuint textures[3][2] = {{raw.scene, 0}, {targetB, 0}, {targetA, raw.scene}};
  for (int i = 0; i < 3; ++i) {
    passes[i].framebuffer = framebuffers[i];
    passes[i].width = i < 2 ? kTarget : kWidth;
    passes[i].height = i < 2 ? kTarget : kHeight;
    passes[i].textures[0] = textures[i][0];
    passes[i].textures[1] = textures[i][1];
    passes[i].drawn = drawn[i];
    passes[i].flipValue = framebuffers[i] != 0 ? 1 : 0;
  }
  const int taps = PostEffectBloom::kTaps;
  return TakePass(material, "bloom_exposure", passes[0], {{"fExposureParam", {raw.exposure, 1}}}) &&
         TakePass(material, "bloom_blur_x", passes[1],
                  {{"vWeight_Offset", {raw.table.data(), taps}}}) &&
         TakePass(material, "bloom_blur_y", passes[2],
                  {{"vWeight_Offset", {raw.table.data(), taps}}, {"vBlendRatio", {raw.blend, 1}}});
}

}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  RegisterRenderClasses();
  orvix::basic::RegisterImageClasses();
  orvix::engine::Skin2::registerClass();
  orvix::engine::registerPostEffectClasses();
  orvix::engine::registerEngineObjectTypes();
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  g_FrameTick = 1;
  IGLWindow window;
  std::unique_ptr<IGLDevice> owned = orvix::bench::OpenBenchDevice(window, kWidth);
  if (!owned) return 1;
  device = owned.get();
  device->addRef();
  device->SetObjectName("$RenderDevice");
  orvix::engine::InstallGPUProgramScripts();
  for (const char* folder : {"/skin2", "/sample"}) q5Kernel_CreateDirectory(folder);
  const bool mounted =
      q5Kernel_MountVFS("/skin2", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_SAMPLE_DATA "/skin2") &&
      q5Kernel_MountVFS("/sample", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_SAMPLE_DATA "/script");
  orvix::engine::registerEngineScripts();
  if (!mounted || !LuaUtil::DoFile("/sample/s2t_entry.lua")) {
    std::fprintf(stderr, "no sample materials\n");
    return 1;
  }
  device->SetViewport(0, 0, kWidth, kHeight);
  device->EnableZTest(false, false);
  device->SetCullMode(CULLMODE_NONE, false);
  device->SetClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  device->Clear(true, true, false);

  queue = std::make_unique<orvix::engine::PostEffectQueue>();
  queue->addPostEffect("PostEffectBloom");
  for (int frame = 0; frame < 50 && !queue->effects().back()->isLoaded(); ++frame)
    queue->prepare(device);
  orvix::engine::Skin2::Ref material;
  orvix::engine::Skin2::CreateSkin2(material, "createSkin2_PostEffectBloom()", 0, nullptr, nullptr);
  if (!material) return 1;
  for (int frame = 0; frame < 50 && !material->isReady(nullptr); ++frame) {
  }
  queue->render(device);  // the targets and the programs exist from here on
  if (!queue->effects().back()->isLoaded() || !material->isReady(nullptr)) {
    std::fprintf(stderr, "bloom not ready\n");
    return 1;
  }
  if (!SetUpRaw(material.get())) {
    std::fprintf(stderr, "bloom not ready\n");
    return 1;
  }
  // The raw side's first frame, like the queue's above, is left out of the
  // timing: the driver compiles its programs for the textures' sampling
  // state at the first draws (about half a second on one core), which
  // would otherwise be most of the anchor's time in a short run.
  RawFrame();

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d x %d bloom, post-effect queue / raw OpenGL (target at most 1.2):\n", kWidth,
              kHeight);
  reporter.printRatio("bloom", "BM_QueueBloom", "BM_RawGLBloom");
  // The queue's scene texture makes its chain again only when a pass reads
  // its levels after a change of its first level.
  if (auto* scene = dynamic_cast<IGLTexture*>(queue->getSceneTexture()))
    std::printf("scene texture: lazy level chain %s, made again %u times\n",
                scene->HasLazyMipChain() ? "yes" : "no", scene->MipChainBuilds());
  benchmark::Shutdown();
  queue.reset();
  material = nullptr;
  orvix::engine::releaseSharedRenderDatas();
  device->SetObjectName(nullptr);
  return 0;
}

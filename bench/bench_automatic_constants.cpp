// Automatic constants of a 40-constant vertex program for 10 000 draws on
// the OpenGL device: each draw binds the program's constants from its own
// batch (Pass2::bindAutomaticConstants: eight transforms, lights, fog,
// material and time values, 64 registers, committed once); against
// uploading 64 registers a draw with glUniform4fv into the same program on
// the same context. Runs on its own Xvfb when DISPLAY is unset. Prints the
// time ratio (automatic constants / plain uploads) at the end.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_display.h"
#include "bench_gl_window.h"
#include "gl_device/gl_device.h"
#include "gl_device/gl_gpu_program.h"
#include "interleaved_frames.h"
#include "orvix/engine/material/draw_context.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/kernel_server.h"
#include "support/x_display_leaks.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::glrender;
using orvix::engine::Pass2;
using orvix::math::Matrix44f;

constexpr int kDraws = 10000;
constexpr int kBatches = 16;
constexpr int kRegisters = 64;

// A batch with its own world, under one collector with four lights.
class BenchDraw : public orvix::engine::DrawContext {
 public:
  Matrix44f world;
  Matrix44f view;
  Matrix44f camera;
  Matrix44f projection;
  LightDesc lights[4];
  const Matrix44f* worldMatrix() const override { return &world; }
  const Matrix44f* projectionMatrix() const override { return &projection; }
  const Matrix44f* viewMatrix() const override { return &camera; }
  const Matrix44f* inverseViewMatrix() const override { return &view; }
  const LightDesc* light(int slot) const override {
    return slot >= 0 && slot < 4 ? &lights[slot] : nullptr;
  }
};

IGLDevice* device = nullptr;
std::unique_ptr<OGL_GPUProgram2> program;
std::unique_ptr<Pass2> pass;
BenchDraw batches[kBatches];
float plainValues[kBatches][kRegisters * 4];
GLuint plainProgram = 0;
GLint plainLocation = -1;

// The program reads every register c0 to c63, so the translation keeps
// them all.
std::string ProgramText() {
  std::string text = "vs_2_0\ndcl_position v0\nmov r0, c0\n";
  for (int r = 1; r < kRegisters; ++r) text += "add r0, r0, c" + std::to_string(r) + "\n";
  text += "mov oPos, v0\nmov oD0, r0\n";
  return text;
}

// Eight matrices (world, view, camera, projection, projection × view,
// world × view, world × view × projection, normalised world × view) and 32
// one-register values: fog, material, ambient, the four lights' colours,
// positions and directions, time.
void AddConstants(OGL_GPUProgram2& p) {
  const int matrices[] = {0, 6, 7, 10, 14, 18, 22, 117};
  int reg = 0;
  for (int code : matrices) {
    p.addConstantAsmDef(("M" + std::to_string(code)).c_str(), code, "", 4, reg);
    reg += 4;
  }
  const int vectors[] = {27, 28, 29, 30, 31, 32, 33, 116, 113, 70, 86, 94};
  for (int code : vectors) p.addConstantAsm(("V" + std::to_string(code)).c_str(), code, reg++);
  const int perLight[] = {35, 36, 40, 41, 43};
  for (int slot = 0; slot < 4; ++slot)
    for (int code : perLight) {
      if (reg >= kRegisters) break;
      const std::string name = "L" + std::to_string(code) + "_" + std::to_string(slot);
      p.addConstantAsmDef(name.c_str(), code, std::to_string(slot).c_str(), 1, reg++);
    }
}

void ConstantFrame() {
  for (int i = 0; i < kDraws; ++i)
    pass->bindAutomaticConstants(program.get(), &batches[i % kBatches]);
  glFinish();
}

void BM_AutomaticConstants(benchmark::State& state) {
  for (auto _ : state) ConstantFrame();
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_AutomaticConstants)->Unit(benchmark::kMillisecond);

void PlainFrame() {
  static auto uniform = reinterpret_cast<void (*)(GLint, GLsizei, const GLfloat*)>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glUniform4fv")));
  for (int i = 0; i < kDraws; ++i) uniform(plainLocation, kRegisters, plainValues[i % kBatches]);
  glFinish();
}

void BM_PlainUniforms(benchmark::State& state) {
  for (auto _ : state) PlainFrame();
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_PlainUniforms)->Unit(benchmark::kMillisecond);

template <typename Function>
Function Entry(const char* name) {
  return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

void MakeBatches() {
  for (int b = 0; b < kBatches; ++b) {
    BenchDraw& draw = batches[b];
    draw.world.MakeRotation(0.1f * static_cast<float>(b), 0.0f, 1.0f, 0.0f);
    draw.world.data()[3] = static_cast<float>(b);
    draw.view.MakeTranslation(0.0f, -2.0f, -10.0f);
    orvix::math::InvertMatrix44(draw.camera, draw.view);
    draw.projection.makePerspectiveOffCenter(-1, 1, -1, 1, 1, 100);
    for (int l = 0; l < 4; ++l) {
      draw.lights[l].type = l == 0 ? LIGHT_DIRECTIONAL : LIGHT_POINT;
      draw.lights[l].position[0] = static_cast<float>(l + b);
    }
    for (int k = 0; k < kRegisters * 4; ++k)
      plainValues[b][k] = static_cast<float>(b) + 0.001f * static_cast<float>(k);
  }
}

}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  q5Kernel_GetKernelServer()->Initialize();
  RegisterRenderClasses();
  IGLWindow window;
  std::unique_ptr<IGLDevice> owned = orvix::bench::OpenBenchDevice(window, 64);
  if (!owned) return 1;
  device = owned.get();

  program = std::make_unique<OGL_GPUProgram2>();
  program->setFileName("bench.vs.lua");
  program->syntaxCode = "asm";
  program->entry = "main";
  program->source = ProgramText();
  AddConstants(*program);
  // The load time of a typical program: its compile, translation and link.
  constexpr int kLoads = 5;
  const auto loadStart = std::chrono::steady_clock::now();
  for (int i = 0; i < kLoads; ++i) {
    if (!program->Compile()) {
      std::printf("the benchmark program did not compile\n");
      return 1;
    }
  }
  const std::chrono::duration<double, std::milli> loadTime =
      std::chrono::steady_clock::now() - loadStart;
  std::printf("%zu constants over %d registers; program load %.2f ms\n",
              program->constants().size(), program->floatRegisterCount(),
              loadTime.count() / kLoads);
  pass = std::make_unique<Pass2>();
  pass->_device = device;
  device->BindGPUProgram(program.get());
  MakeBatches();

  // The anchor's program: the same translated text, linked alone and used
  // as the current program, its array's location looked up once.
  plainProgram = program->GetProgramObject();
  Entry<void (*)(GLuint)>("glBindProgramPipeline")(0);
  Entry<void (*)(GLuint)>("glUseProgram")(plainProgram);
  plainLocation = Entry<GLint (*)(GLuint, const GLchar*)>("glGetUniformLocation")(
      plainProgram, "VertexConstants");
  if (plainLocation < 0) {
    std::printf("the anchor found no constant array\n");
    return 1;
  }

  ConstantFrame();
  PlainFrame();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d draws, automatic constants / glUniform4fv (target at most 2):\n", kDraws);
  reporter.printRatio("draws", "BM_AutomaticConstants", "BM_PlainUniforms");
  orvix::bench::PrintInterleavedBest(20, &ConstantFrame, &PlainFrame);
  benchmark::Shutdown();
  Entry<void (*)(GLuint)>("glUseProgram")(0);
  device->UnbindGPUProgram(0);
  pass.reset();
  program.reset();
  owned.reset();
  return 0;
}

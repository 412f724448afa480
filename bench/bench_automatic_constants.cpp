// Automatic constants of a 40-constant vertex program for 10 000 draws on
// the OpenGL device: each draw binds the program's constants from its own
// batch (Pass2::bindAutomaticConstants: eight transforms, lights, fog,
// material and time values, 64 registers, committed once); against what a
// renderer without automatic constants must do for the same draws on the
// same context: the values that depend only on the camera, the lights, fog,
// the material and time made once a frame, the ones that depend on the
// draw's world made per draw (world, world × view, world × view ×
// projection, normalised world × view, the world's inverse with the four
// lights' positions and directions in object space), and the same 64
// registers uploaded with one glUniform4fv a draw. Before timing, the
// registers that both sides upload for each batch are read back and
// compared. Runs on its own Xvfb when DISPLAY is unset. Prints the time
// ratio (automatic constants / plain uploads) at the end.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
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
#include "orvix/glrender/frame_values.h"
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
  // As the collector keeps them: its lights stay the same for every batch,
  // so their stamps do too.
  uint64_t stamps[8] = {};
  const Matrix44f* worldMatrix() const override { return &world; }
  const Matrix44f* projectionMatrix() const override { return &projection; }
  const Matrix44f* viewMatrix() const override { return &camera; }
  const Matrix44f* inverseViewMatrix() const override { return &view; }
  const LightDesc* light(int slot) const override {
    return slot >= 0 && slot < 4 ? &lights[slot] : nullptr;
  }
  const uint64_t* lightStamps() const override { return stamps; }
};

// Where AddConstants puts each value.
constexpr int kWorldRegister = 0;
constexpr int kWorldViewRegister = 20;
constexpr int kFirstVectorRegister = 32;
constexpr int kFirstLightRegister = 44;
constexpr int kLightRegisters = 5;  // codes 35, 36, 40, 41, 43

IGLDevice* device = nullptr;
std::unique_ptr<OGL_GPUProgram2> program;
std::unique_ptr<Pass2> pass;
BenchDraw batches[kBatches];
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

void FrameRegisters(float* image);
void DrawRegisters(float* image, const BenchDraw& d);

void PlainFrame() {
  static auto uniform = reinterpret_cast<void (*)(GLint, GLsizei, const GLfloat*)>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glUniform4fv")));
  float image[kRegisters * 4];
  FrameRegisters(image);
  for (int i = 0; i < kDraws; ++i) {
    DrawRegisters(image, batches[i % kBatches]);
    uniform(plainLocation, kRegisters, image);
  }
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
  uint64_t stamps[8];
  for (uint64_t& stamp : stamps) stamp = orvix::engine::NextDrawStamp();
  for (int b = 0; b < kBatches; ++b) {
    BenchDraw& draw = batches[b];
    std::copy(std::begin(stamps), std::end(stamps), draw.stamps);
    draw.world.MakeRotation(0.1f * static_cast<float>(b), 0.0f, 1.0f, 0.0f);
    draw.world.data()[3] = static_cast<float>(b);
    draw.view.MakeTranslation(0.0f, -2.0f, -10.0f);
    orvix::math::InvertMatrix44(draw.camera, draw.view);
    draw.projection.makePerspectiveOffCenter(-1, 1, -1, 1, 1, 100);
    // The collector's four lights, the same for every batch.
    for (int l = 0; l < 4; ++l) {
      draw.lights[l].type = l == 0 ? LIGHT_DIRECTIONAL : LIGHT_POINT;
      draw.lights[l].position[0] = static_cast<float>(l + 1);
      draw.lights[l].position[1] = 3.0f;
      draw.lights[l].direction[1] = -0.5f;
      draw.lights[l].diffuse[0] = 0.25f * static_cast<float>(l);
    }
  }
  pass->_Material.diffuse[1] = 0.5f;
}

// The anchor: what a renderer without automatic constants computes, with
// the same math, and uploads.
void Put(float* image, int reg, float x, float y, float z, float w) {
  float* v = image + reg * 4;
  v[0] = x;
  v[1] = y;
  v[2] = z;
  v[3] = w;
}

void PutMatrix(float* image, int reg, const Matrix44f& m) {
  std::copy(m.data(), m.data() + 16, image + reg * 4);
}

float Reciprocal(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

// Once a frame: the registers that depend on the camera, the lights, fog,
// the material and time; and each light's position (none for a directional
// light) and direction (towards a directional light, straight down
// otherwise) as the draws carry them into object space.
orvix::math::Vector3f framePositions[4];
orvix::math::Vector3f frameDirections[4];

void FrameRegisters(float* image) {
  using orvix::math::Vector3f;
  const BenchDraw& d = batches[0];
  const Matrix44f& v = d.view;
  PutMatrix(image, 4, v);
  PutMatrix(image, 8, d.camera);
  PutMatrix(image, 12, d.projection);
  Matrix44f pv;
  Matrix44f::Multiply(pv, d.projection, v);
  PutMatrix(image, 16, pv);
  int reg = kFirstVectorRegister;
  float fog[4];
  device->GetFogColor(&fog[0], &fog[1], &fog[2], &fog[3]);
  Put(image, reg++, fog[0], fog[1], fog[2], fog[3]);
  const float start = device->GetFogStart();
  const float end = device->GetFogEnd();
  Put(image, reg++, device->GetFogDensity(), start, end, Reciprocal(end - start));
  const orvix::glrender::Material& m = pass->_Material;
  for (const float* colour : {m.ambient, m.diffuse, m.specular, m.emission})
    Put(image, reg++, colour[0], colour[1], colour[2], colour[3]);
  Put(image, reg++, m.shininess, 0.0f, 0.0f, 0.0f);
  Put(image, reg++, m.specular[0], m.specular[1], m.specular[2], m.shininess);
  Put(image, reg++, 1.0f, 1.0f, 1.0f, 0.0f);  // alpha mode: no blend, no test
  Put(image, reg++, static_cast<float>(orvix::glrender::g_FrameTick) * 0.001f, 0.0f, 0.0f, 0.0f);
  Put(image, reg++, static_cast<float>(orvix::engine::MaterialFrameInterval()) * 0.001f, 0.0f, 0.0f,
      0.0f);
  Put(image, reg++, v.data()[0], v.data()[1], v.data()[2], 1.0f);
  const bool mirrored = device->GetFrontFace() == orvix::glrender::FRONTFACE_CW;
  for (int slot = 0; slot < 4; ++slot) {
    const LightDesc& l = d.lights[slot];
    const bool directional = l.type == LIGHT_DIRECTIONAL;
    const int base = kFirstLightRegister + slot * kLightRegisters;
    Put(image, base, l.diffuse[0], l.diffuse[1], l.diffuse[2], l.diffuse[3]);
    Put(image, base + 1, l.specular[0], l.specular[1], l.specular[2], 1.0f);
    framePositions[slot] = directional ? Vector3f(0.0f, 0.0f, 0.0f)
                                       : Vector3f(l.position[0], l.position[1], l.position[2]);
    Vector3f inView;
    Matrix44f::TransformPoint(inView, v, framePositions[slot]);
    Put(image, base + 3, inView.x, inView.y, inView.z, 0.0f);
    frameDirections[slot] = directional
                                ? Vector3f(-l.direction[0], -l.direction[1], -l.direction[2])
                                : Vector3f(0.0f, -1.0f, 0.0f);
    if (mirrored) frameDirections[slot].y = -frameDirections[slot].y;
  }
}

// Per draw: the registers that depend on the draw's world.
void DrawRegisters(float* image, const BenchDraw& d) {
  using orvix::math::Vector3f;
  const Matrix44f world = d.world;
  PutMatrix(image, kWorldRegister, world);
  Matrix44f worldView;
  Matrix44f::Multiply(worldView, d.view, world);
  PutMatrix(image, kWorldViewRegister, worldView);
  Matrix44f full;
  Matrix44f::Multiply(full, d.projection, worldView);
  PutMatrix(image, kWorldViewRegister + 4, full);
  const Matrix44f unit = orvix::math::NormalizedRows(world);
  Matrix44f unitView;
  Matrix44f::Multiply(unitView, d.view, unit);
  PutMatrix(image, kWorldViewRegister + 8, unitView);
  Matrix44f inverse;
  orvix::math::InvertMatrix44(inverse, world);
  for (int slot = 0; slot < 4; ++slot) {
    const int base = kFirstLightRegister + slot * kLightRegisters;
    Vector3f position;
    Matrix44f::TransformPoint(position, inverse, framePositions[slot]);
    Put(image, base + 2, position.x, position.y, position.z, 0.0f);
    Vector3f direction;
    Matrix44f::transformPoint(direction, inverse, frameDirections[slot]);
    direction.Normalize();
    Put(image, base + 4, direction.x, direction.y, direction.z, 0.0f);
  }
}

// The registers the engine uploaded for a batch, read back from the
// program, against the anchor's for it: false, with the first difference,
// when they differ.
bool SameRegisters() {
  auto location = Entry<GLint (*)(GLuint, const GLchar*)>("glGetUniformLocation");
  auto read = Entry<void (*)(GLuint, GLint, GLfloat*)>("glGetUniformfv");
  float image[kRegisters * 4];
  FrameRegisters(image);
  for (int b = 0; b < kBatches; ++b) {
    pass->bindAutomaticConstants(program.get(), &batches[b]);
    DrawRegisters(image, batches[b]);
    for (int r = 0; r < kRegisters; ++r) {
      const std::string name = "VertexConstants[" + std::to_string(r) + "]";
      float sent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      read(plainProgram, location(plainProgram, name.c_str()), sent);
      for (int k = 0; k < 4; ++k)
        if (std::fabs(sent[k] - image[r * 4 + k]) > 1e-5f) {
          std::printf("batch %d register %d element %d: engine %g, anchor %g\n", b, r, k, sent[k],
                      image[r * 4 + k]);
          return false;
        }
    }
  }
  return true;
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

  // The engine sends the program's constants to the program object the
  // anchor uses: both sides are compared there.
  if (!SameRegisters()) return 1;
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

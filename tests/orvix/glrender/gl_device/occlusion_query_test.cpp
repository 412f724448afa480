// The occlusion query's answers on in-memory query entry points, where the
// test decides when an answer is ready.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gl_device/gl_occlusion_query.h"

namespace orvix::glrender {
namespace {

struct FakeQueries {
  GLuint nextName = 1;
  bool ready = false;
  GLuint samples = 0;
  std::map<std::string, int> calls;
} fake;

void Gen(GLsizei, GLuint* names) {
  ++fake.calls["gen"];
  names[0] = fake.nextName;
}
void Delete(GLsizei, const GLuint*) { ++fake.calls["delete"]; }
void BeginQuery(GLenum, GLuint) { ++fake.calls["begin"]; }
void EndQuery(GLenum) { ++fake.calls["end"]; }
void GetObject(GLuint, GLenum what, GLuint* out) {
  if (what == GL_QUERY_RESULT_AVAILABLE_ARB) {
    ++fake.calls["available"];
    *out = fake.ready ? 1 : 0;
  } else {
    ++fake.calls["result"];
    *out = fake.samples;
  }
}

GLQueryCalls Calls() { return {&Gen, &Delete, &BeginQuery, &EndQuery, &GetObject}; }

TEST(OcclusionQuery, AnAnswerNotReadyCountsAsVisible) {
  fake = FakeQueries{};
  fake.samples = 77;
  IGLOccludeQuery query(nullptr, Calls());
  uint32_t pixels = 5;
  EXPECT_TRUE(query.GetResult(&pixels));  // never begun
  EXPECT_EQ(pixels, 0u);
  query.Begin();
  query.End();
  EXPECT_FALSE(query.Poll(&pixels));
  EXPECT_EQ(pixels, IHardwareOccludeQuery::kUnknownPixels);
  EXPECT_EQ(fake.calls["result"], 0);  // looked, never waited
  // The answer was taken: GetResult gives the same without asking again.
  EXPECT_TRUE(query.GetResult(&pixels));
  EXPECT_EQ(pixels, IHardwareOccludeQuery::kUnknownPixels);
  EXPECT_EQ(fake.calls["available"], 1);
  // A new measurement on the same name.
  fake.ready = true;
  query.Begin();
  EXPECT_TRUE(query.Poll(&pixels));  // still between Begin and End
  query.End();
  EXPECT_FALSE(query.Poll(&pixels));
  EXPECT_EQ(pixels, 77u);
  EXPECT_EQ(fake.calls["gen"], 1);
}

TEST(OcclusionQuery, GetResultWaitsForTheCount) {
  fake = FakeQueries{};
  fake.samples = 4096;
  {
    IGLOccludeQuery query(nullptr, Calls());
    query.Begin();
    query.End();
    uint32_t pixels = 0;
    EXPECT_TRUE(query.GetResult(&pixels));
    EXPECT_EQ(pixels, 4096u);
    EXPECT_EQ(fake.calls["available"], 0);
  }
  EXPECT_EQ(fake.calls["delete"], 1);
}

TEST(OcclusionQuery, WithoutANameTheQueryStaysIdle) {
  fake = FakeQueries{};
  fake.nextName = 0;
  IGLOccludeQuery query(nullptr, Calls());
  query.Begin();
  query.End();
  uint32_t pixels = 0;
  EXPECT_FALSE(query.Poll(&pixels));
  EXPECT_EQ(pixels, IHardwareOccludeQuery::kUnknownPixels);
  EXPECT_EQ(fake.calls["begin"], 0);
  EXPECT_EQ(fake.calls["end"], 0);
}

}  // namespace
}  // namespace orvix::glrender

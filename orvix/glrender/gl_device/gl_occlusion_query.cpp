// Occlusion queries on GL_ARB_occlusion_query.
#include "gl_device/gl_occlusion_query.h"
#include "gl_device/gl_device_calls.h"

#include <GL/glext.h>

#include "orvix/glrender/gl_capabilities.h"

namespace orvix::glrender {

namespace {

void Store(uint32_t* out, uint32_t pixels) {
  if (out != nullptr) *out = pixels;
}

}  // namespace

// The table comes back all null without the extension, so present() is what a caller tests before
// it makes a query from these calls.
GLQueryCalls GLQueryCalls::Load() {
  GLQueryCalls calls;
  if (!GetGLCapabilities()->has("GL_ARB_occlusion_query")) return calls;
  FetchEntryPoint(calls.genQueries, "glGenQueriesARB");
  FetchEntryPoint(calls.deleteQueries, "glDeleteQueriesARB");
  FetchEntryPoint(calls.beginQuery, "glBeginQueryARB");
  FetchEntryPoint(calls.endQuery, "glEndQueryARB");
  FetchEntryPoint(calls.getQueryObjectuiv, "glGetQueryObjectuivARB");
  return calls;
}

IGLOccludeQuery::~IGLOccludeQuery() {
  // A query still running is ended before its name is deleted.
  if (begun_) gl_.endQuery(GL_SAMPLES_PASSED_ARB);
  if (name_ != 0) gl_.deleteQueries(1, &name_);
}

void IGLOccludeQuery::Begin() {
  if (name_ == 0) gl_.genQueries(1, &name_);
  pixels_ = kUnknownPixels;
  // Nesting a begin on the same target is a GL error, so a second Begin before End issues no GL
  // call.
  pending_ = name_ != 0 && !begun_;
  if (!pending_) return;
  gl_.beginQuery(GL_SAMPLES_PASSED_ARB, name_);
  begun_ = true;
}

void IGLOccludeQuery::End() {
  if (!begun_) return;
  gl_.endQuery(GL_SAMPLES_PASSED_ARB);
  begun_ = false;
}

bool IGLOccludeQuery::GetResult(uint32_t* pixelsOut) {
  // Asking GL for the result waits until the GPU has finished the query. The count is then kept in
  // pixels_, so later calls return it without asking the driver again.
  if (pending_ && !begun_) {
    GLuint count = 0;
    gl_.getQueryObjectuiv(name_, GL_QUERY_RESULT_ARB, &count);
    pixels_ = count;
    pending_ = false;
  }
  Store(pixelsOut, pixels_);
  return true;
}

bool IGLOccludeQuery::Poll(uint32_t* pixelsOut) {
  // Between Begin and End the driver is not asked, because reading an active query is a GL error;
  // the return value then stays true.
  if (pending_ && !begun_) {
    GLuint available = 0;
    gl_.getQueryObjectuiv(name_, GL_QUERY_RESULT_AVAILABLE_ARB, &available);
    GLuint count = kUnknownPixels;
    if (available) gl_.getQueryObjectuiv(name_, GL_QUERY_RESULT_ARB, &count);
    pixels_ = count;
    pending_ = false;
  }
  Store(pixelsOut, pixels_);
  return pending_;
}

}  // namespace orvix::glrender

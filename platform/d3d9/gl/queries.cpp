// Occlusion and event queries of the layer's devices.
#include "queries.h"

#include <cstring>
#include <mutex>

#include "device.h"
#include "gl_api.h"
#include "layer_log.h"

namespace platform::d3d9::gl {

// Runs occlusion queries on GL_SAMPLES_PASSED query objects and answers event queries with
// glFinish. Issue opens and closes the GL query, and GetData then polls it and copies the result
// out. begun_ says that a GL query is open, and issued_ that an end has been issued whose result
// may be asked for. Issue and GetData take the device's lock and need its context current, so
// another thread gets D3DERR_INVALIDCALL.
Query::Query(Device* device, D3DQUERYTYPE type)
    : DeviceChild(device, D3DPOOL_MANAGED, static_cast<IDirect3DQuery9*>(this)), type_(type) {}

// Done here rather than in the base destructor, since releaseGLLater calls virtuals that this
// class implements.
Query::~Query() { releaseGLLater(); }

// The closure holds copies of the name and state, so it can run after the object is gone.
std::function<void()> Query::takeGLNames() {
  const GLuint name = query_;
  const bool begun = begun_;
  query_ = 0;
  begun_ = false;
  return [name, begun] {
    if (begun) Gl().EndQuery(GL_SAMPLES_PASSED);
    if (name != 0) Gl().DeleteQueries(1, &name);
  };
}

// An event query has no GL object and so cannot fail here.
bool Query::createGL() {
  if (type_ == D3DQUERYTYPE_OCCLUSION) Gl().GenQueries(1, &query_);
  return type_ != D3DQUERYTYPE_OCCLUSION || query_ != 0;
}

void Query::releaseGL() {
  if (query_ != 0) {
    if (begun_) Gl().EndQuery(GL_SAMPLES_PASSED);
    Gl().DeleteQueries(1, &query_);
  }
  query_ = 0;
  begun_ = false;
}

HRESULT Query::GetDevice(IDirect3DDevice9** device) { return HandOutDevice(device_, device); }

DWORD Query::GetDataSize() {
  return type_ == D3DQUERYTYPE_OCCLUSION ? sizeof(DWORD) : sizeof(BOOL);
}

HRESULT Query::Issue(DWORD flags) {
  if (device_ == nullptr) return D3DERR_INVALIDCALL;
  std::lock_guard<std::recursive_mutex> lock(device_->lock());
  if (!device_->makeCurrent() || (query_ == 0 && type_ == D3DQUERYTYPE_OCCLUSION)) {
    LogLine("[IDirect3DQuery9::Issue] needs the device's own thread");
    return D3DERR_INVALIDCALL;
  }
  if (type_ == D3DQUERYTYPE_EVENT) {
    // An event has no beginning; BEGIN alone is refused.
    if (!(flags & D3DISSUE_END)) return D3DERR_INVALIDCALL;
    issued_ = true;
    return D3D_OK;
  }
  if (flags & D3DISSUE_BEGIN) {
    // GL refuses a second begin on a target with an open query, so a repeated BEGIN ends the first
    // and restarts the count.
    if (begun_) Gl().EndQuery(GL_SAMPLES_PASSED);
    Gl().BeginQuery(GL_SAMPLES_PASSED, query_);
    begun_ = true;
    // Until the next END, GetData refuses instead of returning the previous bracket's count.
    issued_ = false;
  } else if (flags & D3DISSUE_END) {
    if (!begun_) {
      // An end without a begin counts nothing, as an empty bracket.
      Gl().BeginQuery(GL_SAMPLES_PASSED, query_);
    }
    Gl().EndQuery(GL_SAMPLES_PASSED);
    begun_ = false;
    issued_ = true;
  } else {
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

HRESULT Query::GetData(void* data, DWORD size, DWORD flags) {
  if (device_ == nullptr) return D3DERR_INVALIDCALL;
  std::lock_guard<std::recursive_mutex> lock(device_->lock());
  if (!issued_) return D3DERR_INVALIDCALL;
  // A null pointer only asks whether the result is there, so its size does not matter.
  if (data != nullptr && size < GetDataSize()) return D3DERR_INVALIDCALL;
  if (!device_->makeCurrent()) {
    LogLine("[IDirect3DQuery9::GetData] needs the device's own thread");
    return D3DERR_INVALIDCALL;
  }
  if (type_ == D3DQUERYTYPE_EVENT) {
    // Waits until GL has finished all its commands, so the event is reported as reached and
    // S_FALSE does not occur for it.
    glFinish();
    if (data != nullptr) {
      const BOOL done = TRUE;
      std::memcpy(data, &done, sizeof done);
    }
    return S_OK;
  }
  if (flags & D3DGETDATA_FLUSH) glFlush();
  GLuint available = 0;
  Gl().GetQueryObjectuiv(query_, GL_QUERY_RESULT_AVAILABLE, &available);
  // Asking for GL_QUERY_RESULT now would block; the caller polls again, and its data stays
  // untouched.
  if (!available) return S_FALSE;
  GLuint samples = 0;
  Gl().GetQueryObjectuiv(query_, GL_QUERY_RESULT, &samples);
  if (data != nullptr) {
    const DWORD count = samples;
    std::memcpy(data, &count, sizeof count);
  }
  return S_OK;
}

}  // namespace platform::d3d9::gl

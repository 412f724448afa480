// The OpenGL manager's sampler settings (filters, wrapping, anisotropy)
// and the skipped mipmapped copy on the listed driver vendors.
#include "gl_texture_fixture.h"

namespace orvix::test {
namespace {

// Binds with glBindTexture, not through the manager, because glGetTexParameteriv reads from
// whatever is bound to the target. The texture stays bound after the call, which the anisotropy
// checks further down rely on.
GLint parameter(IGLTexture* texture, GLenum name) {
  GLint value = 0;
  glBindTexture(texture->GetGLTarget(), texture->GetGLName());
  glGetTexParameteriv(texture->GetGLTarget(), name, &value);
  return value;
}

TEST_F(GLTextureTest, FiltersWrappingAndAnisotropy) {
  AutoRef<IGLTexture> texture = gl(manager_->AllocateTexture(nullptr, 4, 4, 0, 0, 0, "sampled"));
  manager_->BindTexture(texture.get());
  struct FilterCase {
    int target, mode;
    GLenum name;
    GLint value;
  } filters[] = {
      {0, FILTER_NEAREST_MIPMAP_LINEAR, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR},
      {0, FILTER_LINEAR, GL_TEXTURE_MIN_FILTER, GL_LINEAR},
      {1, FILTER_LINEAR_MIPMAP_NEAREST, GL_TEXTURE_MAG_FILTER, GL_LINEAR},
      {1, FILTER_NEAREST_MIPMAP_NEAREST, GL_TEXTURE_MAG_FILTER, GL_NEAREST},
  };
  // Target 0 sets the minification filter and takes the mode whole. Target 1 sets magnification,
  // which has no mipmap modes in OpenGL, so just the first half counts:
  // FILTER_LINEAR_MIPMAP_NEAREST reads back as GL_LINEAR.
  for (const FilterCase& c : filters) {
    texture->SetFilter(c.target, c.mode);
    EXPECT_EQ(parameter(texture.get(), c.name), c.value) << c.target << " " << c.mode;
  }
  manager_->SetTextureFilter(texture.get(), 2, 0);
  manager_->SetTextureFilter(texture.get(), 0, FILTER_ANISOTROPIC);
  EXPECT_TRUE(log_.contains("[IGLTextureManager::SetTextureFilter] Invalid arguments: 0x"));

  struct WrapCase {
    int axis, mode;
    GLenum name;
    GLint value;
  } wraps[] = {
      {0, WRAP_CLAMP_TO_EDGE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
      {1, WRAP_MIRRORED_REPEAT, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT_ARB},
      {0, WRAP_CLAMP_TO_BORDER, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER_ARB},
      {1, WRAP_REPEAT, GL_TEXTURE_WRAP_T, GL_REPEAT},
  };
  for (const WrapCase& c : wraps) {
    texture->SetWrapping(c.axis, c.mode);
    EXPECT_EQ(parameter(texture.get(), c.name), c.value) << c.axis << " " << c.mode;
  }
  // Axis 0 is S and axis 1 is T, so axis 3 names no wrapping direction of a 2D texture.
  manager_->SetTextureWrapping(texture.get(), 3, 0);
  manager_->SetTextureWrapping(nullptr, 0, 0);
  EXPECT_TRUE(log_.contains("[IGLTextureManager::SetTextureWrapping] Invalid arguments: 0x"));

  if (GetGLCapabilities()->has("GL_EXT_texture_filter_anisotropic")) {
    // Turning it on is expected to set the driver's own maximum, and turning it off 1.0, the
    // OpenGL default that means no anisotropy. The query sees this texture because it is still
    // bound to GL_TEXTURE_2D.
    manager_->EnableAnisotropicFilter(texture.get(), true);
    GLfloat anisotropy = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_EQ(anisotropy, GetGLCapabilities()->limits.maxAnisotropy);
    manager_->EnableAnisotropicFilter(texture.get(), false);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_EQ(anisotropy, 1.0f);
  }
}

// A driver that names itself "Intel", and a count of frame-buffer copies.
int g_subCopies = 0;
void (*g_realCopySub)(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei) = nullptr;
// Stands in for glGetString. The arrays are static because callers keep the pointer after the
// return; names other than GL_VENDOR get "other".
const GLubyte* intelVendor(GLenum name) {
  static const GLubyte kIntel[] = "Intel";
  static const GLubyte kOther[] = "other";
  return name == GL_VENDOR ? kIntel : kOther;
}
void countingCopySub(GLenum target, GLint level, GLint xo, GLint yo, GLint x, GLint y, GLsizei w,
                     GLsizei h) {
  ++g_subCopies;
  // The real function is looked up at the first copy and kept, so each counted call still performs
  // its copy.
  if (g_realCopySub == nullptr)
    g_realCopySub =
        reinterpret_cast<decltype(g_realCopySub)>(pw::glProcAddress("glCopyTexSubImage2D"));
  g_realCopySub(target, level, xo, yo, x, y, w, h);
}

class GLTextureOnIntel : public GLTextureTest {
 protected:
  void SetUp() override {
    // The count is a global shared by the tests, so it goes back to zero before the base setup
    // runs.
    g_subCopies = 0;
    GLTextureTest::SetUp();
  }
  // Overridden for the moment at which it runs; the empty list names no extension as missing.
  std::vector<const char*> missingExtensions() override {
    // Placed in the table before the manager looks its entries up.
    GetGLCapabilities()->setEntryPoint("glGetString", reinterpret_cast<void*>(&intelVendor));
    GetGLCapabilities()->setEntryPoint("glCopyTexSubImage2D",
                                       reinterpret_cast<void*>(&countingCopySub));
    return {};
  }
};

// Flags of 0 give a mipmapped texture, TEXTURE_NOMIPMAP one with a single level. CopySubTexImage
// returns true in both cases, so the skipped copy shows in the counter alone: 0 after the first
// call, 1 after the second.
TEST_F(GLTextureOnIntel, AMipmappedCopySkipsTheCopy) {
  AutoRef<IGLTexture> mipmapped = gl(manager_->AllocateTexture(nullptr, 4, 4, 0, 0, 0, "mip"));
  EXPECT_TRUE(mipmapped->CopySubTexImage(0, 0, 0, 0, 4, 4));
  EXPECT_EQ(g_subCopies, 0);
  AutoRef<IGLTexture> single =
      gl(manager_->AllocateTexture(nullptr, 4, 4, 0, 0, TEXTURE_NOMIPMAP, "single"));
  EXPECT_TRUE(single->CopySubTexImage(0, 0, 0, 0, 4, 4));
  EXPECT_EQ(g_subCopies, 1);
}

}  // namespace
}  // namespace orvix::test

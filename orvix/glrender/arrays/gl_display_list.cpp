// Recording a GL display list.
#include <GL/gl.h>

#include "orvix/glrender/display_list.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

// A second Begin is refused, since GL does not allow glNewList while a list is open.
bool IGLDisplayList::Begin() {
  if (inBegin_) {
    orvix::kernel::LogInfo("[IGLDisplayList::Begin] Already in begin: %d\n",
                           static_cast<int>(name_));
    return false;
  }
  // GL_COMPILE only records; nothing is drawn until the list is called.
  glNewList(name_, GL_COMPILE);
  inBegin_ = true;
  return true;
}

void IGLDisplayList::End() {
  if (!inBegin_) return;
  glEndList();
  inBegin_ = false;
}

}  // namespace orvix::glrender

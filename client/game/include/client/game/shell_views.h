#pragma once
// The one factory of the shell's views for those below the shell (the game
// world and the dialogs): each product is made by the function that the
// shell's wiring sets. Without a function nothing is made, and the caller
// goes on without the view. Products are added here, never a second
// factory. Main thread only.
#include <functional>
#include <memory>

namespace orvix::engine {
class Widget;
}
namespace client::characters {
class CClientCharBase;
}

namespace cvgame {

// A turning 3D figure of a character inside a window control: it copies
// the character's look and shown equipment, turns while a turn flag is
// set, and stands still while paused. Destroying it empties the control's
// view.
class CharPreviewView {
 public:
  virtual ~CharPreviewView() = default;
  // One frame step of the frame time in seconds; nothing while paused.
  virtual void advance(float seconds) = 0;
  virtual void setTurn(bool left, bool right) = 0;
  // Stops the steps; resume starts them again with the character's look
  // copied anew (it was rebuilt meanwhile).
  virtual void pause() = 0;
  virtual void resume() = 0;
};

struct ShellViews {
  // The preview of the character in the control; null when the control
  // has no view of its own or the character is null.
  std::function<std::unique_ptr<CharPreviewView>(orvix::engine::Widget* control,
                                                 client::characters::CClientCharBase* character)>
      charPreview;
};

// Replaces the products' functions (an empty set: nothing is made).
void SetShellViews(ShellViews views);
const ShellViews& GetShellViews();

// The character preview through its function; null without one.
std::unique_ptr<CharPreviewView> MakeCharPreview(orvix::engine::Widget* control,
                                                 client::characters::CClientCharBase* character);

}  // namespace cvgame

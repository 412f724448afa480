#pragma once
// The one factory of the shell's views for those below the shell (the game
// world and the dialogs): each product is made by the function that the
// shell's wiring sets. Without a function nothing is made, and the caller
// goes on without the view. Products are added here, never a second
// factory. Main thread only.
#include <array>
#include <cstdint>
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

  // The item mall's preview, which frames and turns the figure itself:
  // the character's own look put back on, facing +z; the model's six
  // configuration values (zeros when unknown); whether the look is still
  // changing; the facing turned about the vertical axis; an action played;
  // the control's camera as an orthographic box looking from an eye at a
  // point with up +y. A view without them does nothing.
  virtual void putOwnLook() {}
  virtual std::array<float, 6> modelValues() const { return {}; }
  virtual bool lookChanging() const { return false; }
  virtual void turnBy(float /*radians*/) {}
  virtual void playAction(int32_t /*action*/) {}
  virtual void setOrthoBox(float /*left*/, float /*right*/, float /*bottom*/, float /*top*/,
                           float /*nearPlane*/, float /*farPlane*/) {}
  virtual void lookFrom(const std::array<float, 3>& /*eye*/, const std::array<float, 3>& /*at*/) {}
};

// A character drawn into a window control by a camera of its own that
// orbits it: the control's own 3D view at a viewport, the shown
// character's model with its look's camera, and the orbit turned by an
// angle (accumulated). Destroying it empties the control's view.
class CharPortraitView {
 public:
  virtual ~CharPortraitView() = default;
  virtual void setSize(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  // Shows the character's model (null: nothing); the portrait only reads
  // the character, which outlives it or is shown anew.
  virtual void showCharacter(client::characters::CClientCharBase* character) = 0;
  virtual void turn(float radians) = 0;
};

struct ShellViews {
  // The preview of the character in the control; null when the control
  // has no view of its own or the character is null.
  std::function<std::unique_ptr<CharPreviewView>(orvix::engine::Widget* control,
                                                 client::characters::CClientCharBase* character)>
      charPreview;
  // The portrait on the control; null when the control has no 3D view.
  std::function<std::unique_ptr<CharPortraitView>(orvix::engine::Widget* control)> portrait;
};

// Replaces the products' functions (an empty set: nothing is made).
void SetShellViews(ShellViews views);
const ShellViews& GetShellViews();

// The character preview through its function; null without one.
std::unique_ptr<CharPreviewView> MakeCharPreview(orvix::engine::Widget* control,
                                                 client::characters::CClientCharBase* character);

// The portrait through its function; null without one or a control.
std::unique_ptr<CharPortraitView> MakePortrait(orvix::engine::Widget* control);

}  // namespace cvgame

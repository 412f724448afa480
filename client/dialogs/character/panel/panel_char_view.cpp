// The character view of the panel: the shell's turning preview of the
// local player in the "equip.window.char_view" window, made on the first
// show, stepped by the time between the dialog's frame calls while the
// dialog is shown, turned by the two flags, paused while the player's model
// is rebuilt and destroyed by the reset. Without a preview (no shell, no
// window, no local player) the panel works without it.
#include "../../items/inventory/inventory_message_steps.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"

namespace client::dialogs {

namespace {
// A gap between frame calls longer than this (a stall, or the tick set
// back) steps the view by this much only.
constexpr uint32_t kLongestFrameMs = 1000;
}  // namespace

void CDlgEquip::makeCharView() {
  m_pCharView = cvgame::MakeCharPreview(m_charViewWindow.get(), inventory_steps::user());
  if (!m_pCharView) return;
  m_pCharView->setTurn(turningLeft(), turningRight());
  if (m_bCharViewPaused != 0) m_pCharView->pause();
}

void CDlgEquip::destroyCharView() {
  m_pCharView.reset();
  m_bTurnLeft = m_bTurnRight = 0;
  m_bFrameTicked = false;
}

void CDlgEquip::setTurn(bool left, bool right) {
  m_bTurnLeft = left ? 1 : 0;
  m_bTurnRight = right ? 1 : 0;
  if (m_pCharView) m_pCharView->setTurn(left, right);
}

void CDlgEquip::advanceCharView(uint32_t tickMs) {
  const uint32_t elapsed = m_bFrameTicked ? tickMs - m_nLastFrameTick : 0;
  m_nLastFrameTick = tickMs;
  m_bFrameTicked = true;
  if (!m_pCharView || !orvix::engine::CDlgBase::isShow()) return;
  const uint32_t frame = elapsed > kLongestFrameMs ? kLongestFrameMs : elapsed;
  m_pCharView->advance(static_cast<float>(frame) / 1000.0f);
}

void CDlgEquip::pauseCharView() {
  m_bCharViewPaused = 1;
  if (m_pCharView) m_pCharView->pause();
}

void CDlgEquip::resumeCharView() {
  m_bCharViewPaused = 0;
  if (m_pCharView) m_pCharView->resume();
}

void CDlgEquip::refreshCharView() {
  // A paused view copies the look when it resumes.
  if (!m_pCharView || m_bCharViewPaused != 0) return;
  m_pCharView->pause();
  m_pCharView->resume();
}

}  // namespace client::dialogs

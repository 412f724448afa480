#pragma once
// Giving up a single-instance dialog's registry slot before the dialog is
// freed: a dialog that ends itself while the dialog manager holds its
// deletion back leaves its slot free at once, so the class's getter makes
// a new dialog instead of answering the one that is about to go. Main
// thread only.
namespace orvix::engine {

class CDlgSingleton;

// Empties the dialog's slot when the slot still holds this dialog; a slot
// that already holds a newer dialog of the class is left alone.
void ReleaseDialogSlot(CDlgSingleton* dialog);

}  // namespace orvix::engine

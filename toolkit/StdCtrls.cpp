// Standard controls: their tab stops, the check box's state change and the default button.
// Entry point: TCheckBox::SetChecked. Tests: tests/toolkit/ControlsTest.cpp
#include "toolkit/StdCtrls.h"

#include "toolkit/WindowPeer.h"

// Setters store the new value in the control before the window is told, and the check box answers
// from its window while it has one, from its own field otherwise.
TLabel::TLabel(TComponent* owner) : TControl(owner) {}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner) {}

void TMemo::SetWantReturns(bool value) {
  wantReturns = value;
  Restyle();
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

bool TCheckBox::Checked() const {
  return WindowPeer() != nullptr ? WindowPeer()->Checked() : checked;
}

void TCheckBox::SetChecked(bool value) {
  // Compares with the window's state, as the field can be stale after a person's click; setting
  // true on a ticked box fires no click.
  if (value == Checked()) {
    return;
  }
  checked = value;
  if (WindowPeer() != nullptr) {
    WindowPeer()->SetChecked(value);
  }
  // Comes last, so that a click handler calling Checked() reads the new state.
  Click();
}

void TCheckBox::KeepWindowState() {
  TWinControl::KeepWindowState();
  // Needs a live peer, which is not tested for here; the copy lets Checked() answer the same once
  // the peer is gone.
  checked = WindowPeer()->Checked();
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

void TButton::SetDefault(bool value) {
  isDefault = value;
  Restyle();
}

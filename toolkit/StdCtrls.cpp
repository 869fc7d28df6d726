// Standard controls: their tab stops and the check box's state change.
// Entry point: TCheckBox::SetChecked. Tests: tests/toolkit/ControlsTest.cpp
#include "toolkit/StdCtrls.h"

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner) {}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

void TCheckBox::SetChecked(bool value) {
  if (value == checked) {
    return;
  }
  checked = value;
  Click();
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
}

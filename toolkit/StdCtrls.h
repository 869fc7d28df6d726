// Standard controls: labels, one-line edits, memos, check boxes and push buttons.
// Entry points: TCheckBox::SetChecked, TButton. Tests: tests/toolkit/ControlsTest.cpp
#pragma once

#include "toolkit/Controls.h"
#include "toolkit/ToolkitApi.h"

// A label is drawn on its parent and takes no part in the tab sequence.
class TOOLKIT_API TLabel : public TControl {
public:
  explicit TLabel(TComponent* owner);
};

class TOOLKIT_API TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* owner);
};

// One line of text.
class TOOLKIT_API TEdit : public TCustomEdit {
public:
  explicit TEdit(TComponent* owner);
};

// Several lines of text; its Text separates them with CR LF, as typed lines are kept.
class TOOLKIT_API TMemo : public TCustomEdit {
public:
  explicit TMemo(TComponent* owner);
};

class TOOLKIT_API TCheckBox : public TWinControl {
public:
  explicit TCheckBox(TComponent* owner);

  bool Checked() const { return checked; }
  // A change of state fires the click event.
  void SetChecked(bool value);
  void Press() override { SetChecked(!checked); }

private:
  bool checked = false;
};

class TOOLKIT_API TButton : public TWinControl {
public:
  explicit TButton(TComponent* owner);

  // The default button of its form: the one that the Enter key presses.
  bool Default() const { return isDefault; }
  void SetDefault(bool value) { isDefault = value; }

private:
  bool isDefault = false;
};

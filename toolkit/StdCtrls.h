// Standard controls: labels, one-line edits, memos, check boxes and push buttons.
// Entry points: TCheckBox::SetChecked, TButton. Tests: tests/toolkit/ControlsTest.cpp
#pragma once

#include "toolkit/Controls.h"
#include "toolkit/ToolkitApi.h"

// A label is drawn on its parent and takes no part in the tab sequence.
// On a window system with real windows it takes the size of its text.
class TOOLKIT_API TLabel : public TControl {
public:
  explicit TLabel(TComponent* owner);
  TWindowKind WindowKind() const override { return TWindowKind::wkLabel; }
};

class TOOLKIT_API TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* owner);
  TWindowKind WindowKind() const override { return TWindowKind::wkEdit; }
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
  TWindowKind WindowKind() const override { return TWindowKind::wkMemo; }
  // Whether Enter makes a line break in the memo; without, Enter is the form's (its default
  // button) and Ctrl+Enter makes the line break.
  bool WantReturns() const { return wantReturns; }
  void SetWantReturns(bool value);

private:
  bool wantReturns = true;
};

class TOOLKIT_API TCheckBox : public TWinControl {
public:
  explicit TCheckBox(TComponent* owner);

  // The real box's state once it has a window.
  bool Checked() const;
  // A change of state fires the click event.
  void SetChecked(bool value);
  void Press() override { SetChecked(!Checked()); }
  TWindowKind WindowKind() const override { return TWindowKind::wkCheckBox; }

protected:
  void KeepWindowState() override;

private:
  bool checked = false;
};

class TOOLKIT_API TButton : public TWinControl {
public:
  explicit TButton(TComponent* owner);

  // The default button of its form: the one that the Enter key presses.
  bool Default() const { return isDefault; }
  void SetDefault(bool value);
  TWindowKind WindowKind() const override { return TWindowKind::wkButton; }

private:
  bool isDefault = false;
};

// The automation interface: looks up windows and controls and acts on them as the user would,
// with event handlers run as the window system runs them (HandleEvent).
// Entry points: Click, SetControlChecked, PressKey, CloseWindow. Tests:
// tests/toolkit/AutomationTest.cpp
#include "toolkit/Automation.h"

#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

namespace automation {

namespace {

TForm& WindowForm(uint32_t window) {
  TForm* form = FindForm(window);
  if (form == nullptr) {
    throw EAutomationError("No window with handle " + std::to_string(window));
  }
  return *form;
}

TControl& NamedControl(uint32_t window, const std::string& control) {
  TForm& form = WindowForm(window);
  if (control == form.Name()) {
    return form;
  }
  auto* found = dynamic_cast<TControl*>(form.FindComponent(control));
  if (found == nullptr) {
    throw EAutomationError("No control named '" + control + "' in window " +
                           std::to_string(window));
  }
  return *found;
}

TCheckBox& NamedCheckBox(uint32_t window, const std::string& control) {
  auto* box = dynamic_cast<TCheckBox*>(&NamedControl(window, control));
  if (box == nullptr) {
    throw EAutomationError("'" + control + "' is not a check box");
  }
  return *box;
}

TCustomEdit& NamedEdit(uint32_t window, const std::string& control) {
  auto* edit = dynamic_cast<TCustomEdit*>(&NamedControl(window, control));
  if (edit == nullptr) {
    throw EAutomationError("'" + control + "' is not an edit control");
  }
  return *edit;
}

} // namespace

bool WindowExists(uint32_t window) {
  return FindForm(window) != nullptr;
}

bool WindowVisible(uint32_t window) {
  return WindowForm(window).Visible();
}

TWindowBounds WindowBounds(uint32_t window) {
  const TRect bounds = WindowForm(window).BoundsRect();
  return TWindowBounds{bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

std::string ControlText(uint32_t window, const std::string& control) {
  return NamedControl(window, control).Text();
}

// Typing goes into edit controls only; like the window text of a real edit, it can be set also
// while the control is disabled.
void SetControlText(uint32_t window, const std::string& control, const std::string& text) {
  NamedEdit(window, control).SetText(text);
}

std::string ControlCaption(uint32_t window, const std::string& control) {
  return NamedControl(window, control).Caption();
}

bool ControlEnabled(uint32_t window, const std::string& control) {
  return NamedControl(window, control).Enabled();
}

bool ControlChecked(uint32_t window, const std::string& control) {
  return NamedCheckBox(window, control).Checked();
}

void SetControlChecked(uint32_t window, const std::string& control, bool checked) {
  TCheckBox& box = NamedCheckBox(window, control);
  HandleEvent([&] { box.SetChecked(checked); });
}

// The control is not touched once its handler has run: the handler may have released its form.
void Click(uint32_t window, const std::string& control) {
  TControl& target = NamedControl(window, control);
  if (!target.EnabledWithParents()) {
    return;
  }
  HandleEvent([&] { target.Press(); });
}

// The headless window system does nothing more with an unconsumed key.
void PressKey(uint32_t window, const std::string& control, uint16_t key) {
  TControl& target = NamedControl(window, control);
  if (!target.EnabledWithParents()) {
    return;
  }
  HandleEvent([&] {
    uint16_t pressed = key;
    DeliverKeyDown(target, pressed);
  });
}

void CloseWindow(uint32_t window) {
  TForm& form = WindowForm(window);
  HandleEvent([&] { form.Close(); });
}

} // namespace automation

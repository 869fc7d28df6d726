// The toolkit tests' way to build a form: a control owned by the form, placed in a parent.
// Used by the tests in tests/toolkit/.
#pragma once

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"

template <typename T>
T* NewControl(TForm& form, TWinControl& parent, const char* name) {
  auto* control = new T(&form);
  control->SetName(name);
  control->SetParent(&parent);
  return control;
}

template <typename T>
T* NewControl(TForm& form, TWinControl& parent, const char* name, TRect place) {
  T* control = NewControl<T>(form, parent, name);
  control->SetBounds(place.Left, place.Top, place.Width, place.Height);
  return control;
}

// Forms: window handles, showing and deferred destruction, the key preview, and the event scope.
// Entry points: TForm::Release, DeliverKeyDown, HandleEvent. Tests: tests/toolkit/FormsTest.cpp
#include "toolkit/Forms.h"

#include "toolkit/Dialogs.h"
#include "toolkit/WindowPeer.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

struct TEventState {
  int depth = 0;
  std::vector<TForm*> released;
};

TEventState& EventState() {
  static TEventState state;
  return state;
}

void DestroyReleasedForms() {
  auto& released = EventState().released;
  while (!released.empty()) {
    TForm* form = released.back();
    released.pop_back();
    delete form;
  }
}

// The form that holds a control: the control itself or its nearest parent that is a form.
TForm* FormHolding(TControl& control) {
  for (TControl* c = &control; c != nullptr; c = c->Parent()) {
    if (auto* form = dynamic_cast<TForm*>(c)) {
      return form;
    }
  }
  return nullptr;
}

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetVisible(false);
  SetTabStop(false);
}

TForm::~TForm() {
  if (handle != 0) {
    ReleaseWindowHandle(handle);
  }
}

TWindowHandle TForm::Handle() {
  if (handle == 0) {
    CreateWindowPeers();
    handle = AllocateWindowHandle(this);
  }
  return handle;
}

TRect TForm::ClientRect() const {
  return WindowPeer() != nullptr ? WindowPeer()->ClientRect() : TWinControl::ClientRect();
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  borderStyle = value;
  Restyle();
}

void TForm::SetBorderIcons(TBorderIcons value) {
  borderIcons = value;
  Restyle();
}

void TForm::SetColor(TColor value) {
  color = value;
  Restyle();
}

void TForm::Show() {
  Handle();
  SetVisible(true);
  BringToFront();
}

void TForm::Release() {
  TEventState& state = EventState();
  if (state.depth == 0) {
    delete this;
    return;
  }
  if (std::find(state.released.begin(), state.released.end(), this) == state.released.end()) {
    state.released.push_back(this);
  }
}

void TForm::SetMinimumSize(int width, int height) {
  minWidth = width;
  minHeight = height;
}

void TForm::Close() {
  if (onClose) {
    onClose(this);
  }
  Hide();
}

TButton* TForm::DefaultButton() const {
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* button = dynamic_cast<TButton*>(Components(i));
    if (button != nullptr && button->Default()) {
      return button;
    }
  }
  return nullptr;
}

// The event scope keeps a form that a handler releases alive until the control's turn is over.
void DeliverKeyDown(TControl& control, uint16_t& key) {
  const TEventScope scope;
  TForm* form = FormHolding(control);
  if (form != nullptr && form->KeyPreview()) {
    form->KeyDown(key);
    if (key == 0 || form == &control) {
      return;
    }
  }
  control.KeyDown(key);
}

TEventScope::TEventScope() {
  ++EventState().depth;
}

TEventScope::~TEventScope() {
  TEventState& state = EventState();
  if (--state.depth == 0) {
    // Destruction itself runs inside a scope, so a destructor that releases yet another form
    // only queues it.
    ++state.depth;
    DestroyReleasedForms();
    --state.depth;
  }
}

void HandleEvent(const std::function<void()>& handler) {
  TEventScope scope;
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  } catch (...) {
    ShowErrorBox("Unknown exception");
  }
}

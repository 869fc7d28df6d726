// Forms: top-level windows with a handle, shown, hidden, closed and released, with the key preview
// of the keys pressed in them; and the event scope in which handlers run, with the default error
// box for what escapes them.
// Entry points: TForm, TForm::Release, DeliverKeyDown, HandleEvent.
// Tests: tests/toolkit/FormsTest.cpp
#pragma once

#include "toolkit/Controls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/ToolkitApi.h"
#include "toolkit/WindowSystem.h"

#include <cstdint>
#include <functional>
#include <utility>

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

struct TBorderIcons {
  bool SystemMenu = true;
  bool Minimize = true;
  bool Maximize = true;
};

enum TColor : uint32_t {
  clBtnFace = 0xFF00000F,
  clWindow = 0xFF000005,
};

// A form's bounds are its outer rectangle. Without a window (and on the headless window system,
// which draws no frames) its client area is its whole bounds; with a real window, the window's
// client area. A form starts hidden; the close box hides it (every form of this toolkit is a
// secondary window), after its OnClose has run.
class TOOLKIT_API TForm : public TWinControl {
public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // The window handle; the first call creates the window and those of its controls.
  TWindowHandle Handle();
  bool HandleAllocated() const { return handle != 0; }

  // Shows the form and brings it to the front: restored when minimized, above the other windows
  // and active, with the focus in it (as the VCL's Show: Visible, then BringToFront).
  void Show();
  void Hide() { SetVisible(false); }
  // What the close box does: OnClose, then Hide.
  void Close();
  // Runs when the form is closed, before it is hidden: a form that is busy stops its work here.
  void SetOnClose(TNotifyEvent handler) { onClose = std::move(handler); }
  // Destroys the form once the event being handled has returned, at once outside events, so
  // that a handler of the form never runs on after its form is gone.
  void Release();

  TFormBorderStyle BorderStyle() const { return borderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return borderIcons; }
  void SetBorderIcons(TBorderIcons value);
  TColor Color() const { return color; }
  void SetColor(TColor value);
  // The owned button marked as default, or none.
  TButton* DefaultButton() const;
  // The smallest outer size to which a person can size the form's window (0: the system's).
  int MinWidth() const { return minWidth; }
  int MinHeight() const { return minHeight; }
  void SetMinimumSize(int width, int height);
  // While KeyPreview holds, the form's OnKeyDown sees every key pressed in the form before the
  // control with the focus does (DeliverKeyDown).
  bool KeyPreview() const { return keyPreview; }
  void SetKeyPreview(bool value) { keyPreview = value; }

  TRect ClientRect() const override;
  TWindowKind WindowKind() const override { return TWindowKind::wkForm; }

private:
  TWindowHandle handle = 0;
  TFormBorderStyle borderStyle = TFormBorderStyle::bsSizeable;
  TBorderIcons borderIcons;
  TColor color = clBtnFace;
  bool keyPreview = false;
  int minWidth = 0;
  int minHeight = 0;
  TNotifyEvent onClose;
};

// A key pressed while `control` (a control of a form, or the form itself) has the focus, as the
// window system hands it on: the form's OnKeyDown first when its KeyPreview holds, then the
// control's unless the form consumed the key. On return key is 0 when a handler consumed it.
TOOLKIT_API void DeliverKeyDown(TControl& control, uint16_t& key);

// Open while an event is handled. Forms released inside are destroyed when the outermost scope
// closes, after every handler that might still use them has returned.
class TOOLKIT_API TEventScope {
public:
  TEventScope();
  ~TEventScope();
  TEventScope(const TEventScope&) = delete;
  TEventScope& operator=(const TEventScope&) = delete;
};

// Runs an event handler in an event scope; an exception that leaves it is shown in the default
// error box with its message and goes no further.
TOOLKIT_API void HandleEvent(const std::function<void()>& handler);

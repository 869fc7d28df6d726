// The Win32 window system's parts: the real window behind each control (WindowPeerWin32.cpp)
// and the message handling, keyboard navigation and window lookup (WindowSystemWin32.cpp).
// Entry points: TWin32WindowPeer, PeerOfWindow. Tests: tests/toolkit/WindowSystemWin32Test.cpp
#pragma once

#include "toolkit/WindowHandleWin32.h"
#include "toolkit/WindowPeer.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <memory>
#include <string>

// The window classes of the toolkit's own windows; the controls use the system's classes.
inline constexpr char kPanelWindowClass[] = "ToolkitPanel";

// Held by every peer while its window lives: the first one registers the toolkit's window
// classes and installs its keyboard hook, the last one removes them again, so that a module that
// is unloaded afterwards leaves nothing behind.
class TWindowSystemUse {
public:
  TWindowSystemUse();
  ~TWindowSystemUse();
  TWindowSystemUse(const TWindowSystemUse&) = delete;
  TWindowSystemUse& operator=(const TWindowSystemUse&) = delete;
};

// One real window: a top-level window for a form, a child window of its parent's window for any
// other control. The window is made by the constructor and destroyed by the destructor.
class TWin32WindowPeer final : public TWindowPeer {
public:
  explicit TWin32WindowPeer(TControl& control);
  ~TWin32WindowPeer() override;

  void Place() override;
  void Restyle() override;
  void OrderChildren(const std::vector<TControl*>& tabOrder) override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool Visible() const override;
  void SetVisible(bool visible) override;
  void BringToFront() override;
  void TakeFocus() override;
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;
  TRect ClientRect() const override;
  TWindowHandle Handle() const override { return HandleOfWindow(window); }

  HWND Window() const { return window; }
  TControl& Control() const { return control; }
  TWindowKind Kind() const { return kind; }
  // A form's window was moved or sized (by a person or by code): the form takes over its outer
  // rectangle and places its children in the new client area.
  void FollowWindow();

  // A form's control that had the focus when the form was last deactivated, or none.
  HWND SavedFocus() const { return savedFocus; }
  void SetSavedFocus(HWND control) { savedFocus = control; }
  // Whether a person has used the keyboard in the form, which then shows its keyboard cues.
  bool KeyboardUsed() const { return keyboardUsed; }
  void SetKeyboardUsed() { keyboardUsed = true; }

private:
  void TakeOverControl();
  void DestroyTheWindow();
  void ApplyStyles();
  void ApplyFont();
  void ApplyName();
  void FitToText();
  int NextCommandId();

  TControl& control;
  const TWindowKind kind;
  const TWindowSystemUse use;
  // The font outlives the window that uses it (members are destroyed in reverse order).
  std::shared_ptr<void> font;
  HWND window = nullptr;
  ATOM nameAtom = 0;
  // Command ids that a form gives the controls inside it, so that the default button can be
  // named by its id.
  int nextCommandId = 100;
  HWND savedFocus = nullptr;
  bool keyboardUsed = false;
};

// The peer of one of the toolkit's windows, or none. Peers register themselves while their
// window exists.
TWin32WindowPeer* PeerOfWindow(HWND window);
void AddPeer(TWin32WindowPeer& peer);
void RemovePeer(TWin32WindowPeer& peer);
// The module that holds the toolkit: it owns the window classes.
HINSTANCE ToolkitModule();
// The owner of a message box: the form whose event is running, else the active toolkit form.
HWND BoxOwner();

// The window behind a control: what the platform-neutral controls ask of a window system that
// keeps real windows. The headless window system keeps none (CreateWindowPeer gives no peer and
// the controls keep their state themselves); the Win32 one keeps one window per control.
// Entry point: CreateWindowPeer. Tests: tests/toolkit/WindowSystemWin32Test.cpp
#pragma once

#include "toolkit/Controls.h"
#include "toolkit/WindowSystem.h"

#include <memory>
#include <string>
#include <vector>

// Once a control has a peer, the window holds the state that a person can change (text, check
// state) and the state that the window system shows (visibility, enabled state); the control's
// getters read it there. Destroying the peer destroys the window.
class TWindowPeer {
public:
  TWindowPeer() = default;
  TWindowPeer(const TWindowPeer&) = delete;
  TWindowPeer& operator=(const TWindowPeer&) = delete;
  virtual ~TWindowPeer() = default;

  // The control's bounds changed: the window follows.
  virtual void Place() = 0;
  // Something of the control's look changed (font, colour, styles, default flag, tab stop, name):
  // the window takes it over.
  virtual void Restyle() = 0;
  // The windowed children of the control, in tab order, so that keyboard navigation visits
  // them in that order.
  virtual void OrderChildren(const std::vector<TControl*>& tabOrder) = 0;

  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // A form's window comes back from being minimized, goes above the other windows and is
  // activated; any other window goes above its siblings.
  virtual void BringToFront() = 0;
  // The window takes the keyboard focus, an edit with its whole text selected (as dialog
  // navigation gives it), and is the one that its form gives the focus back to when activated.
  virtual void TakeFocus() = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;

  // The area in which the children are placed, in the control's own coordinates.
  virtual TRect ClientRect() const = 0;
  virtual TWindowHandle Handle() const = 0;

protected:
  // A window that the window system sizes itself (a label to its text) or that a person moves
  // and sizes (a form) hands its bounds back to its control.
  static void KeepBounds(TControl& control, const TRect& bounds) { control.bounds = bounds; }
};

// The peer of a control whose parent has one (or of a form), or none when the window system
// keeps no windows or the control's kind has none.
std::unique_ptr<TWindowPeer> CreateWindowPeer(TControl& control);

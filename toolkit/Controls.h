// Controls: TControl (place, size, alignment, window text, enabled state, font, click and key-down
// events) and TWinControl (child controls, alignment of children, tab order).
// Entry points: TControl::SetBounds, TWinControl::Realign. Tests: tests/toolkit/ControlsTest.cpp
#pragma once

#include "toolkit/Classes.h"
#include "toolkit/ToolkitApi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TAlign { alNone, alTop, alBottom, alClient };

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  bool Bold = false;
};

struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

// What kind of window realises a control on a window system with real windows.
enum class TWindowKind {
  wkNone,
  wkContainer,
  wkForm,
  wkPanel,
  wkLabel,
  wkEdit,
  wkMemo,
  wkCheckBox,
  wkButton
};

// A key-down event: key is the key's Windows virtual-key code; a handler that sets it to 0
// consumes the key, which then goes no further.
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key)>;
// The virtual-key codes that the toolkit's users name.
constexpr uint16_t vkEscape = 27;

class TWinControl;
class TWindowPeer;

class TOOLKIT_API TControl : public TComponent {
public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent; }
  void SetParent(TWinControl* value);

  int Left() const { return bounds.Left; }
  int Top() const { return bounds.Top; }
  int Width() const { return bounds.Width; }
  int Height() const { return bounds.Height; }
  TRect BoundsRect() const { return bounds; }
  void SetBounds(int left, int top, int width, int height);
  TAlign Align() const { return align; }
  void SetAlign(TAlign value);

  bool Visible() const;
  void SetVisible(bool value);
  // Puts the control above the controls beside it; a form comes to the front of the screen (see
  // TForm::Show).
  void BringToFront();
  bool Enabled() const;
  void SetEnabled(bool value);
  // Enabled, and so is every parent: only then can the user reach the control.
  bool EnabledWithParents() const;

  // Caption and Text are one window text, as in the VCL. Once the control has a window, it is
  // the window's text: what a person typed.
  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& value) { SetText(value); }
  std::string Text() const;
  void SetText(const std::string& value);

  // The parent's font while ParentFont holds; setting a font of its own clears ParentFont.
  const TFont& Font() const;
  void SetFont(const TFont& value);
  bool ParentFont() const { return parentFont; }
  void SetParentFont(bool value);

  const TNotifyEvent& OnClick() const { return onClick; }
  void SetOnClick(TNotifyEvent handler) { onClick = std::move(handler); }
  // Fires OnClick. A form released meanwhile lives on until the outermost event has returned.
  virtual void Click();
  // What a press of the mouse on the control does: a click, or for a check box a toggle.
  virtual void Press() { Click(); }
  const TKeyEvent& OnKeyDown() const { return onKeyDown; }
  void SetOnKeyDown(TKeyEvent handler) { onKeyDown = std::move(handler); }
  // Fires OnKeyDown. A key that a person presses reaches it through DeliverKeyDown (Forms.h).
  void KeyDown(uint16_t& key);

  // The window that realises the control, once the window system has made one (the headless
  // window system makes none).
  TWindowPeer* WindowPeer() const { return peer.get(); }
  virtual TWindowKind WindowKind() const { return TWindowKind::wkNone; }

protected:
  virtual void BoundsChanged() {}
  void NameChanged() override { Restyle(); }
  // Tells the window that the control's look changed.
  void Restyle();
  virtual void FontChanged() { Restyle(); }
  // The window is made once the parent has one, and goes when the control leaves the parent.
  virtual void CreateWindowPeers();
  virtual void DestroyWindowPeers();
  // What the window held is kept by the control when the window goes.
  virtual void KeepWindowState();

private:
  friend class TWindowPeer;
  friend class TWinControl;

  TWinControl* parent = nullptr;
  TRect bounds;
  TAlign align = TAlign::alNone;
  bool visible = true;
  bool enabled = true;
  std::string text;
  TFont font;
  bool parentFont = true;
  TNotifyEvent onClick;
  TKeyEvent onKeyDown;
  std::unique_ptr<TWindowPeer> peer;
};

class TOOLKIT_API TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* owner);
  // Destroys the child controls first, whoever owns them, as a window takes its children along.
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls.size()); }
  TControl* Controls(int index) const;

  // The place in the parent's tab sequence, from 0.
  int TabOrder() const;
  void SetTabOrder(int value);
  bool TabStop() const { return tabStop; }
  void SetTabStop(bool value);
  // The controls that the tab key visits, in order, with those inside child containers at the
  // container's place.
  std::vector<TWinControl*> TabOrderList() const;
  // Gives the control the keyboard focus, an edit or memo with its whole text selected; its form
  // gives the focus back to it when activated again. Nothing without a window.
  void SetFocus();

  // The area in which children are placed, in this control's own coordinates.
  virtual TRect ClientRect() const;
  // Places the aligned children: top strips from the top, bottom strips from the bottom, then
  // the client-aligned ones over what is left.
  void Realign();

  TWindowKind WindowKind() const override { return TWindowKind::wkContainer; }

protected:
  void BoundsChanged() override;
  void FontChanged() override;
  void CreateWindowPeers() override;
  void DestroyWindowPeers() override;

private:
  friend class TControl;
  void OrderChildWindows();
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void CollectTabOrder(std::vector<TWinControl*>& list) const;

  std::vector<TControl*> controls;
  // The windowed children in tab order.
  std::vector<TControl*> tabList;
  bool tabStop = false;
  bool aligning = false;
};

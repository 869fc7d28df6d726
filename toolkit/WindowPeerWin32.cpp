// The real window behind a control on Win32: its class and styles by kind, its font, its
// component name (for the automation), and the state that lives in the window once it exists.
// Entry points: CreateWindowPeer, TWin32WindowPeer. Tests: tests/toolkit/WindowSystemWin32Test.cpp
#include "toolkit/WindowPeerWin32.h"

#include "toolkit/Automation.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

#include <map>
#include <stdexcept>
#include <tuple>

namespace {

struct TWindowStyle {
  DWORD Style = 0;
  DWORD ExStyle = 0;
};

constexpr DWORD kFormFrameStyles =
    WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kFormFrameExStyles = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;

const char* ClassNameOf(TWindowKind kind) {
  switch (kind) {
  case TWindowKind::wkForm:
    return automation::kFormWindowClass;
  case TWindowKind::wkLabel:
    return "STATIC";
  case TWindowKind::wkEdit:
  case TWindowKind::wkMemo:
    return "EDIT";
  case TWindowKind::wkCheckBox:
  case TWindowKind::wkButton:
    return "BUTTON";
  default:
    return kPanelWindowClass;
  }
}

// The styles that a kind of window always has.
TWindowStyle FixedStyleOf(TWindowKind kind) {
  constexpr DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
  switch (kind) {
  case TWindowKind::wkForm:
    return {WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
  case TWindowKind::wkLabel:
    return {child | SS_LEFTNOWORDWRAP | SS_NOTIFY, 0};
  case TWindowKind::wkEdit:
    return {child | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
  case TWindowKind::wkMemo:
    return {child | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE};
  case TWindowKind::wkCheckBox:
    return {child | BS_AUTOCHECKBOX, 0};
  case TWindowKind::wkButton:
    return {child, 0};
  default:
    return {child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
  }
}

// A form's frame: its border style and border icons.
TWindowStyle FrameStyleOf(const TForm& form) {
  TWindowStyle frame;
  switch (form.BorderStyle()) {
  case TFormBorderStyle::bsNone:
    return {WS_POPUP, 0};
  case TFormBorderStyle::bsSingle:
    frame = {WS_CAPTION, 0};
    break;
  case TFormBorderStyle::bsSizeable:
    frame = {WS_CAPTION | WS_THICKFRAME, 0};
    break;
  case TFormBorderStyle::bsDialog:
    frame = {WS_CAPTION, WS_EX_DLGMODALFRAME};
    break;
  case TFormBorderStyle::bsToolWindow:
    frame = {WS_CAPTION, WS_EX_TOOLWINDOW};
    break;
  case TFormBorderStyle::bsSizeToolWin:
    frame = {WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW};
    break;
  }
  const TBorderIcons icons = form.BorderIcons();
  frame.Style |= (icons.SystemMenu ? WS_SYSMENU : 0) | (icons.Minimize ? WS_MINIMIZEBOX : 0) |
                 (icons.Maximize ? WS_MAXIMIZEBOX : 0);
  return frame;
}

// The styles that follow the control's properties, and the mask of the bits they govern.
TWindowStyle ChangeableStyleOf(const TControl& control, TWindowKind kind) {
  if (kind == TWindowKind::wkForm) {
    return FrameStyleOf(static_cast<const TForm&>(control));
  }
  TWindowStyle style;
  if (const auto* windowed = dynamic_cast<const TWinControl*>(&control);
      windowed != nullptr && windowed->TabStop()) {
    style.Style |= WS_TABSTOP;
  }
  if (kind == TWindowKind::wkButton) {
    style.Style |=
        static_cast<const TButton&>(control).Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  }
  if (kind == TWindowKind::wkMemo && static_cast<const TMemo&>(control).WantReturns()) {
    style.Style |= ES_WANTRETURN;
  }
  return style;
}

TWindowStyle ChangeableMaskOf(TWindowKind kind) {
  if (kind == TWindowKind::wkForm) {
    return {kFormFrameStyles, kFormFrameExStyles};
  }
  const DWORD buttonType = kind == TWindowKind::wkButton ? BS_TYPEMASK : 0;
  const DWORD returns = kind == TWindowKind::wkMemo ? ES_WANTRETURN : 0;
  return {WS_TABSTOP | buttonType | returns, 0};
}

bool HasCommandId(TWindowKind kind) {
  return kind == TWindowKind::wkEdit || kind == TWindowKind::wkMemo ||
         kind == TWindowKind::wkCheckBox || kind == TWindowKind::wkButton;
}

bool DrawsText(TWindowKind kind) {
  return kind == TWindowKind::wkLabel || HasCommandId(kind);
}

// Fonts are shared by the windows that use the same one and deleted with the last of them.
std::shared_ptr<void> FontHandle(const TFont& font) {
  static std::map<std::tuple<std::string, int, bool>, std::weak_ptr<void>> fonts;
  const auto key = std::make_tuple(font.Name, font.Height, font.Bold);
  if (std::shared_ptr<void> known = fonts[key].lock()) {
    return known;
  }
  HFONT created = CreateFontA(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                              FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str());
  if (created == nullptr) {
    throw std::runtime_error("Cannot create the font " + font.Name);
  }
  std::shared_ptr<void> handle(created, [](void* object) { DeleteObject(object); });
  fonts[key] = handle;
  return handle;
}

TWin32WindowPeer& PeerOf(const TControl& control) {
  return *static_cast<TWin32WindowPeer*>(control.WindowPeer());
}

const TControl& RootOf(const TControl& control) {
  const TControl* root = &control;
  while (root->Parent() != nullptr) {
    root = root->Parent();
  }
  return *root;
}

} // namespace

std::unique_ptr<TWindowPeer> CreateWindowPeer(TControl& control) {
  const TWindowKind kind = control.WindowKind();
  if (kind == TWindowKind::wkNone) {
    return nullptr;
  }
  if (kind != TWindowKind::wkForm &&
      (control.Parent() == nullptr || control.Parent()->WindowPeer() == nullptr)) {
    return nullptr;
  }
  return std::make_unique<TWin32WindowPeer>(control);
}

TWin32WindowPeer::TWin32WindowPeer(TControl& control)
    : control(control), kind(control.WindowKind()) {
  const TWindowStyle fixed = FixedStyleOf(kind);
  const TWindowStyle changeable = ChangeableStyleOf(control, kind);
  const DWORD state = (control.Visible() ? WS_VISIBLE : 0) | (control.Enabled() ? 0 : WS_DISABLED);
  const bool isForm = kind == TWindowKind::wkForm;
  HWND parentWindow = isForm ? nullptr : PeerOf(*control.Parent()).window;
  const int commandId = HasCommandId(kind) ? NextCommandId() : 0;
  const TRect bounds = control.BoundsRect();
  window = CreateWindowExA(
      fixed.ExStyle | changeable.ExStyle, ClassNameOf(kind), control.Text().c_str(),
      fixed.Style | changeable.Style | state, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
      parentWindow, isForm ? nullptr : reinterpret_cast<HMENU>(static_cast<INT_PTR>(commandId)),
      ToolkitModule(), nullptr);
  if (window == nullptr) {
    throw std::runtime_error("Cannot create the window of '" + control.Name() + "' (error " +
                             std::to_string(GetLastError()) + ")");
  }
  AddPeer(*this);
  try {
    TakeOverControl();
  } catch (...) {
    // The destructor does not run for a peer that was never made.
    DestroyTheWindow();
    throw;
  }
}

// What the new window takes over from its control beyond its styles, text and place.
void TWin32WindowPeer::TakeOverControl() {
  ApplyFont();
  ApplyName();
  if (kind == TWindowKind::wkEdit || kind == TWindowKind::wkMemo) {
    // As much text as the edit can hold, typed or pasted.
    SendMessageA(window, EM_SETLIMITTEXT, 0, 0);
  }
  if (kind == TWindowKind::wkCheckBox) {
    SetChecked(static_cast<const TCheckBox&>(control).Checked());
  }
  if (kind == TWindowKind::wkLabel) {
    FitToText();
  }
  if (kind == TWindowKind::wkForm) {
    FollowWindow();
  }
}

TWin32WindowPeer::~TWin32WindowPeer() {
  DestroyTheWindow();
}

// The window leaves the lookup first, so that the messages of its destruction reach no control.
void TWin32WindowPeer::DestroyTheWindow() {
  RemovePeer(*this);
  if (nameAtom != 0) {
    RemovePropA(window, automation::kNameProperty);
    GlobalDeleteAtom(nameAtom);
  }
  DestroyWindow(window);
}

void TWin32WindowPeer::Place() {
  const TRect bounds = control.BoundsRect();
  if (kind == TWindowKind::wkLabel) {
    FitToText();
    return;
  }
  ::MoveWindow(window, bounds.Left, bounds.Top, bounds.Width, bounds.Height, TRUE);
}

void TWin32WindowPeer::Restyle() {
  ApplyStyles();
  ApplyFont();
  ApplyName();
  if (kind == TWindowKind::wkLabel) {
    FitToText();
  }
  InvalidateRect(window, nullptr, TRUE);
}

void TWin32WindowPeer::OrderChildren(const std::vector<TControl*>& tabOrder) {
  HWND previous = HWND_TOP;
  for (const TControl* child : tabOrder) {
    if (child->WindowPeer() == nullptr) {
      continue;
    }
    HWND childWindow = PeerOf(*child).window;
    SetWindowPos(childWindow, previous, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    previous = childWindow;
  }
}

std::string TWin32WindowPeer::Text() const {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied));
  return text;
}

void TWin32WindowPeer::SetText(const std::string& text) {
  SetWindowTextA(window, text.c_str());
  if (kind == TWindowKind::wkLabel) {
    FitToText();
  }
}

bool TWin32WindowPeer::Visible() const {
  return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TWin32WindowPeer::SetVisible(bool visible) {
  ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

// Activation gives the focus back to the form's control that had it (RestoreFocus).
void TWin32WindowPeer::BringToFront() {
  if (kind != TWindowKind::wkForm) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  if (IsIconic(window)) {
    ShowWindow(window, SW_RESTORE);
  }
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
}

void TWin32WindowPeer::TakeFocus() {
  if (TWin32WindowPeer* form = PeerOfWindow(GetAncestor(window, GA_ROOT))) {
    form->SetSavedFocus(window);
  }
  SetFocus(window);
  if ((SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageA(window, EM_SETSEL, 0, -1);
  }
}

bool TWin32WindowPeer::Enabled() const {
  return IsWindowEnabled(window) != FALSE;
}

// A control disabled while it has the focus first hands the focus on to the next control of its
// form, as keyboard navigation would: disabled, it would leave the focus nowhere, and the form
// would take no more keys (the Find button is disabled by its own click, and Esc must still reach
// the form during the search, and typing the memo after it).
void TWin32WindowPeer::SetEnabled(bool enabled) {
  if (!enabled && GetFocus() == window) {
    HWND form = GetAncestor(window, GA_ROOT);
    HWND next = GetNextDlgTabItem(form, window, FALSE);
    if (next != nullptr && next != window) {
      SetFocus(next);
    }
  }
  EnableWindow(window, enabled ? TRUE : FALSE);
}

bool TWin32WindowPeer::Checked() const {
  return SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TWin32WindowPeer::SetChecked(bool checked) {
  SendMessageA(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

TRect TWin32WindowPeer::ClientRect() const {
  RECT client{};
  GetClientRect(window, &client);
  return TRect{0, 0, client.right, client.bottom};
}

void TWin32WindowPeer::FollowWindow() {
  if (IsIconic(window)) {
    return;
  }
  RECT outer{};
  GetWindowRect(window, &outer);
  KeepBounds(control,
             TRect{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top});
  if (control.WindowPeer() == this) {
    static_cast<TWinControl&>(control).Realign();
  }
}

// Only the bits that the control's properties govern change; the window keeps the rest, such as
// its visibility and enabled state and what the system added itself.
void TWin32WindowPeer::ApplyStyles() {
  const TWindowStyle wanted = ChangeableStyleOf(control, kind);
  const TWindowStyle mask = ChangeableMaskOf(kind);
  if (kind == TWindowKind::wkButton) {
    SendMessageA(window, BM_SETSTYLE, wanted.Style & BS_TYPEMASK, TRUE);
  }
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
  const DWORD newStyle = (style & ~mask.Style) | wanted.Style;
  const DWORD newExStyle = (exStyle & ~mask.ExStyle) | wanted.ExStyle;
  if (newStyle == style && newExStyle == exStyle) {
    return;
  }
  SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(newStyle));
  SetWindowLongPtrA(window, GWL_EXSTYLE, static_cast<LONG_PTR>(newExStyle));
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32WindowPeer::ApplyFont() {
  if (!DrawsText(kind)) {
    return;
  }
  std::shared_ptr<void> next = FontHandle(control.Font());
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(next.get()), TRUE);
  font = std::move(next);
}

// The component name travels as a global atom in a window property, where the automation of
// another module reads it.
void TWin32WindowPeer::ApplyName() {
  const ATOM next = control.Name().empty() ? 0 : GlobalAddAtomA(control.Name().c_str());
  if (next != 0) {
    SetPropA(window, automation::kNameProperty,
             reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(next)));
  } else {
    RemovePropA(window, automation::kNameProperty);
  }
  if (nameAtom != 0) {
    GlobalDeleteAtom(nameAtom);
  }
  nameAtom = next;
}

// A label is as large as its text in its font, as a label that sizes itself; an empty label
// keeps the height of a line.
void TWin32WindowPeer::FitToText() {
  const std::string text = Text();
  HDC dc = GetDC(window);
  HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(font.get()));
  RECT extent{};
  DrawTextA(dc, text.empty() ? " " : text.c_str(), -1, &extent,
            DT_CALCRECT | DT_LEFT | DT_EXPANDTABS);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  TRect bounds = control.BoundsRect();
  bounds.Width = text.empty() ? 0 : extent.right;
  bounds.Height = extent.bottom;
  KeepBounds(control, bounds);
  ::MoveWindow(window, bounds.Left, bounds.Top, bounds.Width, bounds.Height, TRUE);
}

// The ids count up within the form that holds the control, from above the ids of the standard
// dialog commands (IDOK, IDCANCEL, ...), which keyboard navigation sends the form.
int TWin32WindowPeer::NextCommandId() {
  TWin32WindowPeer& form = PeerOf(RootOf(control));
  const int id = form.nextCommandId;
  form.nextCommandId = id >= 0x7FFF ? 100 : id + 1;
  return id;
}

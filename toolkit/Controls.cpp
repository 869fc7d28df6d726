// Controls: parent links, bounds with alignment, fonts, click events and tab order, and the
// hand-over of their state to and from the window that realises them.
// Entry points: TControl::SetBounds, TWinControl::Realign. Tests: tests/toolkit/ControlsTest.cpp
#include "toolkit/Controls.h"

#include "toolkit/Forms.h"
#include "toolkit/WindowPeer.h"

#include <algorithm>
#include <stdexcept>

namespace {

template <typename T>
void EraseValue(std::vector<T*>& list, T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  SetParent(nullptr);
  peer.reset();
}

void TControl::SetParent(TWinControl* value) {
  if (value == parent) {
    return;
  }
  for (const TWinControl* p = value; p != nullptr; p = p->parent) {
    if (p == this) {
      throw std::invalid_argument("A control cannot be its own parent");
    }
  }
  // The window belongs to the old parent's window.
  DestroyWindowPeers();
  if (parent != nullptr) {
    parent->RemoveControl(this);
  }
  parent = value;
  if (parent != nullptr) {
    parent->InsertControl(this);
    if (parent->peer != nullptr) {
      CreateWindowPeers();
      parent->OrderChildWindows();
    }
    if (align != TAlign::alNone) {
      parent->Realign();
    }
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  bounds = TRect{left, top, std::max(width, 0), std::max(height, 0)};
  if (peer != nullptr) {
    peer->Place();
  }
  BoundsChanged();
  // An aligned control that changes its size makes the parent place its children again; the
  // parent's own placing does not come back here.
  if (parent != nullptr && align != TAlign::alNone && !parent->aligning) {
    parent->Realign();
  }
}

void TControl::SetAlign(TAlign value) {
  align = value;
  if (parent != nullptr) {
    parent->Realign();
  }
}

bool TControl::Visible() const {
  return peer != nullptr ? peer->Visible() : visible;
}

void TControl::SetVisible(bool value) {
  visible = value;
  if (peer != nullptr) {
    peer->SetVisible(value);
  }
}

void TControl::BringToFront() {
  if (peer != nullptr) {
    peer->BringToFront();
  }
}

bool TControl::Enabled() const {
  return peer != nullptr ? peer->Enabled() : enabled;
}

void TControl::SetEnabled(bool value) {
  enabled = value;
  if (peer != nullptr) {
    peer->SetEnabled(value);
  }
}

std::string TControl::Text() const {
  return peer != nullptr ? peer->Text() : text;
}

void TControl::SetText(const std::string& value) {
  text = value;
  if (peer != nullptr) {
    peer->SetText(value);
  }
}

bool TControl::EnabledWithParents() const {
  for (const TControl* c = this; c != nullptr; c = c->parent) {
    if (!c->Enabled()) {
      return false;
    }
  }
  return true;
}

const TFont& TControl::Font() const {
  if (parentFont && parent != nullptr) {
    return parent->Font();
  }
  return font;
}

void TControl::SetFont(const TFont& value) {
  font = value;
  parentFont = false;
  FontChanged();
}

void TControl::SetParentFont(bool value) {
  parentFont = value;
  FontChanged();
}

void TControl::Restyle() {
  if (peer != nullptr) {
    peer->Restyle();
  }
}

void TControl::CreateWindowPeers() {
  peer = CreateWindowPeer(*this);
}

void TControl::DestroyWindowPeers() {
  if (peer != nullptr) {
    KeepWindowState();
    peer.reset();
  }
}

void TControl::KeepWindowState() {
  text = peer->Text();
  visible = peer->Visible();
  enabled = peer->Enabled();
}

void TControl::Click() {
  TEventScope scope;
  if (onClick) {
    onClick(this);
  }
}

void TControl::KeyDown(uint16_t& key) {
  TEventScope scope;
  if (onKeyDown) {
    onKeyDown(this, key);
  }
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Each child leaves this list as it is destroyed.
  while (!controls.empty()) {
    delete controls.back();
  }
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) {
    throw std::out_of_range("Control index out of bounds (" + std::to_string(index) + ")");
  }
  return controls[index];
}

int TWinControl::TabOrder() const {
  if (Parent() == nullptr) {
    return -1;
  }
  const auto& siblings = Parent()->tabList;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (Parent() == nullptr) {
    return;
  }
  auto& siblings = Parent()->tabList;
  EraseValue(siblings, static_cast<TControl*>(this));
  const int place = std::clamp(value, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + place, this);
  Parent()->OrderChildWindows();
}

void TWinControl::SetFocus() {
  if (WindowPeer() != nullptr) {
    WindowPeer()->TakeFocus();
  }
}

void TWinControl::SetTabStop(bool value) {
  tabStop = value;
  Restyle();
}

void TWinControl::OrderChildWindows() {
  if (WindowPeer() != nullptr) {
    WindowPeer()->OrderChildren(tabList);
  }
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* child : controls) {
    if (child->ParentFont()) {
      child->FontChanged();
    }
  }
}

// The children's windows are made inside this one, then placed in tab order and aligned in the
// window's real client area.
void TWinControl::CreateWindowPeers() {
  TControl::CreateWindowPeers();
  if (WindowPeer() == nullptr) {
    return;
  }
  for (TControl* child : controls) {
    child->CreateWindowPeers();
  }
  OrderChildWindows();
  Realign();
}

// Child windows go before their parent's, each keeping what it held.
void TWinControl::DestroyWindowPeers() {
  for (TControl* child : controls) {
    child->DestroyWindowPeers();
  }
  TControl::DestroyWindowPeers();
}

std::vector<TWinControl*> TWinControl::TabOrderList() const {
  std::vector<TWinControl*> list;
  CollectTabOrder(list);
  return list;
}

void TWinControl::CollectTabOrder(std::vector<TWinControl*>& list) const {
  for (TControl* entry : tabList) {
    auto* child = static_cast<TWinControl*>(entry);
    if (child->tabStop) {
      list.push_back(child);
    }
    child->CollectTabOrder(list);
  }
}

void TWinControl::BoundsChanged() {
  Realign();
}

TRect TWinControl::ClientRect() const {
  return TRect{0, 0, Width(), Height()};
}

void TWinControl::Realign() {
  if (aligning) {
    return;
  }
  aligning = true;
  TRect space = ClientRect();
  // Strips keep their heights, also when the space is too small for them.
  for (TControl* child : controls) {
    if (child->Align() == TAlign::alTop) {
      const int height = child->Height();
      child->SetBounds(space.Left, space.Top, space.Width, height);
      space.Top += height;
      space.Height -= height;
    }
  }
  for (TControl* child : controls) {
    if (child->Align() == TAlign::alBottom) {
      const int height = child->Height();
      child->SetBounds(space.Left, space.Top + space.Height - height, space.Width, height);
      space.Height -= height;
    }
  }
  for (TControl* child : controls) {
    if (child->Align() == TAlign::alClient) {
      child->SetBounds(space.Left, space.Top, space.Width, space.Height);
    }
  }
  aligning = false;
}

void TWinControl::InsertControl(TControl* control) {
  controls.push_back(control);
  if (dynamic_cast<TWinControl*>(control) != nullptr) {
    tabList.push_back(control);
  }
}

// Called also from the destructor of the control that leaves, so the control is only compared,
// never examined.
void TWinControl::RemoveControl(TControl* control) {
  EraseValue(controls, control);
  EraseValue(tabList, control);
}

// Controls: parent links, bounds with alignment, fonts, click events and tab order.
// Entry points: TControl::SetBounds, TWinControl::Realign. Tests: tests/toolkit/ControlsTest.cpp
#include "toolkit/Controls.h"

#include "toolkit/Forms.h"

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
  if (parent != nullptr) {
    parent->RemoveControl(this);
  }
  parent = value;
  if (parent != nullptr) {
    parent->InsertControl(this);
    if (align != TAlign::alNone) {
      parent->Realign();
    }
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  bounds = TRect{left, top, std::max(width, 0), std::max(height, 0)};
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

bool TControl::EnabledWithParents() const {
  for (const TControl* c = this; c != nullptr; c = c->parent) {
    if (!c->enabled) {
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
}

void TControl::Click() {
  TEventScope scope;
  if (onClick) {
    onClick(this);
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

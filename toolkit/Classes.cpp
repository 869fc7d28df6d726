// The toolkit's base objects: component ownership and the string list's line splitting.
// Entry points: TComponent::~TComponent, TStringList::SetText. Tests: tests/toolkit/ClassesTest.cpp
#include "toolkit/Classes.h"

#include "toolkit/LineBreaks.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

TObject::~TObject() = default;

TComponent::TComponent(TComponent* owner) : owner(owner) {
  if (owner != nullptr) {
    owner->components.push_back(this);
  }
}

TComponent::~TComponent() {
  // Each owned component removes itself from this list as it goes.
  while (!components.empty()) {
    delete components.back();
  }
  if (owner != nullptr) {
    auto& siblings = owner->components;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TComponent::SetName(const std::string& value) {
  name = value;
  NameChanged();
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) {
    throw std::out_of_range("Component index out of bounds (" + std::to_string(index) + ")");
  }
  return components[index];
}

TComponent* TComponent::FindComponent(const std::string& componentName) const {
  if (componentName.empty()) {
    return nullptr;
  }
  for (TComponent* component : components) {
    if (component->name == componentName) {
      return component;
    }
  }
  return nullptr;
}

const std::string& TStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items[index];
}

// The string list's rule differs from a text buffer's at the end: a final break ends the last
// item and adds no empty one (a buffer's lines get an empty last line there), so an item is
// added at a break, and at the end only when chars follow the last break.
void TStringList::SetText(const std::string& text) {
  items.clear();
  std::string item;
  TLineSplitter().Feed(
      text, [&](std::string_view chars) { item.append(chars); },
      [&] { items.push_back(std::exchange(item, std::string())); });
  if (!item.empty()) {
    items.push_back(std::move(item));
  }
}

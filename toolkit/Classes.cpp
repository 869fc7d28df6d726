// The toolkit's base objects: component ownership and the string list's line splitting.
// Entry points: TComponent::~TComponent, TStringList::SetText. Tests: tests/toolkit/ClassesTest.cpp
#include "toolkit/Classes.h"

#include <algorithm>
#include <stdexcept>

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

void TStringList::SetText(const std::string& text) {
  items.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
      items.push_back(text.substr(pos));
      break;
    }
    items.push_back(text.substr(pos, end - pos));
    pos = end + 1;
    if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') {
      ++pos;
    }
  }
}

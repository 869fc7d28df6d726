// The toolkit's base objects: TObject, TComponent (ownership and names) and TStringList.
// Entry points: TComponent, TStringList::SetText. Tests: tests/toolkit/ClassesTest.cpp
#pragma once

#include "toolkit/ToolkitApi.h"

#include <functional>
#include <string>
#include <vector>

class TOOLKIT_API TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// A component belongs to its owner, which destroys it; a component destroyed before its owner
// leaves the owner's list. Names are looked up among the components that an owner owns.
class TOOLKIT_API TComponent : public TObject {
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner; }
  const std::string& Name() const { return name; }
  void SetName(const std::string& value);
  int ComponentCount() const { return static_cast<int>(components.size()); }
  TComponent* Components(int index) const;
  // The owned component of that name, or none.
  TComponent* FindComponent(const std::string& componentName) const;

protected:
  virtual void NameChanged() {}

private:
  TComponent* owner;
  std::string name;
  std::vector<TComponent*> components;
};

// An ordered, unsorted list of strings that keeps duplicates.
class TOOLKIT_API TStringList : public TObject {
public:
  int Count() const { return static_cast<int>(items.size()); }
  const std::string& Strings(int index) const;
  void Add(const std::string& item) { items.push_back(item); }
  void Clear() { items.clear(); }
  // Replaces the items by the lines of text: an item runs up to the next CR or LF, a CR LF
  // counts as one break, and a break at the very end adds no empty item.
  void SetText(const std::string& text);

private:
  std::vector<std::string> items;
};

// The toolkit's base objects: ownership of components and the string list's text assignment.
// Covers toolkit/Classes.cpp.
#include "toolkit/Classes.h"

#include <gtest/gtest.h>

namespace {

struct TSplitCase {
  const char* text;
  std::vector<std::string> items;
};

std::vector<std::string> Items(const TStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) {
    items.push_back(list.Strings(i));
  }
  return items;
}

TEST(StringList, TextAssignmentSplitsAtLineBreaks) {
  // A final break ends the last line and opens no new one, so "a\r\n" gives one item and
  // "a\r\n\r\n" gives two, the second empty. CR LF counts once, while LF followed by CR counts as
  // two breaks.
  const TSplitCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\na", {"", "a"}},
      {" a \r\n b", {" a ", " b"}},
  };
  TStringList list;
  for (const TSplitCase& c : cases) {
    // The list is shared by all cases. This item must be gone after the assignment, even when the
    // empty text puts nothing in its place.
    list.Add("old");
    list.SetText(c.text);
    EXPECT_EQ(Items(list), c.items) << testing::PrintToString(c.text);
  }
}

TEST(StringList, KeepsOrderAndDuplicatesAndRefusesBadIndexes) {
  TStringList list;
  list.Add("b");
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "a", "b"}));
  EXPECT_THROW(list.Strings(3), std::out_of_range);
  EXPECT_THROW(list.Strings(-1), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// Counts the destruction of a component.
class TCounted : public TComponent {
public:
  TCounted(TComponent* owner, int& destroyed) : TComponent(owner), destroyed(destroyed) {}
  ~TCounted() override { ++destroyed; }

private:
  // Refers to the test's own counter, which therefore has to outlive the component.
  int& destroyed;
};

TEST(Component, OwnerDestroysWhatItOwnsAndFindsItByName) {
  int destroyed = 0;
  auto* owner = new TComponent(nullptr);
  auto* first = new TCounted(owner, destroyed);
  first->SetName("first");
  auto* grandchild = new TCounted(first, destroyed);
  auto* second = new TCounted(owner, destroyed);
  second->SetName("second");
  EXPECT_EQ(owner->FindComponent("second"), second);
  EXPECT_EQ(owner->FindComponent("missing"), nullptr);
  EXPECT_EQ(owner->FindComponent(""), nullptr);
  EXPECT_EQ(grandchild->Owner(), first);

  // Deleting an owned component directly has to take it off its owner's list; otherwise deleting
  // the owner would destroy it a second time.
  delete second;
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->FindComponent("second"), nullptr);
  EXPECT_THROW(owner->Components(1), std::out_of_range);
  delete owner;
  // One for second, deleted by hand, one for first, which goes with owner, and one for grandchild,
  // which goes with first.
  EXPECT_EQ(destroyed, 3);
}

} // namespace

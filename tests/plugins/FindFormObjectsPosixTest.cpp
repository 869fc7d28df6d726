// The search form's layout, looks and resizing, read from its toolkit objects. Linux only: there
// the toolkit is one shared library that the test host shares with the plug-in; on Windows the
// plug-in's toolkit lives inside FileFind.dll and the host reaches it only through messages.
// Covers plugins/Unit1.cpp.
#include "TestHost.h"

#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"

namespace {

// Compares the places, texts, fonts and tab order of the form's objects with fixed values.
// FindForm gets the form from the window, so each test calls ShowWindow before anything else.
// Single components are then reached by name through Control, which throws for an unknown name, so
// its callers can use the reference without a null check.
class FindFormObjectsTest : public THostTest {
protected:
  TControl& Control(const std::string& name) {
    TForm* form = FindForm(window);
    if (name == form->Name()) {
      return *form;
    }
    // The cast gives null both for a missing name and for a component that is no control, so one
    // check covers the two.
    auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
    if (control == nullptr) {
      throw std::runtime_error("no control " + name);
    }
    return *control;
  }
};

// Layout

struct TLayoutCase {
  const char* name;
  const char* parent;
  // Left, top, width and height, counted from the parent's corner: edSearch is at 0, 0 although
  // its panel begins 83 down.
  TRect bounds;
  const char* text;
};

TEST_F(FindFormObjectsTest, LayoutHoldsTheDesignedPlacesSizesAndInitialTexts) {
  ShowWindow();
  // The heights depend on each other: Panel4 and Panel3 fill Panel1 (83 + 116 = 199), and Panel2
  // begins where Panel1 ends. A change to one strip therefore changes several rows.
  const TLayoutCase cases[] = {
      {form1::Panel1, form1::Form1, {0, 0, 353, 199}, ""},
      {form1::Panel4, form1::Panel1, {0, 0, 353, 83}, ""},
      {form1::lblFileType, form1::Panel4, {2, 6, 0, 0}, "File Type"},
      {form1::edFileType, form1::Panel4, {48, 0, 297, 21}, "*.*"},
      {form1::lblFolder, form1::Panel4, {2, 28, 0, 0}, "Folder"},
      {form1::edFolder, form1::Panel4, {48, 24, 297, 21}, ""},
      {form1::cbAllOpenFiles, form1::Panel4, {2, 50, 89, 17}, "All Open Files"},
      {form1::cbRegex, form1::Panel4, {94, 50, 57, 17}, "Regex"},
      {form1::cbCaseSensitive, form1::Panel4, {150, 50, 97, 17}, "Case Sensitive"},
      {form1::lblSearch, form1::Panel4, {2, 70, 0, 0}, "Search: "},
      {form1::Panel3, form1::Panel1, {0, 83, 353, 116}, ""},
      {form1::edSearch, form1::Panel3, {0, 0, 353, 116}, ""},
      {form1::Panel2, form1::Form1, {0, 199, 353, 27}, ""},
      {form1::bFind, form1::Panel2, {2, 2, 75, 25}, "&Find"},
      {form1::lblWarning, form1::Panel2, {80, 8, 0, 0}, ""},
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TControl& control = Control(c.name);
    ASSERT_NE(control.Parent(), nullptr);
    EXPECT_EQ(control.Parent()->Name(), c.parent);
    const TRect bounds = control.BoundsRect();
    EXPECT_EQ(bounds.Left, c.bounds.Left);
    EXPECT_EQ(bounds.Top, c.bounds.Top);
    EXPECT_EQ(bounds.Width, c.bounds.Width);
    EXPECT_EQ(bounds.Height, c.bounds.Height);
    EXPECT_EQ(control.Text(), c.text);
    EXPECT_TRUE(control.Enabled());
    // Only panels have a bevel; for other controls the cast gives null and the check is skipped.
    if (auto* panel = dynamic_cast<const TPanel*>(&control)) {
      EXPECT_EQ(panel->BevelOuter(), TPanelBevel::bvNone);
    }
  }
}

TEST_F(FindFormObjectsTest, FormLooksAsDesigned) {
  ShowWindow();
  TForm& form = *FindForm(window);
  EXPECT_EQ(form.Caption(), "File Find");
  EXPECT_EQ(form.BorderStyle(), TFormBorderStyle::bsSizeToolWin);
  EXPECT_TRUE(form.BorderIcons().SystemMenu);
  EXPECT_TRUE(form.BorderIcons().Minimize);
  EXPECT_EQ(form.Color(), clBtnFace);
  EXPECT_EQ(form.Font().Name, "MS Shell Dlg 2");
  EXPECT_EQ(form.Font().Height, -11);
  EXPECT_FALSE(Control(form1::lblFolder).Font().Bold);
  EXPECT_TRUE(Control(form1::lblWarning).Font().Bold);
  ASSERT_NE(form.DefaultButton(), nullptr);
  EXPECT_EQ(form.DefaultButton()->Name(), form1::bFind);
  std::vector<std::string> tabOrder;
  for (const TWinControl* control : form.TabOrderList()) {
    tabOrder.push_back(control->Name());
  }
  // The order is not that of the places on the form: the search memo comes first, and the folder
  // comes before the file type that stands above it.
  EXPECT_EQ(tabOrder, (std::vector<std::string>{form1::edSearch, form1::edFolder, form1::edFileType,
                                                form1::cbAllOpenFiles, form1::cbRegex,
                                                form1::cbCaseSensitive, form1::bFind}));
}

TEST_F(FindFormObjectsTest, ResizingResizesTheMemoAndKeepsTheStrips) {
  ShowWindow();
  MoveWindow(window, 0, 0, 500, 400, true);
  const TRect memo = Control(form1::edSearch).BoundsRect();
  EXPECT_EQ(memo.Width, 500);
  // The memo gets what the two strips leave: 400 - 83 - 27 = 290.
  EXPECT_EQ(memo.Height, 400 - 83 - 27);
  EXPECT_EQ(Control(form1::Panel4).Height(), 83);
  // The lower strip moves with the bottom edge, 400 - 27 = 373, and keeps its height.
  EXPECT_EQ(Control(form1::Panel2).Top(), 373);
  EXPECT_EQ(Control(form1::Panel2).Height(), 27);
  EXPECT_EQ(Control(form1::bFind).BoundsRect().Width, 75);
  EXPECT_EQ(Control(form1::edFolder).Left(), 48);
}

} // namespace

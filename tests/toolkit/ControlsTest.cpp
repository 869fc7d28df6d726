// Controls: alignment of strips and client areas, panel bevels, tab order, enabled state through
// parents, fonts, check boxes and the destruction of children. Covers toolkit/Controls.cpp,
// toolkit/StdCtrls.cpp and toolkit/ExtCtrls.cpp.
#include "toolkit/Controls.h"
#include "tests/toolkit/NewControl.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Compares side by side instead of as a whole, so that a failure tells which side of which control
// is off.
void ExpectBounds(const TControl& control, TRect expected) {
  const TRect bounds = control.BoundsRect();
  EXPECT_EQ(bounds.Left, expected.Left) << control.Name();
  EXPECT_EQ(bounds.Top, expected.Top) << control.Name();
  EXPECT_EQ(bounds.Width, expected.Width) << control.Name();
  EXPECT_EQ(bounds.Height, expected.Height) << control.Name();
}

class ControlsTest : public ::testing::Test {
protected:
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
};

TEST_F(ControlsTest, StripsKeepTheirHeightsAndTheClientTakesTheRest) {
  form->SetBounds(0, 0, 300, 200);
  // The client is created and aligned before the strips exist, so its final place must not depend
  // on the order of creation.
  auto* client = NewControl<TPanel>(*form, *form, "client");
  client->SetBevelOuter(TPanelBevel::bvNone);
  client->SetAlign(TAlign::alClient);
  auto* top = NewControl<TPanel>(*form, *form, "top");
  top->SetBounds(0, 0, 10, 30);
  top->SetAlign(TAlign::alTop);
  auto* bottom = NewControl<TPanel>(*form, *form, "bottom");
  // Of these bounds only the height of 20 survives the alignment: the strip moves to the form's
  // lower edge, at 200 - 20 = 180, and takes the full width.
  bottom->SetBounds(5, 5, 10, 20);
  bottom->SetAlign(TAlign::alBottom);
  auto* placed = NewControl<TButton>(*form, *bottom, "placed");
  // Without an alignment the button keeps its bounds through every resize, although at 25 high it
  // is taller than its strip.
  placed->SetBounds(2, 2, 75, 25);
  ExpectBounds(*top, {0, 0, 300, 30});
  ExpectBounds(*bottom, {0, 180, 300, 20});
  // The client starts below the top strip and gets 200 - 30 - 20 = 150.
  ExpectBounds(*client, {0, 30, 300, 150});

  form->SetBounds(0, 0, 400, 300);
  ExpectBounds(*top, {0, 0, 400, 30});
  ExpectBounds(*bottom, {0, 280, 400, 20});
  ExpectBounds(*client, {0, 30, 400, 250});
  ExpectBounds(*placed, {2, 2, 75, 25});

  // Too small for the strips: they keep their heights, and get them back when it grows.
  form->SetBounds(0, 0, 100, 40);
  ExpectBounds(*top, {0, 0, 100, 30});
  // The strips need 30 + 20 = 50 of the 40 there are. The client's height stops at 0 and doesn't
  // become -10.
  EXPECT_EQ(client->Height(), 0);
  form->SetBounds(0, 0, 100, 100);
  ExpectBounds(*top, {0, 0, 100, 30});
  ExpectBounds(*bottom, {0, 80, 100, 20});
  ExpectBounds(*client, {0, 30, 100, 50});
}

TEST_F(ControlsTest, BevelNarrowsThePanelsClientArea) {
  auto* panel = NewControl<TPanel>(*form, *form, "panel");
  panel->SetBounds(0, 0, 100, 50);
  auto* memo = NewControl<TMemo>(*form, *panel, "memo");
  memo->SetAlign(TAlign::alClient);
  // A new panel has a bevel one pixel wide on each side, which leaves 100 - 2 by 50 - 2 for the
  // memo.
  ExpectBounds(*memo, {1, 1, 98, 48});
  // Changing the bevel must realign the children by itself, as no SetBounds follows.
  panel->SetBevelOuter(TPanelBevel::bvNone);
  ExpectBounds(*memo, {0, 0, 100, 50});
}

TEST_F(ControlsTest, TabOrderVisitsContainersInPlace) {
  auto* upper = NewControl<TPanel>(*form, *form, "upper");
  auto* first = NewControl<TEdit>(*form, *upper, "first");
  NewControl<TLabel>(*form, *upper, "label");
  auto* second = NewControl<TCheckBox>(*form, *upper, "second");
  auto* lower = NewControl<TPanel>(*form, *form, "lower");
  NewControl<TButton>(*form, *lower, "button");
  auto* memo = NewControl<TMemo>(*form, *form, "memo");
  // Asks the form for its list on each call, so the same lambda shows the order before and after a
  // change. The panels and the label are not in it.
  auto names = [&] {
    std::vector<std::string> list;
    for (const TWinControl* control : form->TabOrderList()) {
      list.push_back(control->Name());
    }
    return list;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "button", "memo"}));
  // Tab positions count within one parent: memo goes ahead of both panels, and second goes ahead
  // of first inside upper only.
  memo->SetTabOrder(0);
  second->SetTabOrder(0);
  EXPECT_EQ(first->TabOrder(), 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"memo", "second", "first", "button"}));
  // A position past the end is cut to the last one. With memo, upper and lower in the form that is
  // 2, where lower already was, so the list stays the same.
  lower->SetTabOrder(99);
  EXPECT_EQ(lower->TabOrder(), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"memo", "second", "first", "button"}));
}

TEST_F(ControlsTest, EnabledWithParentsAndParentFonts) {
  auto* panel = NewControl<TPanel>(*form, *form, "panel");
  auto* label = NewControl<TLabel>(*form, *panel, "label");
  auto* bold = NewControl<TLabel>(*form, *panel, "bold");
  EXPECT_TRUE(label->EnabledWithParents());
  panel->SetEnabled(false);
  // The control's own flag is untouched by the parent's; only EnabledWithParents takes the
  // disabled panel into account.
  EXPECT_TRUE(label->Enabled());
  EXPECT_FALSE(label->EnabledWithParents());

  form->SetFont(TFont{"MS Shell Dlg 2", -11, false});
  // Setting a font of its own ends the label's use of the parent's font, while the other label
  // goes on taking the form's through the panel.
  bold->SetFont(TFont{"MS Shell Dlg 2", -11, true});
  EXPECT_EQ(label->Font().Name, "MS Shell Dlg 2");
  EXPECT_FALSE(label->Font().Bold);
  EXPECT_TRUE(bold->Font().Bold);
  EXPECT_FALSE(bold->ParentFont());
}

TEST_F(ControlsTest, CheckBoxFiresItsClickWhenItsStateChanges) {
  auto* box = NewControl<TCheckBox>(*form, *form, "box");
  std::vector<bool> clicks;
  box->SetOnClick([&](TObject* sender) {
    EXPECT_EQ(sender, box);
    clicks.push_back(box->Checked());
  });
  // The box starts unchecked, so this changes nothing and fires nothing, and neither does the
  // second SetChecked(true). Each Press flips the state. The handler reads the new state, which
  // gives true, false, true.
  box->SetChecked(false);
  box->SetChecked(true);
  box->SetChecked(true);
  box->Press();
  box->Press();
  EXPECT_EQ(clicks, (std::vector<bool>{true, false, true}));
}

TEST_F(ControlsTest, ParentTakesItsChildrenAlongWhoeverOwnsThem) {
  TComponent owner(nullptr);
  auto* panel = NewControl<TPanel>(*form, *form, "panel");
  // Owner and parent differ here: the edit belongs to a component outside the form but sits in the
  // form's panel.
  auto* foreign = new TEdit(&owner);
  foreign->SetParent(panel);
  EXPECT_THROW(panel->SetParent(panel), std::invalid_argument);
  delete panel;
  // The edit died with its parent and must have left its owner's list, or the owner would destroy
  // it again at the end of the test.
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(form->ControlCount(), 0);
  EXPECT_EQ(form->ComponentCount(), 0);
}

} // namespace

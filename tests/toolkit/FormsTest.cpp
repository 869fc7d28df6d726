// Forms and the window system: handles, MoveWindow, showing and closing, the default button,
// and release deferred to the end of the outermost event. Covers toolkit/Forms.cpp and
// toolkit/WindowSystem.cpp.
#include "toolkit/Forms.h"

#include "toolkit/Automation.h"
#include "toolkit/WindowSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(Forms, HandleIsMadeOnFirstUseAndLeavesWithTheForm) {
  auto* form = new TForm(nullptr);
  EXPECT_FALSE(form->HandleAllocated());
  const TWindowHandle handle = form->Handle();
  EXPECT_NE(handle, 0u);
  EXPECT_EQ(form->Handle(), handle);
  EXPECT_EQ(FindForm(handle), form);
  TForm other(nullptr);
  EXPECT_NE(other.Handle(), handle);
  delete form;
  EXPECT_EQ(FindForm(handle), nullptr);
  EXPECT_EQ(FindForm(0), nullptr);
  EXPECT_FALSE(MoveWindow(handle, 1, 2, 3, 4, true));
}

TEST(Forms, StartHiddenShowAndCloseToHidden) {
  TForm form(nullptr);
  EXPECT_FALSE(form.Visible());
  form.Show();
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(form.HandleAllocated());
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_NE(FindForm(form.Handle()), nullptr);
}

TEST(Forms, MoveWindowPlacesAndSizesTheForm) {
  TForm form(nullptr);
  EXPECT_TRUE(MoveWindow(form.Handle(), 917, 0, 353, 226, true));
  const TRect bounds = form.BoundsRect();
  EXPECT_EQ(bounds.Left, 917);
  EXPECT_EQ(bounds.Top, 0);
  EXPECT_EQ(bounds.Width, 353);
  EXPECT_EQ(bounds.Height, 226);
}

TEST(Forms, DefaultButtonIsTheOwnedButtonMarkedDefault) {
  TForm form(nullptr);
  EXPECT_EQ(form.DefaultButton(), nullptr);
  new TButton(&form);
  auto* marked = new TButton(&form);
  marked->SetDefault(true);
  EXPECT_EQ(form.DefaultButton(), marked);
}

TEST(Forms, ReleaseOutsideEventsDestroysAtOnce) {
  auto* form = new TForm(nullptr);
  const TWindowHandle handle = form->Handle();
  form->Release();
  EXPECT_EQ(FindForm(handle), nullptr);
}

TEST(Forms, ReleaseInsideEventsWaitsForTheOutermostToReturn) {
  auto* form = new TForm(nullptr);
  const TWindowHandle handle = form->Handle();
  auto* button = new TButton(form);
  button->SetOnClick([&](TObject*) {
    HandleEvent([&] {
      form->Release();
      form->Release();
    });
    EXPECT_EQ(FindForm(handle), form);
    EXPECT_EQ(button->Owner(), form);
  });
  HandleEvent([&] {
    button->Click();
    EXPECT_EQ(FindForm(handle), form);
  });
  EXPECT_EQ(FindForm(handle), nullptr);
}

TEST(Forms, ErrorLeavingAnEventGoesToTheErrorBox) {
  std::vector<std::string> errors;
  automation::SetErrorBoxHandler([&](const std::string& text) { errors.push_back(text); });
  HandleEvent([] { throw std::runtime_error("Cannot open file x"); });
  HandleEvent([] { throw 42; });
  HandleEvent([] {});
  automation::SetErrorBoxHandler(nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"Cannot open file x", "Unknown exception"}));
}

} // namespace

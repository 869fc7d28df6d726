// Forms and the window system: handles, MoveWindow, showing and closing, the default button,
// the key preview, and release deferred to the end of the outermost event. Covers toolkit/Forms.cpp
// and toolkit/WindowSystemPosix.cpp.
#include "toolkit/Forms.h"

#include "toolkit/Automation.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/WindowSystem.h"

#include "tests/toolkit/NewControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Works on forms directly and uses FindForm to ask whether one still exists, since a pointer to a
// deleted form must not be read. HandleEvent runs a piece of code as one event and may be nested.
// It decides when a released form is destroyed and where an exception ends up.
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
  // Left unmarked and made first, so picking simply the first button would fail the test.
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

// Three levels run here: the outer event, the click inside it and an event inside the click's
// handler. Release is called twice in the innermost, yet the form must be destroyed once, after
// the outer event returns. Destroying it earlier would delete the button while its own handler is
// running.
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
  // A thrown value that is no std::exception carries no text, so the box shows "Unknown
  // exception". The empty event after it adds no entry.
  HandleEvent([] { throw 42; });
  HandleEvent([] {});
  automation::SetErrorBoxHandler(nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"Cannot open file x", "Unknown exception"}));
}

// A key pressed in a control reaches the form first while its KeyPreview holds; a handler that
// sets the key to 0 consumes it.
TEST(Forms, KeyPreviewShowsTheFormEachKeyFirst) {
  // Each row gives the form's preview flag, whether its handler consumes, where the key is
  // pressed, who must see it and the key's value afterwards. With preview and consuming both on,
  // the form sets the key to 0, so the edit is skipped and the caller gets 0 back.
  const struct {
    bool preview;
    bool formConsumes;
    bool pressedOnTheForm;
    std::vector<std::string> seen;
    uint16_t keyAfter;
  } cases[] = {
      {false, false, false, {"edit"}, vkEscape},
      {false, true, false, {"edit"}, vkEscape}, // the form sees nothing, so consumes nothing
      {true, false, false, {"form", "edit"}, vkEscape},
      {true, true, false, {"form"}, 0},
      {true, false, true, {"form"}, vkEscape}, // the form's own key reaches it once
      {false, false, true, {"form"}, vkEscape},
  };
  for (const auto& c : cases) {
    TForm form(nullptr);
    auto* panel = NewControl<TPanel>(form, form, "panel");
    auto* edit = NewControl<TEdit>(form, *panel, "edit");
    std::vector<std::string> seen;
    form.SetKeyPreview(c.preview);
    form.SetOnKeyDown([&](TObject* sender, uint16_t& key) {
      EXPECT_EQ(sender, &form);
      seen.push_back("form");
      if (c.formConsumes) {
        key = 0;
      }
    });
    edit->SetOnKeyDown([&](TObject* sender, uint16_t& key) {
      EXPECT_EQ(sender, edit);
      EXPECT_EQ(key, vkEscape);
      seen.push_back("edit");
    });
    uint16_t key = vkEscape;
    // The cast gives both branches of the conditional a common type, TControl.
    DeliverKeyDown(c.pressedOnTheForm ? static_cast<TControl&>(form) : *edit, key);
    EXPECT_EQ(seen, c.seen) << "preview " << c.preview << ", consumes " << c.formConsumes;
    // The key is passed by reference, so its final value tells the caller whether a handler
    // consumed it.
    EXPECT_EQ(key, c.keyAfter);
  }
}

} // namespace

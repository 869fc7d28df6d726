// The automation interface: lookups by handle and name, text and check state, clicks and key
// presses (also on disabled controls), the close box, and the texts of message and error boxes
// reaching their handlers. Runs on both window systems: covers toolkit/AutomationPosix.cpp and
// toolkit/DialogsPosix.cpp, and on Win32 toolkit/AutomationWin32.cpp and toolkit/DialogsWin32.cpp.
#include "toolkit/Automation.h"

#include "tests/toolkit/NewControl.h"
#include "toolkit/Dialogs.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace automation;

// Builds a small form for each test and drives it through the automation calls, which find their
// target by window handle and control name. The results are read back through those same calls or
// straight from the control objects. Handlers installed in SetUp append to clicks, errors and
// messages, so one comparison of a list checks what ran, how often and in which order.
class AutomationTest : public ::testing::Test {
protected:
  void SetUp() override {
    form->SetName("Form1");
    form->SetCaption("Caption");
    form->SetBounds(10, 20, 300, 200);
    // A real window system clicks a control only within its area, so each has a size.
    panel = Add<TPanel>("panel", *form, {0, 0, 280, 100});
    edit = Add<TEdit>("edit", *panel, {2, 2, 200, 21});
    box = Add<TCheckBox>("box", *panel, {2, 30, 90, 17});
    button = Add<TButton>("button", *panel, {2, 60, 75, 25});
    // Placed with width and height 0: on Win32 a label takes the size of its text, so the caption
    // set next gives it an area that can be clicked.
    label = Add<TLabel>("label", *form, {2, 110, 0, 0});
    label->SetCaption("Label");
    box->SetOnClick([this](TObject*) { clicks.push_back("box"); });
    button->SetOnClick([this](TObject*) { clicks.push_back("button"); });
    form->Show();
    window = form->Handle();
    SetErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
    SetMessageBoxHandler([this](const std::string& text) { messages.push_back(text); });
  }

  // The two box handlers are held outside the fixture and capture its address. Left in place, a
  // box shown by a later test would write into vectors that are already destroyed.
  void TearDown() override {
    SetErrorBoxHandler(nullptr);
    SetMessageBoxHandler(nullptr);
  }

  // The form owns each control and the parent only decides where it sits, so the plain pointers
  // kept below need no delete and are valid as long as form is.
  template <typename T>
  T* Add(const char* name, TWinControl& parent, TRect place) {
    return NewControl<T>(*form, parent, name, place);
  }

  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TPanel* panel = nullptr;
  TEdit* edit = nullptr;
  TCheckBox* box = nullptr;
  TButton* button = nullptr;
  TLabel* label = nullptr;
  uint32_t window = 0;
  std::vector<std::string> clicks;
  std::vector<std::string> errors;
  std::vector<std::string> messages;
};

TEST_F(AutomationTest, FindsWindowsByHandleAndControlsByName) {
  EXPECT_TRUE(WindowExists(window));
  EXPECT_TRUE(WindowVisible(window));
  const TWindowBounds bounds = WindowBounds(window);
  EXPECT_EQ(bounds.Left, 10);
  EXPECT_EQ(bounds.Top, 20);
  EXPECT_EQ(bounds.Width, 300);
  EXPECT_EQ(bounds.Height, 200);
  // The form answers to its own name here, just as a control does.
  EXPECT_EQ(ControlCaption(window, "Form1"), "Caption");
  EXPECT_EQ(ControlCaption(window, "label"), "Label");

  // Deleting a real form gives a handle that was valid once. WindowExists answers false for it,
  // while the calls that need a window throw.
  auto* gone = new TForm(nullptr);
  const uint32_t goneWindow = gone->Handle();
  delete gone;
  EXPECT_FALSE(WindowExists(goneWindow));
  EXPECT_FALSE(WindowExists(0));
  EXPECT_THROW(WindowVisible(goneWindow), EAutomationError);
  EXPECT_THROW(Click(goneWindow, "button"), EAutomationError);
  EXPECT_THROW(ControlText(window, "missing"), EAutomationError);
  EXPECT_THROW(ControlText(window, ""), EAutomationError);
}

// Unlike clicks and key presses, writing text is not stopped by the disabled state. The last check
// makes sure the write did not enable the edit on the way. Label and form both have a caption, yet
// neither takes text.
TEST_F(AutomationTest, TextGoesIntoEditControlsOnlyAlsoWhenDisabled) {
  edit->SetEnabled(false);
  SetControlText(window, "edit", "typed\r\nlines");
  EXPECT_EQ(ControlText(window, "edit"), "typed\r\nlines");
  EXPECT_THROW(SetControlText(window, "label", "x"), EAutomationError);
  EXPECT_THROW(SetControlText(window, "Form1", "x"), EAutomationError);
  EXPECT_FALSE(ControlEnabled(window, "edit"));
}

// The box starts unchecked, so setting it to false changes nothing and runs no handler. Setting it
// to true records the first "box", the click that clears it again the second, and the button adds
// the third entry.
TEST_F(AutomationTest, CheckStateAndClicks) {
  SetControlChecked(window, "box", false);
  SetControlChecked(window, "box", true);
  EXPECT_TRUE(ControlChecked(window, "box"));
  Click(window, "box");
  EXPECT_FALSE(ControlChecked(window, "box"));
  Click(window, "button");
  EXPECT_EQ(clicks, (std::vector<std::string>{"box", "box", "button"}));
  EXPECT_THROW(ControlChecked(window, "button"), EAutomationError);
  EXPECT_THROW(SetControlChecked(window, "edit", true), EAutomationError);
}

// The label lies directly on the form, so a click handed on from label to form would show up as an
// extra "form" in the list.
TEST_F(AutomationTest, ClicksReachLabelsAndTheForm) {
  label->SetOnClick([this](TObject*) { clicks.push_back("label"); });
  form->SetOnClick([this](TObject*) { clicks.push_back("form"); });
  Click(window, "label");
  Click(window, "Form1");
  EXPECT_EQ(clicks, (std::vector<std::string>{"label", "form"}));
}

TEST_F(AutomationTest, ClickOnADisabledControlOrInsideADisabledParentDoesNothing) {
  button->SetEnabled(false);
  Click(window, "button");
  // Enabled again before the panel is disabled, so that only the parent's state can stop the next
  // click.
  button->SetEnabled(true);
  panel->SetEnabled(false);
  Click(window, "button");
  Click(window, "box");
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(box->Checked());
}

// The exception must be caught inside the event and must not travel out through the automation
// call. The box is set to true because it starts unchecked: setting false would not run its
// handler, and no second error would come.
TEST_F(AutomationTest, ErrorsOfHandlersGoToTheErrorBox) {
  button->SetOnClick([](TObject*) { throw std::runtime_error("handler failed"); });
  box->SetOnClick([](TObject*) { throw std::runtime_error("box failed"); });
  EXPECT_NO_THROW(Click(window, "button"));
  EXPECT_NO_THROW(SetControlChecked(window, "box", true));
  EXPECT_EQ(errors, (std::vector<std::string>{"handler failed", "box failed"}));
}

// A pressed key goes to the form's key preview, then to the control, on either window system.
TEST_F(AutomationTest, KeyPressesReachTheFormFirstThenTheControl) {
  std::vector<std::string> keys;
  // Makes a handler that notes who got which key and, if asked, consumes it by setting the key to
  // 0. The name and the flag are captured by value because the handler outlives this call; only
  // keys is shared by reference.
  const auto record = [&](const char* who, bool consume) {
    return [&keys, who, consume](TObject*, uint16_t& key) {
      keys.push_back(std::string(who) + " " + std::to_string(key));
      if (consume) {
        key = 0;
      }
    };
  };
  edit->SetOnKeyDown(record("edit", false));
  button->SetOnKeyDown(record("button", false));
  box->SetOnKeyDown(record("box", false));
  form->SetOnKeyDown(record("form", false));
  // The preview is still off, so the form's handler stays silent and this press adds just "edit
  // 27".
  PressKey(window, "edit", vkEscape);
  form->SetKeyPreview(true);
  PressKey(window, "edit", vkEscape);
  PressKey(window, "button", vkEscape);
  PressKey(window, "box", 'X');
  // From here the form consumes the key, so the press on the edit adds a single "form 27". The
  // press on the form itself adds one more, not two, although the form is both preview and target.
  form->SetOnKeyDown(record("form", true));
  PressKey(window, "edit", vkEscape);
  PressKey(window, "Form1", vkEscape);
  EXPECT_EQ(keys, (std::vector<std::string>{"edit 27", "form 27", "edit 27", "form 27", "button 27",
                                            "form 88", "box 88", "form 27", "form 27"}));
  // An Esc that nobody consumes leaves the window as it was.
  EXPECT_TRUE(WindowVisible(window));
  // Keys sent to the button and the check box must not count as clicks on them.
  EXPECT_TRUE(clicks.empty());
  EXPECT_THROW(PressKey(window, "missing", vkEscape), EAutomationError);
}

// A disabled target, or one in a disabled parent, stops the key before the preview, so not even
// the form records it. Once both are enabled, the form notes the key first and the edit's handler
// then throws, which leaves one entry in each list.
TEST_F(AutomationTest, KeyPressOnADisabledControlDoesNothingAndHandlerErrorsGoToTheErrorBox) {
  std::vector<std::string> keys;
  form->SetKeyPreview(true);
  form->SetOnKeyDown([&](TObject*, uint16_t&) { keys.push_back("form"); });
  edit->SetEnabled(false);
  PressKey(window, "edit", vkEscape);
  edit->SetEnabled(true);
  panel->SetEnabled(false);
  PressKey(window, "edit", vkEscape);
  EXPECT_TRUE(keys.empty());
  panel->SetEnabled(true);
  edit->SetOnKeyDown([](TObject*, uint16_t&) { throw std::runtime_error("key failed"); });
  EXPECT_NO_THROW(PressKey(window, "edit", vkEscape));
  EXPECT_EQ(keys, std::vector<std::string>{"form"});
  EXPECT_EQ(errors, std::vector<std::string>{"key failed"});
}

// Closing hides the form without destroying it, so the handle stays valid.
TEST_F(AutomationTest, CloseBoxHidesTheWindow) {
  CloseWindow(window);
  EXPECT_TRUE(WindowExists(window));
  EXPECT_FALSE(WindowVisible(window));
}

TEST_F(AutomationTest, BoxTextsGoToTheirHandlers) {
  ShowMessage("message");
  ShowErrorBox("error");
  EXPECT_EQ(messages, std::vector<std::string>{"message"});
  EXPECT_EQ(errors, std::vector<std::string>{"error"});
}

// The running handler must stay alive while its replacement is installed: it still uses its
// captured this for the push_back after that call. The new handler takes effect from the next box
// on.
TEST_F(AutomationTest, HandlerMayReplaceItselfWhileItRuns) {
  SetMessageBoxHandler([this](const std::string& text) {
    SetMessageBoxHandler([this](const std::string& later) { messages.push_back("new " + later); });
    messages.push_back("old " + text);
  });
  ShowMessage("one");
  ShowMessage("two");
  EXPECT_EQ(messages, (std::vector<std::string>{"old one", "new two"}));
}

} // namespace

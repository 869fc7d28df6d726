// The toolkit's Win32 side as the real windows show it: a tool window's frame and outer size,
// fonts, typed texts read back, the close box, clicks from BM_CLICK, the Enter and Alt+letter
// keys through the host's own message loop, the keys of a dialog typed through the system's
// input (Ctrl+A, Alt+Space, Space on a check box, the host's Ctrl keys), tab order, resizing, and
// the boxes seen by the automation's hook. Covers toolkit/WindowPeerWin32.cpp,
// toolkit/WindowSystemWin32.cpp, toolkit/DialogsWin32.cpp, toolkit/AutomationWin32.cpp and
// toolkit/WindowHandleWin32.h.
#include "tests/toolkit/NewControl.h"
#include "toolkit/Automation.h"
#include "toolkit/Dialogs.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/WindowHandleWin32.h"
#include "toolkit/WindowPeerWin32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ios>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

HWND WindowOf(const TControl& control) {
  return static_cast<TWin32WindowPeer*>(control.WindowPeer())->Window();
}

RECT RectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Runs the host's part: a plain message loop that knows nothing of the toolkit.
void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// A small tool window laid out as the search form is: a top strip with an edit, a check box
// and a bold label, the memo filling the middle, a bottom strip with the default button.
class WindowSystemWin32Test : public ::testing::Test {
protected:
  void SetUp() override {
    form->SetName("Form1");
    form->SetCaption("Tool");
    form->SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    form->SetBorderIcons(TBorderIcons{true, true, false});
    form->SetFont(TFont{"MS Shell Dlg 2", -11, false});
    form->SetBounds(40, 30, 353, 226);
    bottom = Strip("bottom", TAlign::alBottom, 27);
    client = Strip("client", TAlign::alClient, 0);
    top = Strip("top", TAlign::alTop, 83);
    edit = Add<TEdit>("edit", *top, {48, 0, 297, 21});
    box = Add<TCheckBox>("box", *top, {2, 50, 89, 17});
    box->SetCaption("Box");
    memo = Add<TMemo>("memo", *client, {0, 0, 0, 0});
    memo->SetAlign(TAlign::alClient);
    button = Add<TButton>("button", *bottom, {2, 2, 75, 25});
    button->SetCaption("&Find");
    button->SetDefault(true);
    warning = Add<TLabel>("warning", *bottom, {80, 8, 0, 0});
    warning->SetFont(TFont{"MS Shell Dlg 2", -11, true});
    client->SetTabOrder(0);
    top->SetTabOrder(1);
    button->SetOnClick([this](TObject*) { clicks.push_back("button"); });
    box->SetOnClick([this](TObject*) { clicks.push_back(box->Checked() ? "ticked" : "cleared"); });
    form->Show();
    window = WindowOf(*form);
  }

  TPanel* Strip(const char* name, TAlign align, int height) {
    auto* panel = Add<TPanel>(name, *form, {0, 0, 353, height});
    panel->SetBevelOuter(TPanelBevel::bvNone);
    panel->SetAlign(align);
    return panel;
  }

  template <typename T>
  T* Add(const char* name, TWinControl& parent, TRect place) {
    return NewControl<T>(*form, parent, name, place);
  }

  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TPanel* top = nullptr;
  TPanel* client = nullptr;
  TPanel* bottom = nullptr;
  TEdit* edit = nullptr;
  TCheckBox* box = nullptr;
  TMemo* memo = nullptr;
  TButton* button = nullptr;
  TLabel* warning = nullptr;
  HWND window = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(WindowSystemWin32Test, ToolWindowHasItsFrameAtItsOuterSize) {
  const RECT outer = RectOf(window);
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 30);
  EXPECT_EQ(outer.right - outer.left, 353);
  EXPECT_EQ(outer.bottom - outer.top, 226);
  EXPECT_EQ(form->Handle(), HandleOfWindow(window));

  const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            static_cast<DWORD>(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX));
  EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0u);
  EXPECT_TRUE(IsWindowVisible(window));

  // The children are placed in the client area, which the frame makes smaller than the bounds.
  RECT clientArea{};
  GetClientRect(window, &clientArea);
  EXPECT_LT(clientArea.bottom, 226);
  const RECT buttonRect = RectOf(WindowOf(*button));
  POINT corner{0, clientArea.bottom};
  ClientToScreen(window, &corner);
  EXPECT_EQ(buttonRect.top, corner.y - 27 + 2);
}

LOGFONTA FontOf(HWND window) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

TEST_F(WindowSystemWin32Test, ControlsUseTheFormsFontAndTheLabelItsBoldOne) {
  for (const TControl* control : std::initializer_list<const TControl*>{edit, memo, box, button}) {
    const LOGFONTA font = FontOf(WindowOf(*control));
    EXPECT_STREQ(font.lfFaceName, "MS Shell Dlg 2") << control->Name();
    EXPECT_EQ(font.lfHeight, -11) << control->Name();
    EXPECT_EQ(font.lfWeight, FW_NORMAL) << control->Name();
  }
  EXPECT_EQ(FontOf(WindowOf(*warning)).lfWeight, FW_BOLD);

  // A label takes the size of its text.
  EXPECT_EQ(warning->Width(), 0);
  warning->SetCaption("Warning: save files first");
  const RECT label = RectOf(WindowOf(*warning));
  EXPECT_GT(warning->Width(), 100);
  EXPECT_EQ(label.right - label.left, warning->Width());
  EXPECT_EQ(label.bottom - label.top, warning->Height());
}

TEST_F(WindowSystemWin32Test, WhatIsTypedIsWhatTextReads) {
  HWND memoWindow = WindowOf(*memo);
  SetFocus(memoWindow);
  // The character of a key comes from translating it, behind what is already queued.
  PostMessageA(memoWindow, WM_CHAR, 'a', 1);
  PostMessageA(memoWindow, WM_KEYDOWN, VK_RETURN, 1);
  PumpMessages();
  PostMessageA(memoWindow, WM_CHAR, 'b', 1);
  PumpMessages();
  EXPECT_EQ(memo->Text(), "a\r\nb");
  EXPECT_TRUE(clicks.empty()) << "Enter in the memo is a new line";

  automation::SetControlText(HandleOfWindow(window), "edit", "typed");
  EXPECT_EQ(edit->Text(), "typed");
  edit->SetText("from code");
  EXPECT_EQ(automation::ControlText(HandleOfWindow(window), "edit"), "from code");
}

// A person sizing the window stops at the form's minimum size (the system asks the window for
// its limits at each step of the sizing).
TEST_F(WindowSystemWin32Test, SizingStopsAtTheFormsMinimumSize) {
  MINMAXINFO limits{};
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_LT(limits.ptMinTrackSize.x, 270);
  form->SetMinimumSize(270, 190);
  limits = {};
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, 270);
  EXPECT_EQ(limits.ptMinTrackSize.y, 190);
}

TEST_F(WindowSystemWin32Test, CloseBoxHidesTheWindow) {
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(form->Visible());
  form->Show();
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(WindowSystemWin32Test, ButtonClicksRunTheHandlersAndTheBoxFollowsTheRealBox) {
  SendMessageA(WindowOf(*button), BM_CLICK, 0, 0);
  SendMessageA(WindowOf(*box), BM_CLICK, 0, 0);
  EXPECT_TRUE(box->Checked());
  box->SetChecked(false);
  EXPECT_EQ(SendMessageA(WindowOf(*box), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(clicks, (std::vector<std::string>{"button", "ticked", "cleared"}));

  // A person cannot tick a box inside a disabled strip.
  top->SetEnabled(false);
  automation::SetControlChecked(HandleOfWindow(window), "box", true);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(WindowSystemWin32Test, EnterAndAltLetterPressTheDefaultButtonUnlessItIsDisabled) {
  HWND editWindow = WindowOf(*edit);
  SetFocus(editWindow);
  PostMessageA(editWindow, WM_KEYDOWN, VK_RETURN, 1);
  PumpMessages();
  PostMessageA(editWindow, WM_SYSCHAR, 'f', 1 << 29);
  PumpMessages();
  EXPECT_EQ(clicks, (std::vector<std::string>{"button", "button"}));

  button->SetEnabled(false);
  PostMessageA(editWindow, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(editWindow, WM_SYSCHAR, 'f', 1 << 29);
  PumpMessages();
  EXPECT_EQ(clicks.size(), 2u);
}

// Keys that reach a form through the host's own loop go to the form's key preview before the
// dialog manager: Enter that the form consumes presses no button, and an Esc that nobody consumes
// leaves the window and its memo as they were.
TEST_F(WindowSystemWin32Test, HostLoopKeysReachTheKeyPreviewBeforeTheDialogManager) {
  std::vector<std::string> keys;
  bool consume = true;
  form->SetKeyPreview(true);
  form->SetOnKeyDown([&](TObject*, uint16_t& key) {
    keys.push_back("form " + std::to_string(key));
    if (consume) {
      key = 0;
    }
  });
  memo->SetOnKeyDown(
      [&](TObject*, uint16_t& key) { keys.push_back("memo " + std::to_string(key)); });
  HWND editWindow = WindowOf(*edit);
  SetFocus(editWindow);
  PostMessageA(editWindow, WM_KEYDOWN, VK_RETURN, 1);
  PumpMessages();
  EXPECT_TRUE(clicks.empty());
  consume = false;
  PostMessageA(editWindow, WM_KEYDOWN, VK_RETURN, 1);
  PumpMessages();
  EXPECT_EQ(clicks, std::vector<std::string>{"button"});

  HWND memoWindow = WindowOf(*memo);
  SetFocus(memoWindow);
  PostMessageA(memoWindow, WM_KEYDOWN, VK_ESCAPE, 1);
  PumpMessages();
  EXPECT_EQ(keys, (std::vector<std::string>{"form 13", "form 13", "form 27", "memo 27"}));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(IsWindow(memoWindow));
  EXPECT_TRUE(IsWindow(WindowOf(*client)));
}

TEST_F(WindowSystemWin32Test, TabVisitsTheRealWindowsInTabOrder) {
  std::vector<HWND> expected;
  for (const TWinControl* control : form->TabOrderList()) {
    expected.push_back(WindowOf(*control));
  }
  ASSERT_EQ(expected, (std::vector<HWND>{WindowOf(*memo), WindowOf(*edit), WindowOf(*box),
                                         WindowOf(*button)}));
  std::vector<HWND> visited;
  HWND current = nullptr;
  for (size_t i = 0; i < expected.size(); ++i) {
    current = GetNextDlgTabItem(window, current, FALSE);
    visited.push_back(current);
  }
  EXPECT_EQ(visited, expected);

  // The Tab key leaves the memo for the next control.
  SetFocus(WindowOf(*memo));
  PostMessageA(WindowOf(*memo), WM_KEYDOWN, VK_TAB, 1);
  PumpMessages();
  EXPECT_EQ(GetFocus(), WindowOf(*edit));
}

TEST_F(WindowSystemWin32Test, ResizingMovesTheMemoWithTheWindowAndKeepsTheStrips) {
  const RECT memoBefore = RectOf(WindowOf(*memo));
  const RECT topBefore = RectOf(WindowOf(*top));
  MoveWindow(window, 40, 30, 453, 326, TRUE);
  EXPECT_EQ(form->Width(), 453);
  EXPECT_EQ(form->Height(), 326);
  const RECT memoAfter = RectOf(WindowOf(*memo));
  EXPECT_EQ(memoAfter.right - memoAfter.left, memoBefore.right - memoBefore.left + 100);
  EXPECT_EQ(memoAfter.bottom - memoAfter.top, memoBefore.bottom - memoBefore.top + 100);
  const RECT topAfter = RectOf(WindowOf(*top));
  EXPECT_EQ(topAfter.bottom - topAfter.top, topBefore.bottom - topBefore.top);
  EXPECT_EQ(RectOf(WindowOf(*bottom)).bottom - RectOf(WindowOf(*bottom)).top, 27);
  EXPECT_EQ(RectOf(WindowOf(*edit)).right - RectOf(WindowOf(*edit)).left, 297);
}

struct TSeenBox {
  std::string kind;
  std::string text;
  std::string caption;
  HWND owner = nullptr;
};

BOOL CALLBACK FindBox(HWND candidate, LPARAM data) {
  char name[16] = {};
  GetClassNameA(candidate, name, sizeof name);
  if (std::string(name) != "#32770") {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(data) = candidate;
  return FALSE;
}

// What the hook's handler sees of the box that is up.
TSeenBox SeeBox(const std::string& kind, const std::string& text) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  char caption[64] = {};
  GetWindowTextA(box, caption, sizeof caption);
  return TSeenBox{kind, text, caption, GetWindow(box, GW_OWNER)};
}

TEST_F(WindowSystemWin32Test, BoxesAreSeenByTheHookWithTextAndKindOwnedByTheToolWindow) {
  std::vector<TSeenBox> seen;
  automation::SetMessageBoxHandler(
      [&](const std::string& text) { seen.push_back(SeeBox("message", text)); });
  automation::SetErrorBoxHandler(
      [&](const std::string& text) { seen.push_back(SeeBox("error", text)); });
  button->SetOnClick([](TObject*) {
    ShowMessage("did not find any results");
    throw std::runtime_error("Cannot open file x");
  });
  automation::Click(HandleOfWindow(window), "button");
  automation::SetMessageBoxHandler(nullptr);
  automation::SetErrorBoxHandler(nullptr);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, "message");
  EXPECT_EQ(seen[0].text, "did not find any results");
  EXPECT_EQ(seen[1].kind, "error");
  EXPECT_EQ(seen[1].text, "Cannot open file x");
  for (const TSeenBox& box : seen) {
    EXPECT_EQ(box.caption, "toolkit_windows_tests");
    EXPECT_EQ(box.owner, window);
  }
  // Both boxes were answered: none is left.
  HWND left = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&left));
  EXPECT_EQ(left, nullptr);
}

// The host pumps its messages in the middle of a long event (a search): what a person does
// meanwhile reaches the form at once.
TEST_F(WindowSystemWin32Test, WindowStaysLiveWhileAnEventPumpsMessages) {
  std::string typedMeanwhile;
  button->SetOnClick([&](TObject*) {
    button->SetEnabled(false);
    PostMessageA(WindowOf(*edit), WM_CHAR, 'x', 1);
    PostMessageA(WindowOf(*box), BM_CLICK, 0, 0);
    PostMessageA(WindowOf(*edit), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(window, WM_CLOSE, 0, 0);
    PumpMessages();
    typedMeanwhile = edit->Text();
    button->SetEnabled(true);
  });
  automation::Click(HandleOfWindow(window), "button");
  EXPECT_EQ(typedMeanwhile, "x");
  EXPECT_EQ(clicks, std::vector<std::string>{"ticked"}) << "Enter found Find disabled";
  EXPECT_FALSE(form->Visible());
}

TEST_F(WindowSystemWin32Test, FormReleasedWhileItsEventPumpsMessagesGoesWhenTheEventReturns) {
  TForm* released = form.release();
  bool aliveAfterPump = false;
  button->SetOnClick([&](TObject*) {
    released->Hide();
    released->Release();
    PumpMessages();
    aliveAfterPump = IsWindow(window) != FALSE;
  });
  automation::Click(HandleOfWindow(window), "button");
  EXPECT_TRUE(aliveAfterPump);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(automation::WindowExists(HandleOfWindow(window)));
}

// The observer sees each of the toolkit's boxes once, with its kind, before the handler answers
// it.
TEST_F(WindowSystemWin32Test, TheBoxObserverSeesEachBoxOnceBeforeItsHandler) {
  std::vector<std::string> seen;
  automation::SetBoxObserver([&](const std::string& text, bool isErrorBox) {
    seen.push_back((isErrorBox ? "observed error: " : "observed message: ") + text);
  });
  automation::SetMessageBoxHandler([&](const std::string& text) { seen.push_back(text); });
  automation::SetErrorBoxHandler([&](const std::string& text) { seen.push_back(text); });
  button->SetOnClick([](TObject*) {
    ShowMessage("did not find any results");
    throw std::runtime_error("Cannot open file x");
  });
  automation::Click(HandleOfWindow(window), "button");
  automation::SetBoxObserver({});
  automation::SetMessageBoxHandler(nullptr);
  automation::SetErrorBoxHandler(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "observed message: did not find any results", "did not find any results",
                      "observed error: Cannot open file x", "Cannot open file x"}));
}

// Keys as the keyboard makes them (SendInput), so that the modifiers' state is what the window
// system reads: key down, key up, each modifier around the key.
void TypeKeys(std::initializer_list<WORD> modifiers, WORD key) {
  std::vector<INPUT> inputs;
  const auto add = [&inputs](WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  for (const WORD modifier : modifiers) {
    add(modifier, 0);
  }
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
    add(*modifier, KEYEVENTF_KEYUP);
  }
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
            inputs.size());
}

// The host's loop for input that takes a moment to arrive; it sees what the hook passed on.
std::vector<MSG> PumpInput() {
  std::vector<MSG> seen;
  for (int round = 0; round < 10; ++round) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      seen.push_back(message);
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(20);
  }
  return seen;
}

std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

TEST_F(WindowSystemWin32Test, CtrlASelectsTheWholeTextOfTheEditsAndTheMemo) {
  ASSERT_EQ(GetForegroundWindow(), window);
  for (TCustomEdit* control : std::initializer_list<TCustomEdit*>{edit, memo}) {
    HWND target = WindowOf(*control);
    control->SetText("one two\r\nthree");
    SetFocus(target);
    SendMessageA(target, EM_SETSEL, 3, 3);
    TypeKeys({VK_CONTROL}, 'A');
    PumpInput();
    EXPECT_EQ(SelectionOf(target), std::make_pair(DWORD{0}, DWORD{14})) << control->Name();
    // Nothing was typed over the text.
    EXPECT_EQ(control->Text(), "one two\r\nthree") << control->Name();
  }
}

// The host's accelerators see its Ctrl keys, which the dialog manager would have handed to the
// control with the focus instead.
TEST_F(WindowSystemWin32Test, CtrlKeysReachTheHostsLoop) {
  SetFocus(WindowOf(*edit));
  TypeKeys({VK_CONTROL}, 'F');
  const std::vector<MSG> seen = PumpInput();
  const bool ctrlF = std::any_of(seen.begin(), seen.end(), [](const MSG& message) {
    return message.message == WM_KEYDOWN && message.wParam == 'F';
  });
  EXPECT_TRUE(ctrlF);
  EXPECT_TRUE(clicks.empty());
}

// Alt+Space opens the window menu and presses no button (the menu opens with an Enter that it
// posts itself, which the dialog manager must leave alone).
bool windowMenuSeen = false;
void CALLBACK CloseWindowMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  if (HWND menu = FindWindowA("#32768", nullptr); menu != nullptr && IsWindowVisible(menu)) {
    windowMenuSeen = true;
  }
  KillTimer(nullptr, timer);
  EndMenu();
}

TEST_F(WindowSystemWin32Test, AltSpaceOpensTheWindowMenuAndPressesNoButton) {
  SetFocus(WindowOf(*memo));
  windowMenuSeen = false;
  // The menu runs its own loop inside the key's handling; the timer looks and closes it.
  SetTimer(nullptr, 0, 300, CloseWindowMenu);
  TypeKeys({VK_MENU}, VK_SPACE);
  PumpInput();
  EXPECT_TRUE(windowMenuSeen);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(memo->Text(), "");
}

// Once the keyboard was used, a check box ticked with Space keeps the focus with its outline
// shown, and the default button keeps its default style after the focus moved.
TEST_F(WindowSystemWin32Test, KeyboardCuesAndTheDefaultButtonStayAfterTheKeyboardWasUsed) {
  HWND boxWindow = WindowOf(*box);
  HWND buttonWindow = WindowOf(*button);
  SetFocus(WindowOf(*edit));
  TypeKeys({}, VK_TAB);
  PumpInput();
  ASSERT_EQ(GetFocus(), boxWindow);
  TypeKeys({}, VK_SPACE);
  PumpInput();
  EXPECT_EQ(clicks, (std::vector<std::string>{"ticked"}));
  EXPECT_EQ(GetFocus(), boxWindow);
  const auto hidden = static_cast<UINT>(SendMessageA(boxWindow, WM_QUERYUISTATE, 0, 0));
  EXPECT_EQ(hidden & (UISF_HIDEFOCUS | UISF_HIDEACCEL), 0u);
  // A later request to hide them again (as a click makes) leaves them shown.
  SendMessageA(boxWindow, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  EXPECT_EQ(SendMessageA(boxWindow, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0);
  EXPECT_EQ(GetWindowLongPtrA(buttonWindow, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // Enter outside the memo still presses the default button.
  TypeKeys({}, VK_RETURN);
  PumpInput();
  EXPECT_EQ(clicks, (std::vector<std::string>{"ticked", "button"}));
}

// A form shown again comes back from being minimized, in front and active.
TEST_F(WindowSystemWin32Test, ShowRestoresAMinimizedFormAndActivatesIt) {
  ShowWindow(window, SW_MINIMIZE);
  PumpInput();
  ASSERT_TRUE(IsIconic(window));
  form->Show();
  PumpInput();
  EXPECT_FALSE(IsIconic(window));
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_TRUE(IsChild(window, GetFocus()));
}

} // namespace

// The 32-bit handle of the interface widens with its sign: 0x80000000 and above become the
// top of the 64-bit address range, as a 32-bit process's handle does when a 64-bit one sees it.
TEST(WindowHandleTest, WidensWithItsSignAndNarrowsToItsLowHalf) {
  struct TCase {
    uint32_t Handle;
    uint64_t Wide; // the HWND's value in a 64-bit process
  };
  const TCase cases[] = {
      {0x00010001u, 0x0000000000010001ull},
      {0x7FFFFFFFu, 0x000000007FFFFFFFull},
      {0x80000000u, 0xFFFFFFFF80000000ull},
      {0xFFFFFFFEu, 0xFFFFFFFFFFFFFFFEull},
  };
  for (const TCase& c : cases) {
    const HWND window = WindowOfHandle(c.Handle);
    const uint64_t expected = sizeof(void*) == 8 ? c.Wide : c.Handle;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(window), expected) << std::hex << c.Handle;
    EXPECT_EQ(HandleOfWindow(window), c.Handle) << std::hex << c.Handle;
  }
}

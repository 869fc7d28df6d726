// The toolkit's automation interface for the process's host: windows found by their handle,
// controls by component name, driven as a person at the window would drive them. The headless
// toolkit implements it over its own objects (AutomationPosix.cpp); on Win32 it works on the real
// windows only, with window messages (AutomationWin32.cpp), from any module of the process.
// Entry points: Click, PressKey, SetControlText, SetControlChecked. Tests:
// tests/toolkit/AutomationTest.cpp
#pragma once

#include "toolkit/ToolkitApi.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace automation {

// Raised for an unknown window handle or component name.
class TOOLKIT_API EAutomationError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// On Win32 a toolkit form is a top-level window of this class, and each window of a named
// component carries this window property, whose value is a global atom of the component name.
// Atoms ignore case, and so do the lookups by name there.
inline constexpr char kFormWindowClass[] = "ToolkitForm";
inline constexpr char kNameProperty[] = "ToolkitComponentName";

struct TWindowBounds {
  int32_t Left, Top, Width, Height;
};

// Windows are addressed by their window handle (non-zero uint32_t), controls by component
// name; the form's own component name (e.g. "Form1") addresses the form itself.
TOOLKIT_API bool WindowExists(uint32_t window);
TOOLKIT_API bool WindowVisible(uint32_t window);
TOOLKIT_API TWindowBounds WindowBounds(uint32_t window);
// Edits and the memo.
TOOLKIT_API std::string ControlText(uint32_t window, const std::string& control);
TOOLKIT_API void SetControlText(uint32_t window, const std::string& control,
                                const std::string& text);
// The form, labels, buttons and check boxes.
TOOLKIT_API std::string ControlCaption(uint32_t window, const std::string& control);
TOOLKIT_API bool ControlEnabled(uint32_t window, const std::string& control);
TOOLKIT_API bool ControlChecked(uint32_t window, const std::string& control);
// Setting a check box's state fires its click event when the state changes (as in the VCL).
TOOLKIT_API void SetControlChecked(uint32_t window, const std::string& control, bool checked);
// A click on a disabled control does nothing. Exceptions that leave an event handler go to the
// default error box (they do not propagate out of Click). A real window system clicks a control
// only inside its area: one without a size takes no clicks.
TOOLKIT_API void Click(uint32_t window, const std::string& control);
// The close box: a secondary window is hidden.
TOOLKIT_API void CloseWindow(uint32_t window);
// A key that a person presses while the control (or the form, by its own name) has the focus:
// its key-down, `key` a Windows virtual-key code (27 for Esc), goes to the form's key preview
// and then to the control, as the window system delivers a real one; an unconsumed key then goes
// on as a real one does (on Win32 to the dialog manager and the control's window, and what they
// post waits for the host's message loop). A disabled control takes no keys.
// Exceptions that leave a handler go to the default error box, as for Click.
TOOLKIT_API void PressKey(uint32_t window, const std::string& control, uint16_t key);

using TTextHandler = std::function<void(const std::string& text)>;
// Receive the text of each simple message box / each error box when it is shown; the box is then
// answered. Without a handler (or after setting an empty one) the headless toolkit writes the
// texts to standard error, while a real box stays up for a person to answer. On Win32 a handler
// cannot raise through the box's message loop: what it raises is raised again by the automation
// call during which the box showed.
TOOLKIT_API void SetMessageBoxHandler(TTextHandler handler);
TOOLKIT_API void SetErrorBoxHandler(TTextHandler handler);

// Sees the text and kind of each of the toolkit's boxes once, when it is shown and before a
// handler answers it; a box without a handler stays up for a person, so that a host can tell
// what its user is being shown. An empty observer removes it. What it raises goes no further
// than standard error.
using TBoxObserver = std::function<void(const std::string& text, bool isErrorBox)>;
TOOLKIT_API void SetBoxObserver(TBoxObserver observer);

} // namespace automation

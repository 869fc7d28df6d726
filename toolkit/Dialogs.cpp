// Dialog boxes: each box hands its text to the handler installed for its kind, or without one
// writes it to standard error.
// Entry points: ShowMessage, ShowErrorBox. Tests: tests/toolkit/AutomationTest.cpp
#include "toolkit/Dialogs.h"

#include "toolkit/Automation.h"

#include <iostream>

namespace {

struct TBoxHandlers {
  automation::TTextHandler messageBox;
  automation::TTextHandler errorBox;
};

TBoxHandlers& Handlers() {
  static TBoxHandlers handlers;
  return handlers;
}

// The handler is copied first, so a handler that installs another one while it runs stays
// alive until it returns.
void ShowBox(const automation::TTextHandler& installed, const std::string& text) {
  const automation::TTextHandler handler = installed;
  if (handler) {
    handler(text);
  } else {
    std::cerr << text << std::endl;
  }
}

} // namespace

void ShowMessage(const std::string& text) {
  ShowBox(Handlers().messageBox, text);
}

void ShowErrorBox(const std::string& text) {
  ShowBox(Handlers().errorBox, text);
}

namespace automation {

void SetMessageBoxHandler(TTextHandler handler) {
  Handlers().messageBox = std::move(handler);
}

void SetErrorBoxHandler(TTextHandler handler) {
  Handlers().errorBox = std::move(handler);
}

} // namespace automation

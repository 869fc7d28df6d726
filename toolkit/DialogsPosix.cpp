// Dialog boxes: each box shows its text to the observer, then hands it to the handler installed
// for its kind, or without one writes it to standard error.
// Entry points: ShowMessage, ShowErrorBox. Tests: tests/toolkit/AutomationTest.cpp
#include "toolkit/Dialogs.h"

#include "toolkit/Automation.h"

#include <exception>
#include <iostream>

namespace {

struct TBoxHandlers {
  automation::TTextHandler messageBox;
  automation::TTextHandler errorBox;
  automation::TBoxObserver observer;
};

TBoxHandlers& Handlers() {
  static TBoxHandlers handlers;
  return handlers;
}

void ShowToObserver(const std::string& text, bool isErrorBox) {
  const automation::TBoxObserver observer = Handlers().observer;
  if (!observer) {
    return;
  }
  try {
    observer(text, isErrorBox);
  } catch (const std::exception& error) {
    std::cerr << "automation: the box observer failed: " << error.what() << std::endl;
  }
}

// The handler is copied first, so a handler that installs another one while it runs stays
// alive until it returns.
void ShowBox(const automation::TTextHandler& installed, const std::string& text, bool isErrorBox) {
  ShowToObserver(text, isErrorBox);
  const automation::TTextHandler handler = installed;
  if (handler) {
    handler(text);
  } else {
    std::cerr << text << std::endl;
  }
}

} // namespace

void ShowMessage(const std::string& text) {
  ShowBox(Handlers().messageBox, text, false);
}

void ShowErrorBox(const std::string& text) {
  ShowBox(Handlers().errorBox, text, true);
}

namespace automation {

void SetMessageBoxHandler(TTextHandler handler) {
  Handlers().messageBox = std::move(handler);
}

void SetErrorBoxHandler(TTextHandler handler) {
  Handlers().errorBox = std::move(handler);
}

void SetBoxObserver(TBoxObserver observer) {
  Handlers().observer = std::move(observer);
}

} // namespace automation

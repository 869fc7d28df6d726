// What ties a THostSession to the process while it lives: the exported host functions serve it
// (TCurrentSession), and the toolkit's message and error boxes reach it (TBoxHandlers, or
// TBoxWatch for boxes that a person answers). Entry points: TCurrentSession, TBoxHandlers,
// TBoxWatch, TSessionBinding. Covered by
// tests/host/FindEndToEndTest.cpp.
#pragma once

#include "HostSession.h"

#include "toolkit/Automation.h"

#include <exception>
#include <string>

namespace quillbox {

class TCurrentSession {
public:
  explicit TCurrentSession(THostSession& session) { THostSession::SetCurrent(&session); }
  ~TCurrentSession() { THostSession::SetCurrent(nullptr); }
  TCurrentSession(const TCurrentSession&) = delete;
  TCurrentSession& operator=(const TCurrentSession&) = delete;
};

// The boxes' texts go to the session, and the boxes are answered as their OK would be. Whatever
// fails inside a handler is kept by the session, since it cannot pass through the plug-in's
// frames.
class TBoxHandlers {
public:
  explicit TBoxHandlers(THostSession& session) {
    automation::SetMessageBoxHandler([&session](const std::string& text) {
      Guarded(session, [&] { session.ShowMessageBox(text); });
    });
    automation::SetErrorBoxHandler([&session](const std::string& text) {
      Guarded(session, [&] { session.ShowErrorBox(text); });
    });
  }
  ~TBoxHandlers() {
    automation::SetMessageBoxHandler({});
    automation::SetErrorBoxHandler({});
  }
  TBoxHandlers(const TBoxHandlers&) = delete;
  TBoxHandlers& operator=(const TBoxHandlers&) = delete;

private:
  template <typename F>
  static void Guarded(THostSession& session, F&& show) {
    try {
      show();
    } catch (...) {
      session.KeepFailure(std::current_exception());
    }
  }
};

// The boxes' texts go to the session while the boxes stay up for a person to answer, as in the
// main window; the session keeps what fails, as above.
class TBoxWatch {
public:
  explicit TBoxWatch(THostSession& session) {
    automation::SetBoxObserver([&session](const std::string& text, bool isErrorBox) {
      try {
        isErrorBox ? session.ShowErrorBox(text) : session.ShowMessageBox(text);
      } catch (...) {
        session.KeepFailure(std::current_exception());
      }
    });
  }
  ~TBoxWatch() { automation::SetBoxObserver({}); }
  TBoxWatch(const TBoxWatch&) = delete;
  TBoxWatch& operator=(const TBoxWatch&) = delete;
};

// Both, for a run of `quillbox find`.
class TSessionBinding {
public:
  explicit TSessionBinding(THostSession& session) : current(session), boxes(session) {}

private:
  TCurrentSession current;
  TBoxHandlers boxes;
};

} // namespace quillbox

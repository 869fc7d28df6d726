// The nine host functions that the plug-in imports by name from the quillbox executable, with C
// linkage; each forwards to the current THostSession. Entry points: qbSetParentToMainWin ...
// qbAppProcessMessages. Covered by tests/host/FindEndToEndTest.cpp.
#include "HostSession.h"
#include "MessagePump.h"

// The plug-in's own declarations of what it imports: with them in view, the compiler refuses any
// definition below whose signature differs from the one the plug-in calls.
#include "plugins/QuillboxAPI.h"

#include <cstdint>
#include <exception>

namespace {

// A call outside a run, or one whose work fails, answers -1; the failure itself is kept by the
// session and raised again once the plug-in has returned to the host.
template <typename F>
int32_t Serve(F&& call) {
  quillbox::THostSession* session = quillbox::THostSession::Current();
  if (session == nullptr) {
    return -1;
  }
  try {
    return call(*session);
  } catch (...) {
    session->KeepFailure(std::current_exception());
    return -1;
  }
}

} // namespace

using quillbox::THostSession;

extern "C" {

int32_t qbSetParentToMainWin(uint32_t window) {
  return Serve([=](THostSession& s) { return s.SetParentToMainWin(window); });
}

int32_t qbGetMainWinPos(int32_t* rect) {
  return Serve([=](THostSession& s) { return s.GetMainWinPos(rect); });
}

int32_t qbClearSearchResults(void) {
  return Serve([](THostSession& s) { return s.ClearSearchResults(); });
}

int32_t qbGetEdCount(void) {
  return Serve([](THostSession& s) { return s.GetEdCount(); });
}

int32_t qbFilesModified(void) {
  return Serve([](THostSession& s) { return s.FilesModified(); });
}

int32_t qbGetEdFileNameLen(int32_t index) {
  return Serve([=](THostSession& s) { return s.GetEdFileNameLen(index); });
}

int32_t qbGetEdFileName(int32_t index, char* buffer, int32_t size) {
  return Serve([=](THostSession& s) { return s.GetEdFileName(index, buffer, size); });
}

int32_t qbAddSearchResult(const char* fileName, const char* lineText, int32_t column, int32_t line,
                          int32_t length) {
  return Serve(
      [=](THostSession& s) { return s.AddSearchResult(fileName, lineText, column, line, length); });
}

// The host shows the new results, then handles its window messages, so that its own windows and
// the tool window stay live while the search runs.
int32_t qbAppProcessMessages(void) {
  return Serve([](THostSession& s) {
    const int32_t shown = s.AppProcessMessages();
    quillbox::PumpWindowMessages();
    return shown;
  });
}

} // extern "C"

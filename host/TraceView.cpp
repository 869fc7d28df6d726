// The --trace transcript: one line per event, in the order the events happen.
// Entry point: TTraceView. Covered by tests/host/HostOutputTest.cpp.
#include "TraceView.h"

#include "HostError.h"

namespace quillbox {

void TTraceView::HostFunctionCalled(std::string_view name,
                                    std::initializer_list<TTraceField> fields) {
  Write(TraceLine(name, fields));
}

// A transcript written into the folder being searched would otherwise record its own lines as
// hits, each of them written to it again, without end.
bool TTraceView::RecordsHitsOf(const std::string& fileName) {
  if (!outputFile.LeavesOut(fileName)) {
    return true;
  }
  if (const std::string note = outputFile.TakeNote(fileName); !note.empty()) {
    if (!writeFailed) {
      out << std::flush;
    }
    err << note << "\n" << std::flush;
  }
  return false;
}

void TTraceView::WindowShown(const TWindowPlace& place) {
  Write(TraceLine("window", {NumberField(place.Left), NumberField(place.Top),
                             NumberField(place.Width), NumberField(place.Height)}));
}

void TTraceView::MessageBoxShown(const std::string& text) {
  Write(TraceLine("message", {TextField(text)}));
}

void TTraceView::ErrorBoxShown(const std::string& text) {
  Write(TraceLine("error", {TextField(text)}));
}

void TTraceView::FindReturned(const TIdleState& state) {
  Write(TraceLine("idle", {TextField(state.FormCaption), TextField(state.FindCaption),
                           NumberField(state.FindEnabled ? 1 : 0), TextField(state.Warning)}));
}

// Flushed line by line so that a reader of a pipe sees each event as it happens. Once a write
// has failed, the transcript is lost and nothing more is written.
void TTraceView::Write(const std::string& line) {
  if (writeFailed) {
    return;
  }
  out << line << std::flush;
  writeFailed = !out;
  RaiseIfWriteFailed(out);
}

} // namespace quillbox

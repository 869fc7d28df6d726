// The four search runs: each builds its target list, searches every target in a hidden editor
// (plainly or with one regular-expression engine for the run), reports each hit to the host and
// keeps the host live at its check points, where a stop ends it.
// Entry points: FindInFolderPlain, FindInFolderRegex, SearchFilePlain, SearchFileRegex.
// Tests: tests/plugins/PlainSearchTest.cpp, tests/plugins/RegexSearchTest.cpp,
// tests/plugins/StopSearchTest.cpp
#include "plugins/FileHits.h"
#include "plugins/QuillboxAPI.h"
#include "plugins/QuillboxFindUtils.h"
#include "plugins/SearchPulse.h"
#include "plugins/Unit1.h"
#include "plugins/Unit1Messages.h"
#include "toolkit/Dialogs.h"

#include "RegexEngine.h"

#include <functional>

namespace {

// The full names of a folder run's targets: the path prefix followed by each listed name.
std::unique_ptr<TStringList> FolderTargets(const TForm1& form) {
  const std::unique_ptr<TStringList> masks = SplitMasks(form.edFileType->Text());
  const std::string prefix = WithTrailingBackslash(form.edFolder->Text());
  const std::unique_ptr<TStringList> names = ListFolderFiles(prefix, *masks);
  auto targets = std::make_unique<TStringList>();
  for (int i = 0; i < names->Count(); ++i) {
    targets->Add(prefix + names->Strings(i));
  }
  return targets;
}

// The hidden editor of one run: a child of the form, invisible, with its display updates
// suspended while it lives.
class THiddenEditor {
public:
  explicit THiddenEditor(TForm1& form) : editor(new TSynEdit(&form)) {
    editor->SetVisible(false);
    editor->SetParent(&form);
    editor->BeginUpdate();
  }
  ~THiddenEditor() {
    editor->EndUpdate();
    delete editor;
  }
  THiddenEditor(const THiddenEditor&) = delete;
  THiddenEditor& operator=(const THiddenEditor&) = delete;

  TSynEdit& Get() { return *editor; }

private:
  TSynEdit* editor;
};

// The pulse of a run: the host's messages through qbAppProcessMessages, and the stop that the
// form was asked for (Esc, or the host freeing the window).
TSearchPulse RunPulse(const TForm1& form) {
  return TSearchPulse([] { qbAppProcessMessages(); }, [&form] { return form.StopRequested(); });
}

// Sends the hits of one file to the host, each followed by the pulse's call of
// qbAppProcessMessages. The text of the line last reported is kept, so that several hits on one
// long line copy it once; the host reads it as a C string, so it ends at the line's first NUL.
class THitReporter {
public:
  THitReporter(const std::string& fileName, TSearchPulse& pulse)
      : fileName(fileName), pulse(pulse) {}

  // The host takes the line as a C string: a line's text without a NUL after it is copied once
  // for all the hits on it.
  void Report(const TFileHit& hit) {
    const int line = hit.place.Line - 1;
    const char* lineText = hit.lineText.data();
    if (!hit.lineTextEndsWithNul) {
      if (line != cachedLine) {
        cachedText.assign(hit.lineText);
        cachedLine = line;
      }
      lineText = cachedText.c_str();
    }
    qbAddSearchResult(fileName.c_str(), lineText, hit.place.Char, line, hit.length);
    pulse.AfterHit();
  }

private:
  const std::string& fileName;
  TSearchPulse& pulse;
  int cachedLine = -1;
  std::string cachedText;
};

// Searches each target in list order, with a check point before each; when no file had a hit,
// says so. A stopped run ends here: its hits stay with the host, and it says nothing more, as
// the user (or the host) who stopped it knows why it ended.
void SearchTargets(const TStringList& targets, TSearchPulse& pulse,
                   const std::function<bool(const std::string& fileName)>& searchFile) {
  int filesWithHits = 0;
  try {
    for (int i = 0; i < targets.Count(); ++i) {
      pulse.Check();
      if (searchFile(targets.Strings(i))) {
        ++filesWithHits;
      }
    }
  } catch (const ESearchStopped&) {
    return;
  }
  if (filesWithHits == 0) {
    ShowMessage(form1::kNoResultsMessage);
  }
}

void RunPlain(TForm1& form, const TStringList& targets) {
  THiddenEditor editor(form);
  TSearchPulse pulse = RunPulse(form);
  // The phrase is read again for each file.
  SearchTargets(targets, pulse, [&](const std::string& fileName) {
    return SearchFilePlain(form, form.edSearch->Text(), editor.Get(), fileName, pulse);
  });
}

// The engine's progress hook is a check point too, so that one long search of a file keeps the
// host live and can be stopped.
void RunRegex(TForm1& form, const TStringList& targets) {
  TRegexEngine engine;
  THiddenEditor editor(form);
  TSearchPulse pulse = RunPulse(form);
  engine.SetProgressHook([&pulse] { pulse.Check(); });
  // The pattern and the case option are read once for the whole run.
  engine.SetExpression(UnescapePhrase(form.edSearch->Text()));
  engine.SetModifierFlag(miI, !form.cbCaseSensitive->Checked());
  SearchTargets(targets, pulse, [&](const std::string& fileName) {
    return SearchFileRegex(engine, editor.Get(), fileName, pulse);
  });
}

} // namespace

void FindInFolderPlain(TForm1& form) {
  RunPlain(form, *FolderTargets(form));
}

void FindInOpenFilesPlain(TForm1& form, int32_t editorCount) {
  RunPlain(form, *ListOpenFiles(editorCount));
}

void FindInFolderRegex(TForm1& form) {
  RunRegex(form, *FolderTargets(form));
}

void FindInOpenFilesRegex(TForm1& form, int32_t editorCount) {
  RunRegex(form, *ListOpenFiles(editorCount));
}

bool SearchFilePlain(TForm1& form, std::string phrase, TSynEdit& editor,
                     const std::string& fileName, TSearchPulse& pulse) {
  const bool caseSensitive = form.cbCaseSensitive->Checked();
  THitReporter reporter(fileName, pulse);
  return ForEachPlainHit(
      editor.Lines(), fileName, phrase, caseSensitive,
      [&](const TFileHit& hit) { reporter.Report(hit); }, kFilePieceSize,
      [&pulse] { pulse.Check(); });
}

bool SearchFileRegex(TRegexEngine& engine, TSynEdit& editor, const std::string& fileName,
                     TSearchPulse& pulse) {
  THitReporter reporter(fileName, pulse);
  return ForEachRegexHit(
      engine, editor.Lines(), fileName, [&](const TFileHit& hit) { reporter.Report(hit); },
      kFilePieceSize, [&pulse] { pulse.Check(); });
}

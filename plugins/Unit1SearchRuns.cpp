// The four search runs: each builds its target list, searches every target in a hidden editor
// (plainly or with one regular-expression engine for the run) and reports each hit to the host.
// Entry points: FindInFolderPlain, FindInFolderRegex, SearchFilePlain, SearchFileRegex.
// Tests: tests/plugins/PlainSearchTest.cpp, tests/plugins/RegexSearchTest.cpp
#include "plugins/QuillboxAPI.h"
#include "plugins/QuillboxFindUtils.h"
#include "plugins/Unit1.h"
#include "plugins/Unit1FileHits.h"
#include "toolkit/Dialogs.h"

#include "RegexEngine.h"

#include <functional>

namespace {

constexpr int ModifierIndexI = 1;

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

// Sends the hits of one file to the host. The text of the line last reported is kept, so that
// several hits on one long line copy it once; the host reads it as a C string, so it ends at the
// line's first NUL.
class THitReporter {
public:
  explicit THitReporter(const std::string& fileName) : fileName(fileName) {}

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
    qbAppProcessMessages();
  }

private:
  const std::string& fileName;
  int cachedLine = -1;
  std::string cachedText;
};

// Searches each target in list order; when no file had a hit, says so.
void SearchTargets(const TStringList& targets,
                   const std::function<bool(const std::string& fileName)>& searchFile) {
  int filesWithHits = 0;
  for (int i = 0; i < targets.Count(); ++i) {
    if (searchFile(targets.Strings(i))) {
      ++filesWithHits;
    }
  }
  if (filesWithHits == 0) {
    ShowMessage("did not find any results");
  }
}

void RunPlain(TForm1& form, const TStringList& targets) {
  THiddenEditor editor(form);
  // The phrase is read again for each file.
  SearchTargets(targets, [&](const std::string& fileName) {
    return SearchFilePlain(form, form.edSearch->Text(), editor.Get(), fileName);
  });
}

void RunRegex(TForm1& form, const TStringList& targets) {
  TRegexEngine engine;
  THiddenEditor editor(form);
  // The pattern and the case option are read once for the whole run.
  engine.SetExpression(UnescapePhrase(form.edSearch->Text()));
  engine.SetModifierFlag(ModifierIndexI, !form.cbCaseSensitive->Checked());
  SearchTargets(targets, [&](const std::string& fileName) {
    return SearchFileRegex(engine, editor.Get(), fileName);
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
                     const std::string& fileName) {
  const bool caseSensitive = form.cbCaseSensitive->Checked();
  THitReporter reporter(fileName);
  return ForEachPlainHit(editor.Lines(), fileName, phrase, caseSensitive, TSearchPath::Fast,
                         [&](const TFileHit& hit) { reporter.Report(hit); });
}

bool SearchFileRegex(TRegexEngine& engine, TSynEdit& editor, const std::string& fileName) {
  THitReporter reporter(fileName);
  return ForEachRegexHit(engine, editor.Lines(), fileName, TSearchPath::Fast,
                         [&](const TFileHit& hit) { reporter.Report(hit); });
}

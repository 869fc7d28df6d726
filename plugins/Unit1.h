// The search form TForm1 with its Find command, the target file sets, the four search runs and
// the plug-in's exports. Implemented in Unit1.cpp (form and Find), Unit1TargetFiles.cpp,
// Unit1SearchRuns.cpp and Unit1Exports.cpp; tests in tests/plugins/.
#pragma once

#include "synedit/SynEdit.h"
#include "toolkit/Classes.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

#include <cstdint>
#include <memory>
#include <string>

class TRegexEngine;
class TSearchPulse;

// The tool window "File Find". Its controls belong to it; the fields are set by the
// constructor and stay valid for the form's life.
class TForm1 : public TForm {
public:
  explicit TForm1(TComponent* owner);

  TPanel* Panel1;
  TPanel* Panel2;
  TButton* bFind;
  TPanel* Panel3;
  TMemo* edSearch;
  TPanel* Panel4;
  TLabel* lblSearch;
  TLabel* lblFolder;
  TEdit* edFolder;
  TEdit* edFileType;
  TLabel* lblFileType;
  TCheckBox* cbAllOpenFiles;
  TLabel* lblWarning;
  TCheckBox* cbRegex;
  TCheckBox* cbCaseSensitive;

  void bFindClick(TObject* sender);
  void cbAllOpenFilesClick(TObject* sender);
  // Esc while a search runs asks it to stop (the form previews every key); so does the close box.
  void FormKeyDown(TObject* sender, uint16_t& key);

  void FindInFolder();
  void FindInOpenFiles();

  // Asks a running search to stop at its next check point; outside a search it does nothing.
  void RequestStop();
  // Whether the running search was asked to stop; the search runs look at it.
  bool StopRequested() const { return stopRequested; }

private:
  void CreateTopStrip();
  void CreateBottomStrip();

  // From the busy state's start to its end (bFindClick).
  bool busy = false;
  bool stopRequested = false;
};

// Target file sets (Unit1TargetFiles.cpp).
std::unique_ptr<TStringList> SplitMasks(const std::string& fileTypes);
std::string WithTrailingBackslash(const std::string& folder);
std::unique_ptr<TStringList> ListFolderFiles(const std::string& prefix, const TStringList& masks);
std::unique_ptr<TStringList> ListOpenFiles(int32_t editorCount);

// Search runs (Unit1SearchRuns.cpp).
void FindInFolderPlain(TForm1& form);
void FindInOpenFilesPlain(TForm1& form, int32_t editorCount);
void FindInFolderRegex(TForm1& form);
void FindInOpenFilesRegex(TForm1& form, int32_t editorCount);
// The phrase is a copy, so that edits of the memo while the host handles a hit apply from the
// next file only.
// Each hit is followed by the pulse's AfterHit, and each piece of a file read in pieces by its
// Check (SearchPulse.h).
bool SearchFilePlain(TForm1& form, std::string phrase, TSynEdit& editor,
                     const std::string& fileName, TSearchPulse& pulse);
bool SearchFileRegex(TRegexEngine& engine, TSynEdit& editor, const std::string& fileName,
                     TSearchPulse& pulse);

// The exports (Unit1Exports.cpp): the only symbols that the library shows, with the C calling
// convention. FileFind.def names them in the DLL's export table with their ordinals; on ELF
// exports.map keeps them alone visible.
#ifdef _WIN32
#define PLUGIN_EXPORT extern "C" __cdecl
#else
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
PLUGIN_EXPORT void plgSetId(int32_t id);
PLUGIN_EXPORT uint32_t plgShow(void);
PLUGIN_EXPORT void plgWinFree(void);
PLUGIN_EXPORT uint32_t plgGetWinHandle(void);

// The search form's Find command: the enabling rule of "All Open Files", the refusals, the busy
// state, the warning for unsaved editors, and the return to idle after an error (its layout is
// in FindFormObjectsPosixTest.cpp). Covers plugins/Unit1.cpp.
#include "TempFolder.h"
#include "TestHost.h"

#include "toolkit/Automation.h"

namespace {

// Drives the search form through its controls and then checks what reached the host: hits in
// host.results, notices in host.messages, failures in host.errors. A test prepares editors or a
// folder, shows the form, sets the fields and clicks Find; the checks follow directly, so the
// search has to be over when ClickFind returns. Hooks such as host.onProcessMessages run test code
// in the middle of a search. Form and host keep their state between clicks, so a second Find
// starts from what the first one left.
class FindCommandTest : public THostTest {
protected:
  // Leaves the warning that a Find over an unsaved editor shows, as an earlier Find would, and
  // then forgets that Find in the host.
  void LeaveWarningOfAnEarlierFind() {
    host.editors = {warningFolder.Write("open.txt", "x")};
    host.modified = true;
    Tick(form1::cbAllOpenFiles, true);
    Type(form1::edSearch, "x");
    ClickFind();
    Tick(form1::cbAllOpenFiles, false);
    ASSERT_EQ(Caption(form1::lblWarning), "Warning: save files first for correct results");
    // A new host drops the editor, its modified flag and the hit, but the window is not touched,
    // so the label still shows the warning when the caller clicks Find.
    host = TTestHost();
  }

  TTempFolder warningFolder;
};

// The enabling rule of "All Open Files"

TEST_F(FindCommandTest, AllOpenFilesDisablesTheFolderFieldsOnly) {
  ShowWindow();
  const char* folderFields[] = {form1::edFileType, form1::lblFileType, form1::lblFolder,
                                form1::edFolder};
  const char* alwaysEnabled[] = {form1::edSearch, form1::cbRegex, form1::cbCaseSensitive,
                                 form1::bFind};
  for (const bool ticked : {true, false, true}) {
    automation::Click(window, form1::cbAllOpenFiles);
    ASSERT_EQ(automation::ControlChecked(window, form1::cbAllOpenFiles), ticked);
    for (const char* name : folderFields) {
      EXPECT_EQ(Enabled(name), !ticked) << name;
    }
    for (const char* name : alwaysEnabled) {
      EXPECT_TRUE(Enabled(name)) << name;
    }
  }
  // The loop leaves the box ticked, so this is a real change, and the folder field has to come
  // back with it.
  Tick(form1::cbAllOpenFiles, false);
  EXPECT_TRUE(Enabled(form1::edFolder));
}

// Refusals

struct TRefusalCase {
  const char* name;
  const char* phrase;
  const char* folder;
  const char* fileType;
  bool allOpenFiles;
  int editors;
  const char* message;
  // False only where the phrase is empty: that check comes before the old results are cleared, the
  // checks of folder, file type and open editors after it.
  bool clearsResults;
};

void PrintTo(const TRefusalCase& c, std::ostream* out) {
  *out << c.name;
}

// WithParamInterface adds just the parameter, since the fixture already brings its own gtest base.
class RefusalTest : public FindCommandTest, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(RefusalTest, ShowsItsMessageAndReturnsToIdle) {
  const TRefusalCase& c = GetParam();
  const THit earlier{"earlier", "kept", 1, 0, 1};
  ShowWindow();
  // A warning of an earlier Find goes at every click of Find.
  LeaveWarningOfAnEarlierFind();
  // Set after the helper, which replaces the host and would lose this hit.
  host.results = {earlier};
  // No such file exists, so a search that began in spite of the refusal could not pass as a clean
  // run.
  host.editors.assign(static_cast<size_t>(c.editors), "/no/such/file");
  Type(form1::edSearch, c.phrase);
  Type(form1::edFolder, c.folder);
  Type(form1::edFileType, c.fileType);
  // Ticked last, because ticking disables the folder and file type fields filled in above.
  Tick(form1::cbAllOpenFiles, c.allOpenFiles);
  ClickFind();
  EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
  EXPECT_EQ(host.clearCount, c.clearsResults ? 1 : 0);
  EXPECT_EQ(host.results, c.clearsResults ? std::vector<THit>{} : std::vector<THit>{earlier});
  EXPECT_TRUE(host.errors.empty());
  ExpectIdle();
}

// Rows with several empty fields fix the order of the checks: EmptyPhraseOpenFiles lacks phrase,
// folder and file type, yet only the phrase is named. With the box ticked, an empty folder or file
// type is not refused at all; only the number of editors counts.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        TRefusalCase{"EmptyPhrase", "", "/tmp", "*.*", false, 0, "Enter a search phrase", false},
        TRefusalCase{"EmptyPhraseOpenFiles", "", "", "", true, 1, "Enter a search phrase", false},
        TRefusalCase{"EmptyFolder", "x", "", "*.*", false, 0, "Enter a folder to search through",
                     true},
        TRefusalCase{"EmptyFileType", "x", "/tmp", "", false, 0,
                     "Enter a file type (masks) to search, separated by semi colons", true},
        TRefusalCase{"NoOpenFiles", "x", "/tmp", "*.*", true, 0, "No files are open", true},
        TRefusalCase{"NoOpenFilesNoFolder", "x", "", "", true, 0, "No files are open", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindCommandTest, BlankPhraseIsNotEmpty) {
  TTempFolder folder;
  folder.Write("a.txt", "a b");
  ShowWindow();
  Type(form1::edSearch, " ");
  Type(form1::edFolder, folder.Path());
  ClickFind();
  EXPECT_EQ(host.results, (std::vector<THit>{{folder / "a.txt", "a b", 2, 0, 1}}));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(FindCommandTest, NoHitAnywhereSaysSoOnce) {
  TTempFolder folder;
  folder.Write("a.txt", "alpha");
  folder.Write("b.txt", "beta");
  ShowWindow();
  Type(form1::edSearch, "gamma");
  Type(form1::edFolder, folder.Path());
  ClickFind();
  EXPECT_TRUE(host.results.empty());
  EXPECT_EQ(host.messages, std::vector<std::string>{"did not find any results"});
  ExpectIdle();
}

// The warning for unsaved editors

TEST_F(FindCommandTest, WarningShowsAfterASearchOfModifiedEditorsUntilTheNextFind) {
  TTempFolder folder;
  host.editors = {folder.Write("open.txt", "hit")};
  host.modified = true;
  ShowWindow();
  Tick(form1::cbAllOpenFiles, true);
  Type(form1::edSearch, "hit");
  // Called while the search runs, after a hit is added, so the warning has to be up before the run
  // ends.
  host.onProcessMessages = [&] {
    EXPECT_EQ(Caption(form1::lblWarning), "Warning: save files first for correct results");
  };
  ClickFind();
  EXPECT_EQ(host.results.size(), 1u);
  ExpectIdle("Warning: save files first for correct results");

  host.onProcessMessages = nullptr;
  host.modified = false;
  ClickFind();
  // Still one hit and not two, since the second Find clears the results of the first.
  EXPECT_EQ(host.results.size(), 1u);
  ExpectIdle();
}

TEST_F(FindCommandTest, HostFunctionsComeInTheirOrder) {
  TTempFolder folder;
  // The editor without a name is asked for its name's length but not for the name, hence two
  // qbGetEdFileNameLen calls and one qbGetEdFileName below. Each of the two hits is then added and
  // followed by its own qbAppProcessMessages.
  host.editors = {"", folder.Write("open.txt", "hit hit")};
  ShowWindow();
  Tick(form1::cbAllOpenFiles, true);
  Type(form1::edSearch, "hit");
  host.calls.clear();
  ClickFind();
  EXPECT_EQ(host.UntimedCalls(),
            (std::vector<std::string>{"qbClearSearchResults", "qbGetEdCount", "qbFilesModified",
                                      "qbGetEdFileNameLen", "qbGetEdFileNameLen", "qbGetEdFileName",
                                      "qbAddSearchResult", "qbAppProcessMessages",
                                      "qbAddSearchResult", "qbAppProcessMessages"}));
}

// Errors end the run, and the form returns to idle

TEST_F(FindCommandTest, FileThatCannotBeOpenedEndsTheRunWithItsError) {
  TTempFolder folder;
  const std::string first = folder.Write("first.txt", "hit");
  const std::string vanishing = folder.Write("vanishing.txt", "hit");
  const std::string last = folder.Write("last.txt", "hit");
  host.editors = {first, vanishing, last};
  ShowWindow();
  Tick(form1::cbAllOpenFiles, true);
  Type(form1::edSearch, "hit");
  // The hit in first.txt removes the second file before the search gets to it, so opening it fails
  // in the middle of a run.
  host.onAddSearchResult = [&](const THit&) { folder.Remove("vanishing.txt"); };
  ClickFind();
  // last.txt holds a hit too; its absence here shows that the run stopped at the error.
  EXPECT_EQ(host.results, (std::vector<THit>{{first, "hit", 1, 0, 3}}));
  EXPECT_EQ(host.errors, std::vector<std::string>{"Cannot open file " + vanishing});
  EXPECT_TRUE(host.messages.empty());
  ExpectIdle();

  host.onAddSearchResult = nullptr;
  host.editors = {first, last};
  ClickFind();
  EXPECT_EQ(host.results.size(), 2u);
  // The one error is from the first run, as the host's list is not emptied between clicks.
  EXPECT_EQ(host.errors.size(), 1u);
}

TEST_F(FindCommandTest, RejectedPatternEndsTheRunWithTheEnginesMessage) {
  TTempFolder folder;
  folder.Write("a.txt", "(hit");
  ShowWindow();
  Tick(form1::cbRegex, true);
  Type(form1::edSearch, "(hit");
  Type(form1::edFolder, folder.Path());
  ClickFind();
  // A group that the pattern's end leaves open: error 103, at the end of the pattern.
  EXPECT_EQ(host.errors,
            std::vector<std::string>{"TRegexEngine(comp): ParseReg Unmatched () (pos 4)"});
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.results.empty());
  ExpectIdle();

  // Regex is still ticked, so this also shows that a rejected pattern does not spoil the next one.
  Type(form1::edSearch, "hit");
  ClickFind();
  EXPECT_EQ(host.results, (std::vector<THit>{{folder / "a.txt", "(hit", 2, 0, 3}}));
}

} // namespace

// The target file sets as the searches see them: masks split at ";" and matched mask by mask,
// directories skipped, hidden files listed, masks with a folder part, the folder's prefix, and
// the open editors' files. Covers plugins/Unit1TargetFiles.cpp and GetEditorFileName.
#include "TempFolder.h"
#include "TestHost.h"

#include <algorithm>

namespace {

// Every file holds the phrase once, so each listed file gives one hit.
class TargetFilesTest : public THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    for (const char* name : {"a.txt", "b.TXT", "c.log", "noext", ".hidden", " blank.txt",
                             "sub/d.txt", "sub/deeper/e.txt"}) {
      folder.Write(name, "hit");
    }
    folder.MakeFolder("folder.txt");
    if (kSymbolicLinks) {
      folder.Link("link.txt", folder / "sub");
    }
    ShowWindow();
    Type(form1::edSearch, "hit");
  }

  // The files searched, in order.
  std::vector<std::string> SearchedFiles(const std::string& folderText,
                                         const std::string& fileType) {
    Type(form1::edFolder, folderText);
    Type(form1::edFileType, fileType);
    ClickFind();
    EXPECT_TRUE(host.errors.empty()) << testing::PrintToString(host.errors);
    std::vector<std::string> files;
    for (const THit& hit : host.results) {
      files.push_back(hit.File);
    }
    return files;
  }

  TTempFolder folder;
};

// Mask by mask: the files of each mask in enumeration order, which the file system chooses, so
// each group is compared without regard to its order.
struct TMaskCase {
  const char* name;
  std::string fileType;
  std::vector<std::vector<std::string>> groups;
};

void PrintTo(const TMaskCase& c, std::ostream* out) {
  *out << c.fileType;
}

class MaskTest : public TargetFilesTest, public ::testing::WithParamInterface<TMaskCase> {};

TEST_P(MaskTest, ListsTheMatchingFilesMaskByMask) {
  const TMaskCase& c = GetParam();
  std::vector<std::string> files = SearchedFiles(folder.Path(), c.fileType);
  size_t from = 0;
  for (const auto& group : c.groups) {
    std::vector<std::string> expected;
    for (const std::string& name : group) {
      expected.push_back(folder / name);
    }
    ASSERT_LE(from + expected.size(), files.size()) << testing::PrintToString(files);
    std::vector<std::string> actual(files.begin() + static_cast<long>(from),
                                    files.begin() + static_cast<long>(from + expected.size()));
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected);
    from += expected.size();
  }
  EXPECT_EQ(from, files.size()) << testing::PrintToString(files);
  EXPECT_EQ(host.messages.empty(), from > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    ::testing::Values(
        TMaskCase{
            "AllFiles", "*.*", {{"a.txt", "b.TXT", "c.log", "noext", ".hidden", " blank.txt"}}},
        TMaskCase{"LettersIgnoreCase", "*.txt", {{"a.txt", "b.TXT", " blank.txt"}}},
        TMaskCase{"TwoMasksInOrder", "*.log;*.TXT", {{"c.log"}, {"a.txt", "b.TXT", " blank.txt"}}},
        TMaskCase{"FileOfTwoMasksListedTwice",
                  "*.*;*.log",
                  {{"a.txt", "b.TXT", "c.log", "noext", ".hidden", " blank.txt"}, {"c.log"}}},
        TMaskCase{"EmptyMaskListsNothing", "*.log;;c.*", {{"c.log"}, {"c.log"}}},
        TMaskCase{"LeadingSemicolon", ";noext", {{"noext"}}},
        TMaskCase{"BlankAfterSemicolonStays", "*.log; *.txt", {{"c.log"}, {" blank.txt"}}},
        TMaskCase{"QuestionMarkIsOneChar", "?.*", {{"a.txt", "b.TXT", "c.log"}}},
        TMaskCase{"ExactName", "NOEXT", {{"noext"}}}, TMaskCase{"HiddenFiles", ".*", {{".hidden"}}},
        TMaskCase{"MaskWithFolderPart",
                  NativePath("sub/*.txt;sub/deeper/*"),
                  {{"sub/d.txt"}, {"sub/deeper/e.txt"}}},
        TMaskCase{"NothingMatches", "*.none", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Windows also reads "/" as a separator: the mask's folder part ends at it as well, so the
// listed name is joined to the folder it was found in.
TEST_F(TargetFilesTest, MaskFolderPartWrittenWithSlashKeepsItsFolder) {
  EXPECT_EQ(SearchedFiles(folder.Path(), "sub/*.txt"),
            (std::vector<std::string>{NativePath(folder.Path() + "/") + "sub/d.txt"}));
}

TEST_F(TargetFilesTest, FolderWithAndWithoutTrailingDelimiterGivesTheSameFiles) {
  const std::vector<std::string> without = SearchedFiles(folder.Path(), "*.log;noext");
  const std::vector<std::string> with =
      SearchedFiles(NativePath(folder.Path() + "/"), "*.log;noext");
  EXPECT_EQ(with, without);
  EXPECT_EQ(with, (std::vector<std::string>{folder / "c.log", folder / "noext"}));
}

TEST_F(TargetFilesTest, MissingFolderFindsNothingWithoutError) {
  EXPECT_TRUE(SearchedFiles(folder / "missing", "*.*").empty());
  EXPECT_EQ(host.messages, std::vector<std::string>{"did not find any results"});
}

TEST_F(TargetFilesTest, OpenFilesSkipNamelessMissingAndFolderEditors) {
  const std::string a = folder / "a.txt";
  const std::string log = folder / "c.log";
  host.editors = {a, "", folder / "missing.txt", folder / "sub", a, log};
  Tick(form1::cbAllOpenFiles, true);
  EXPECT_EQ(SearchedFiles("ignored", "ignored"), (std::vector<std::string>{a, a, log}));
  // The plug-in asks for each name with room for its terminating NUL.
  std::vector<int32_t> expectedSizes;
  for (const std::string& name : host.editors) {
    if (!name.empty()) {
      expectedSizes.push_back(static_cast<int32_t>(name.size()) + 1);
    }
  }
  EXPECT_EQ(host.fileNameSizes, expectedSizes);
}

} // namespace

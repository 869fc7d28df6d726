// Tests of the command-line parser of quillbox (host/CommandLine.cpp).
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillbox {
namespace {

using TArgs = std::vector<std::string>;

// Runs the whole parser and hands back only the find options. The action is checked with EXPECT
// rather than ASSERT, so a wrong one is recorded and the test carries on; an EUsageError is not
// caught here and fails the calling test.
TFindOptions ParseFind(const TArgs& args) {
  const TCommandLine line = ParseCommandLine(args);
  EXPECT_EQ(line.Action, TCommandLine::TAction::Find);
  return line.Find;
}

TEST(ParseCommandLine, ReadsEveryOptionOfFind) {
  const TFindOptions o = ParseFind({"find",
                                    "--folder",
                                    "src",
                                    "--file-type",
                                    "*.cpp;;*.h",
                                    "--all-open-files",
                                    "--open",
                                    "a.txt",
                                    "--open",
                                    "",
                                    "--open",
                                    "b.txt",
                                    "--modified",
                                    "--regex",
                                    "--case-sensitive",
                                    "--main-window",
                                    "-10,5,900,700",
                                    "--plugin",
                                    "lib.so",
                                    "--trace",
                                    "--line-width",
                                    "80",
                                    "needle"});
  EXPECT_EQ(o.Folder, "src");
  EXPECT_EQ(o.FileType, "*.cpp;;*.h");
  EXPECT_TRUE(o.AllOpenFiles);
  // An empty --open value is kept as an entry of its own, and the entries stay in the order given.
  EXPECT_EQ(o.OpenEditors, (TArgs{"a.txt", "", "b.txt"}));
  EXPECT_TRUE(o.Modified);
  EXPECT_TRUE(o.Regex);
  EXPECT_TRUE(o.CaseSensitive);
  // The value "-10,5,900,700" starts with a dash, yet must be taken as the option's value and not
  // as another option.
  EXPECT_EQ(o.MainWindow.Left, -10);
  EXPECT_EQ(o.MainWindow.Top, 5);
  EXPECT_EQ(o.MainWindow.Right, 900);
  EXPECT_EQ(o.MainWindow.Bottom, 700);
  EXPECT_EQ(o.PluginPath, "lib.so");
  EXPECT_TRUE(o.Trace);
  EXPECT_EQ(o.LineWidth, 80);
  EXPECT_EQ(o.Phrase, "needle");
  EXPECT_FALSE(o.PhraseFile);
}

TEST(ParseCommandLine, LeavesAbsentFieldsAsTheWindowHasThem) {
  const TFindOptions o = ParseFind({"find"});
  // These checks ask whether a value is present, not whether it is empty: an absent phrase differs
  // from the empty phrase of {"find", ""}.
  EXPECT_FALSE(o.Folder);
  EXPECT_FALSE(o.FileType);
  EXPECT_FALSE(o.Phrase);
  EXPECT_FALSE(o.AllOpenFiles || o.Modified || o.Regex || o.CaseSensitive || o.Trace);
  EXPECT_TRUE(o.OpenEditors.empty());
  EXPECT_EQ(o.MainWindow.Right, 1280);
  EXPECT_EQ(o.MainWindow.Bottom, 800);
  // The default cuts lines at 300 chars; 0 is a separate setting that prints whole lines.
  EXPECT_EQ(o.LineWidth, 300);
}

TEST(ParseCommandLine, TakesThePhraseAsItStands) {
  // The first "--" ends the options and is dropped, so {"find", "--", "--"} yields the second "--"
  // as the phrase. Without it, options are still read after the phrase, and a lone "-" is a
  // phrase.
  const struct {
    TArgs Args;
    std::string Phrase;
  } cases[] = {
      {{"find", "  two words  "}, "  two words  "},
      {{"find", ""}, ""},
      {{"find", "-"}, "-"},
      {{"find", "--", "--regex"}, "--regex"},
      {{"find", "--", "--"}, "--"},
      {{"find", "--", "--help"}, "--help"},
      {{"find", "x", "--regex"}, "x"},
      {{"find", "--folder=a=b", "y"}, "y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseFind(c.Args).Phrase, c.Phrase) << c.Args.back();
  }
  // Only the first "=" splits name from value, so "--folder=a=b" gives "a=b".
  EXPECT_EQ(ParseFind({"find", "--folder=a=b"}).Folder, "a=b");
  // An option that needs a value takes the next argument even when that looks like an option.
  EXPECT_EQ(ParseFind({"find", "--folder", "--regex"}).Folder, "--regex");
  EXPECT_EQ(ParseFind({"find", "--phrase-file", "p.txt"}).PhraseFile, "p.txt");
}

TEST(ParseCommandLine, AsksForHelp) {
  // In the last case help must win although the unknown "--bogus" follows, which would be refused
  // by itself.
  for (const TArgs& args : {TArgs{"--help"}, TArgs{"-h"}, TArgs{"help"}, TArgs{"find", "--help"},
                            TArgs{"find", "--folder", "x", "-h", "--bogus"}}) {
    EXPECT_EQ(ParseCommandLine(args).Action, TCommandLine::TAction::ShowHelp) << args.back();
  }
}

TEST(ParseCommandLine, AsksForTheVersionAsTheCommandOnly) {
  EXPECT_EQ(ParseCommandLine({"--version"}).Action, TCommandLine::TAction::ShowVersion);
  // After the command, --version counts as an option that find does not have.
  EXPECT_THROW(ParseCommandLine({"find", "--version"}), EUsageError);
}

TEST(ParseCommandLine, RefusesWhatItCannotUse) {
  const struct {
    TArgs Args;
    std::string Message;
  } cases[] = {
      {{}, "no command given (the command is 'find')"},
      {{"search", "x"}, "unknown command 'search' (the command is 'find')"},
      {{"find", "--bogus"}, "unknown option '--bogus'"},
      {{"find", "--folder"}, "option --folder needs a value"},
      {{"find", "--regex=yes"}, "option --regex takes no value"},
      {{"find", "a", "b"},
       "more than one PHRASE given: 'a' and 'b' (quote a phrase that holds blanks)"},
      {{"find", "--phrase-file", "p", "a"},
       "give the phrase either as PHRASE or with --phrase-file, not both"},
      {{"find", "--line-width", "-1"},
       "--line-width: '-1' is not a number of chars (0 prints whole lines)"},
      {{"find", "--main-window", "1,2,3"},
       "--main-window: '1,2,3' is not LEFT,TOP,RIGHT,BOTTOM (four whole numbers)"},
  };
  for (const auto& c : cases) {
    // A try block instead of EXPECT_THROW, because the text is checked as well as the type. An
    // exception of another type leaves the loop and fails the test.
    try {
      ParseCommandLine(c.Args);
      ADD_FAILURE() << "accepted: " << c.Message;
    } catch (const EUsageError& error) {
      // Message is a std::string, so the characters are compared, not pointers.
      EXPECT_EQ(error.what(), c.Message);
    }
  }
}

// 2147483647 is the largest 32-bit signed value; one more must be refused, not wrapped to a
// negative width. Signs, blanks, trailing letters and hex are refused too.
TEST(ParseLineWidth, AcceptsANumberOfCharsFromZero) {
  EXPECT_EQ(ParseLineWidth("0"), 0);
  EXPECT_EQ(ParseLineWidth("2147483647"), 2147483647);
  for (const char* bad : {"", "-1", "+5", " 5", "5x", "2147483648", "0x10"}) {
    EXPECT_THROW(ParseLineWidth(bad), EUsageError) << bad;
  }
}

// Both limits, -1000000 and 1000000, are themselves allowed, and one step beyond either is
// refused.
TEST(ParseMainWindowRect, AcceptsFourOrderedEdgesOnScreen) {
  const TMainWindowRect r = ParseMainWindowRect("-1000000,-5,1000000,0");
  EXPECT_EQ(r.Left, -1000000);
  EXPECT_EQ(r.Top, -5);
  EXPECT_EQ(r.Right, 1000000);
  EXPECT_EQ(r.Bottom, 0);
  // "10,0,5,5" has its right edge left of its left edge, and "0,10,5,5" its bottom above its top.
  // "0,0,1," has four fields, but the last is empty.
  for (const char* bad : {"", "1,2,3,4,5", "a,0,1,1", "0,0,1,", "0, 0,1,1", "+1,0,2,2",
                          "0,0,2147483648,1", "0x10,0,20,20", "10,0,5,5", "0,10,5,5",
                          "-2147483648,0,0,0", "0,0,1000001,1", "-1000001,0,0,0"}) {
    EXPECT_THROW(ParseMainWindowRect(bad), EUsageError) << bad;
  }
}

} // namespace
} // namespace quillbox

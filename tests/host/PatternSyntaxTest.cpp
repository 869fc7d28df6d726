// The pattern syntax as README.md documents it: every row of its table of examples is run
// through the built quillbox (`find --regex`) on a file that holds the row's text, and the texts
// that the hits cover, or the error, are compared with the row. Covers the README's statements
// on the syntax, through host/, the plug-in and the engine.
#include "EndToEndPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TExample {
  std::string Phrase;
  std::string FileBytes;
  std::string Hits; // the README's cell as written
};

// The cells of a table row, split at each "|" that is not written "\|", trimmed.
std::vector<std::string> CellsOf(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  for (size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (row[i] == '|') {
      const size_t first = cell.find_first_not_of(' ');
      const size_t last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

// The text of a cell that is one code span.
std::string CodeOf(const std::string& cell) {
  EXPECT_TRUE(cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') << cell;
  return cell.substr(1, cell.size() - 2);
}

// The README's notation for bytes: \n an LF, \r a CR, \t a TAB, \0 a NUL; other backslashes
// stand for themselves.
std::string BytesOf(const std::string& written) {
  std::string bytes;
  for (size_t i = 0; i < written.size(); ++i) {
    const char next = i + 1 < written.size() ? written[i + 1] : ' ';
    if (written[i] == '\\' && (next == 'n' || next == 'r' || next == 't' || next == '0')) {
      bytes += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\0';
      ++i;
    } else {
      bytes += written[i];
    }
  }
  return bytes;
}

std::vector<TExample> ReadmeExamples() {
  std::ifstream readme(README_FILE);
  std::vector<TExample> examples;
  bool inTable = false;
  for (std::string line; std::getline(readme, line);) {
    if (line == "<!-- pattern examples: begin -->") {
      inTable = true;
    } else if (line == "<!-- pattern examples: end -->") {
      break;
    } else if (inTable && line.rfind("| `", 0) == 0) {
      const std::vector<std::string> cells = CellsOf(line);
      EXPECT_EQ(cells.size(), 4u) << line;
      if (cells.size() == 4) {
        examples.push_back({CodeOf(cells[0]), BytesOf(CodeOf(cells[1])), cells[2]});
      }
    }
  }
  return examples;
}

// Fields of a TAB-separated transcript line.
std::vector<std::string> FieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) {
    fields.push_back(field);
  }
  return fields;
}

// The length of the whole UTF-8 char that begins at text[at], or 0 when none does there.
size_t Utf8CharLength(const std::string& text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead >= 0xF0 && lead < 0xF8   ? 4
                        : lead >= 0xE0 && lead < 0xF0 ? 3
                        : lead >= 0xC2 && lead < 0xE0 ? 2
                                                      : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
      return 0;
    }
  }
  return length;
}

// The texts that the hits of a transcript cover, in the README's notation, read from the file's
// own text with every LF made CR LF (the table's files hold no CR). A byte from 0x80 up that is
// not part of a whole UTF-8 char in the hit is written \xHH, in lower case.
std::string CoveredTexts(const std::string& transcript, const std::string& fileBytes) {
  std::string text;
  std::vector<size_t> lineStarts = {0};
  for (const char c : fileBytes) {
    text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if (c == '\n') {
      lineStarts.push_back(text.size());
    }
  }
  std::string hits;
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> fields = FieldsOf(line);
    if (fields[0] == "error") {
      return "error: `" + fields[1] + "`";
    }
    if (fields[0] != "qbAddSearchResult") {
      continue;
    }
    const size_t start = lineStarts.at(std::stoul(fields[4])) + std::stoul(fields[3]) - 1;
    const std::string bytes = text.substr(start, std::stoul(fields[5]));
    std::string covered;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      const auto byte = static_cast<unsigned char>(c);
      if (const size_t length = Utf8CharLength(bytes, i); length > 0) {
        covered += bytes.substr(i, length);
        i += length - 1;
      } else if (byte >= 0x80) {
        static constexpr char hexDigits[] = "0123456789abcdef";
        covered += std::string("\\x") + hexDigits[byte >> 4] + hexDigits[byte & 0x0F];
      } else {
        covered += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
      }
    }
    hits += (hits.empty() ? "`" : ", `") + covered + "`";
  }
  return hits.empty() ? "none" : hits;
}

TEST(PatternSyntax, EveryExampleOfTheReadmeFindsWhatItSays) {
  const std::vector<TExample> examples = ReadmeExamples();
  ASSERT_FALSE(examples.empty()) << "no examples in " << README_FILE;
  const fs::path root = e2e::MakeTestFolder();
  ASSERT_FALSE(root.empty());
  for (const TExample& example : examples) {
    e2e::WriteWholeFile(root / "searched.txt", example.FileBytes);
    const e2e::TRun run = e2e::RunProgram(e2e::QuillboxExecutable(), root,
                                          {"find", "--trace", "--folder", ".", "--file-type",
                                           "searched.txt", "--regex", "--", example.Phrase});
    EXPECT_EQ(CoveredTexts(run.Out, example.FileBytes), example.Hits) << example.Phrase;
  }
  e2e::RemoveTestFolder(root);
}

} // namespace

// The target file sets: the masks of the file-type field, the folder's path prefix, the files of
// the folder that match the masks, and the files of the host's open editors.
// Entry points: SplitMasks, ListFolderFiles, ListOpenFiles. Tests:
// tests/plugins/TargetFilesTest.cpp
#include "plugins/QuillboxAPI.h"
#include "plugins/Unit1.h"
#include "system/OsServices.h"

#include <algorithm>

namespace {

// The folder part of a mask, with its trailing delimiter; empty for a bare mask. It ends at the
// last char that the enumeration takes as a separator, so that on Windows "sub/*.txt" keeps its
// folder part as "sub\*.txt" does.
std::string MaskFolderPart(const std::string& mask) {
  const size_t lastDelimiter = mask.find_last_of(PathDelimiters);
  return lastDelimiter == std::string::npos ? std::string() : mask.substr(0, lastDelimiter + 1);
}

} // namespace

std::unique_ptr<TStringList> SplitMasks(const std::string& fileTypes) {
  std::string lines;
  for (const char c : fileTypes) {
    if (c == ';') {
      lines.append("\r\n");
    } else {
      lines.push_back(c);
    }
  }
  auto masks = std::make_unique<TStringList>();
  masks->SetText(lines);
  return masks;
}

// The delimiter that ends the prefix is the platform's PathDelimiter ("\" on Windows, "/" on
// POSIX), so a folder typed with its trailing delimiter and the same folder without it give the
// same prefix.
std::string WithTrailingBackslash(const std::string& folder) {
  if (folder.empty() || folder.back() == PathDelimiter) {
    return folder;
  }
  return folder + PathDelimiter;
}

// A name found through a mask with a folder part, such as "sub/*.txt", keeps that folder part,
// so that the prefix joined to the listed name is the file that was found there.
std::unique_ptr<TStringList> ListFolderFiles(const std::string& prefix, const TStringList& masks) {
  auto names = std::make_unique<TStringList>();
  for (int i = 0; i < masks.Count(); ++i) {
    const std::string& mask = masks.Strings(i);
    const std::string folderPart = MaskFolderPart(mask);
    for (const TDirectoryEntry& entry : FindMatchingEntries(prefix + mask)) {
      if (!entry.IsDirectory) {
        names->Add(folderPart + entry.Name);
      }
    }
  }
  return names;
}

std::unique_ptr<TStringList> ListOpenFiles(int32_t editorCount) {
  auto files = std::make_unique<TStringList>();
  for (int32_t index = 0; index < editorCount; ++index) {
    const std::string name = GetEditorFileName(index);
    if (!name.empty() && FileExists(name)) {
      files->Add(name);
    }
  }
  return files;
}

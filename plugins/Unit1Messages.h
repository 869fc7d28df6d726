// The texts of the search form's message boxes. A host that tells them apart (a search that
// found nothing is no refusal) compares with these. Used by plugins/Unit1.cpp,
// plugins/Unit1SearchRuns.cpp and host/HostSession.cpp.
#pragma once

namespace form1 {

inline constexpr char kEnterPhraseMessage[] = "Enter a search phrase";
inline constexpr char kEnterFolderMessage[] = "Enter a folder to search through";
inline constexpr char kEnterFileTypeMessage[] =
    "Enter a file type (masks) to search, separated by semi colons";
inline constexpr char kNoOpenFilesMessage[] = "No files are open";
// After a search that ran and found nothing.
inline constexpr char kNoResultsMessage[] = "did not find any results";

} // namespace form1

// The version resource of the Windows modules, read back as Explorer reads it
// (GetFileVersionInfoA): quillbox.exe and FileFind.dll carry the project's version, the product
// name and the copyright. Covers cmake/VersionInfo.rc.in and filefind_version_resource.
#include "FileFindVersion.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Reads the version block of each built module into plain values and compares them with the
// project's version macros. VersionOf loads the block, copies out its fixed part and has
// StringValue look up each named string. A failed read or lookup leaves zeros or empty strings,
// which the test's comparisons then report under the module's name.
struct TVersionInfo {
  VS_FIXEDFILEINFO fixed{};
  std::string fileVersion;
  std::string productName;
  std::string copyright;
  std::string originalName;
};

std::string StringValue(const std::vector<char>& block, const char* name) {
  char* text = nullptr;
  UINT length = 0;
  // Only the string table under this one key is searched, so strings stored under another language
  // or code page come back empty.
  const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) ||
      length == 0)
    return {};
  // The length counts the closing NUL: "1.2.3" is reported as 6 and 5 chars are kept. The text is
  // copied because the pointer leads into the block, which VersionOf frees on return.
  return std::string(text, length - 1);
}

TVersionInfo VersionOf(const std::string& file) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
  EXPECT_GT(size, 0u) << file << ": no version resource";
  std::vector<char> block(size);
  TVersionInfo info;
  // EXPECT_GT does not stop the function, so a size of 0 has to be caught again here.
  if (size == 0 || !GetFileVersionInfoA(file.c_str(), 0, size, block.data()))
    return info;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) &&
      length >= sizeof *fixed)
    info.fixed = *fixed;
  info.fileVersion = StringValue(block, "FileVersion");
  info.productName = StringValue(block, "ProductName");
  info.copyright = StringValue(block, "LegalCopyright");
  info.originalName = StringValue(block, "OriginalFilename");
  return info;
}

TEST(VersionResource, EachModuleCarriesTheProjectsVersion) {
  const struct {
    const char* file;
    const char* name;
    DWORD type;
  } modules[] = {{QUILLBOX_EXECUTABLE, "quillbox.exe", VFT_APP},
                 {FILEFIND_LIBRARY, "FileFind.dll", VFT_DLL}};
  for (const auto& module : modules) {
    const TVersionInfo info = VersionOf(module.file);
    EXPECT_EQ(info.fixed.dwSignature, 0xFEEF04BDu) << module.name;
    // Each DWORD packs two 16-bit parts: version 1.2.3 has 0x00010002 in MS and 3 in the high word
    // of LS.
    EXPECT_EQ(HIWORD(info.fixed.dwFileVersionMS), FILEFIND_VERSION_MAJOR) << module.name;
    EXPECT_EQ(LOWORD(info.fixed.dwFileVersionMS), FILEFIND_VERSION_MINOR) << module.name;
    EXPECT_EQ(HIWORD(info.fixed.dwFileVersionLS), FILEFIND_VERSION_PATCH) << module.name;
    EXPECT_EQ(info.fixed.dwProductVersionMS, info.fixed.dwFileVersionMS) << module.name;
    EXPECT_EQ(info.fixed.dwFileType, module.type) << module.name;
    EXPECT_EQ(info.fileVersion, FILEFIND_VERSION) << module.name;
    EXPECT_EQ(info.productName, "File Find") << module.name;
    EXPECT_EQ(info.copyright, "Copyright (c) 2027 the File Find authors (MIT License)")
        << module.name;
    EXPECT_EQ(info.originalName, module.name);
  }
}

} // namespace

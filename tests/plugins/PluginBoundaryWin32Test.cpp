// FileFind.dll's exports as the Windows loader gives them: by ordinal the same as by name. The
// export and import tables themselves are checked by dll_tables_test.sh; that the host functions
// bind to this executable shows in every test that sees the plug-in's calls.
// Covers plugins/FileFind.def.
#include "TestHost.h"

#include <windows.h>

namespace {

struct TOrdinalExport {
  WORD ordinal;
  const char* name;
};

TEST(PluginBoundaryWin32, OrdinalsOneToFourAreTheNamedExports) {
  TPlugin::Get();
  const HMODULE library = GetModuleHandleA(FILEFIND_LIBRARY);
  ASSERT_NE(library, nullptr);
  for (const TOrdinalExport e :
       {TOrdinalExport{1, "plgGetWinHandle"}, TOrdinalExport{2, "plgWinFree"},
        TOrdinalExport{3, "plgShow"}, TOrdinalExport{4, "plgSetId"}}) {
    const FARPROC byName = GetProcAddress(library, e.name);
    EXPECT_NE(byName, nullptr) << e.name;
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(e.ordinal)), byName) << e.name;
  }
  EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(5)), nullptr);
}

} // namespace

// Text helpers of the search: the escapes of a regular-expression phrase and the substring
// scan of plain searches. Entry points: UnescapePhrase, PosFrom. Tests:
// tests/plugins/FindUtilsTest.cpp
#pragma once

#include <string>
#include <string_view>

// The phrase with "\\" made one backslash, "\n" made CR LF and "\t" made a TAB; every other
// char, a backslash before any other char included, is kept as it stands.
std::string UnescapePhrase(std::string_view phrase);

// The position, from 1, of the first occurrence of phrase in text that begins at or after
// start (from 1; a start below 1 counts as 1); 0 when there is none or the phrase is empty.
int PosFrom(std::string_view phrase, std::string_view text, int start);

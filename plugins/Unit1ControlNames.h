// The component names of the search form and its parts, by which a host or a test finds a
// control through the toolkit's automation interface. The form names its parts with these, so a
// renamed control fails to compile wherever it is driven. Used by plugins/Unit1.cpp,
// host/FindCommand.cpp and tests/plugins/.
#pragma once

namespace form1 {

inline constexpr char Form1[] = "Form1";
inline constexpr char Panel1[] = "Panel1";
inline constexpr char Panel2[] = "Panel2";
inline constexpr char bFind[] = "bFind";
inline constexpr char Panel3[] = "Panel3";
inline constexpr char edSearch[] = "edSearch";
inline constexpr char Panel4[] = "Panel4";
inline constexpr char lblSearch[] = "lblSearch";
inline constexpr char lblFolder[] = "lblFolder";
inline constexpr char edFolder[] = "edFolder";
inline constexpr char edFileType[] = "edFileType";
inline constexpr char lblFileType[] = "lblFileType";
inline constexpr char cbAllOpenFiles[] = "cbAllOpenFiles";
inline constexpr char lblWarning[] = "lblWarning";
inline constexpr char cbRegex[] = "cbRegex";
inline constexpr char cbCaseSensitive[] = "cbCaseSensitive";

} // namespace form1

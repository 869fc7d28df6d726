// The least a Windows program must do to search a folder's files for a plain phrase: one
// FindFirstFileA enumeration, CreateFileA, ReadFile of 256 KiB pieces and memchr for the phrase's
// first byte. It is the baseline of the Wine row (bench/wine_no_hit_row.sh); it prints the hit count.
// Entry point: main (minimal_reader.exe FOLDER PHRASE).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD PieceSize = 256 * 1024;

// Hits of the phrase that begin in bytes[0, searched), where bytes holds the phrase's length
// less one byte more after them (or the file's end).
size_t CountHits(const char* bytes, size_t searched, size_t held, const std::string& phrase) {
  size_t hits = 0;
  const char* at = bytes;
  const char* end = bytes + searched;
  while (at < end) {
    const void* found = std::memchr(at, phrase[0], static_cast<size_t>(end - at));
    if (found == nullptr) {
      break;
    }
    at = static_cast<const char*>(found);
    const size_t place = static_cast<size_t>(at - bytes);
    if (held - place >= phrase.size() && std::memcmp(at, phrase.data(), phrase.size()) == 0) {
      ++hits;
    }
    ++at;
  }
  return hits;
}

// Reads the file in pieces; the last phrase length less one bytes of a piece are searched with the
// next one, so that a hit across two pieces counts once.
size_t SearchFile(const std::string& name, const std::string& phrase, std::vector<char>& buffer) {
  const HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "minimal_reader: cannot open %s\n", name.c_str());
    std::exit(2);
  }
  const size_t keep = phrase.size() - 1;
  size_t held = 0;
  size_t hits = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer.data() + held, PieceSize, &got, nullptr)) {
      std::fprintf(stderr, "minimal_reader: cannot read %s\n", name.c_str());
      std::exit(2);
    }
    held += got;
    if (got == 0) {
      hits += CountHits(buffer.data(), held, held, phrase);
      break;
    }
    if (held > keep) {
      hits += CountHits(buffer.data(), held - keep, held, phrase);
      std::memmove(buffer.data(), buffer.data() + held - keep, keep);
      held = keep;
    }
  }
  CloseHandle(file);
  return hits;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[2][0] == '\0') {
    std::fprintf(stderr, "usage: minimal_reader.exe FOLDER PHRASE\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string phrase = argv[2];
  std::vector<char> buffer(PieceSize + phrase.size());
  WIN32_FIND_DATAA found{};
  const HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &found);
  size_t files = 0;
  size_t hits = 0;
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        hits += SearchFile(folder + "\\" + found.cFileName, phrase, buffer);
        ++files;
      }
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  std::printf("%llu hits in %llu files\n", static_cast<unsigned long long>(hits),
              static_cast<unsigned long long>(files));
  return hits > 0 ? 0 : 1;
}

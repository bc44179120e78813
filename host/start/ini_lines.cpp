/*
 * Line-level helpers for INI text. A reader pulls one line at a time with getline, and three
 * parsers work on a single null-terminated line: one recognises a given key (even when commented
 * out), one reads a section header, and one splits a key=value line with its trailing comment
 * removed. Each copy into a caller's buffer is cut to that buffer's size.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "host/start/config.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}
bool IsLineEnd(char c) { return c == '\0' || c == '\r' || c == '\n'; }

// Copies at most size-1 bytes and always terminates the result; size 0 writes nothing. For
// example, size 4 and n 10 copy 3 bytes and a terminator.
void CopyCut(char* out, std::size_t size, const char* from, std::size_t n) {
  if (size == 0) return;
  if (n >= size) n = size - 1;
  memcpy(out, from, n);
  out[n] = '\0';
}

}  // namespace

IniLineReader::~IniLineReader() { std::free(buf_); }

// getline grows buf_ as needed, and buf_ is reused across calls until the destructor frees it. At
// end of file or on error this returns false and sets size_ to 0.
bool IniLineReader::Next() {
  const ssize_t n = getline(&buf_, &cap_, f_);
  size_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  return n > 0;
}

// Measures the line without its \n or \r\n ending, so "abc\r\n" counts as 3 against kIniLineMax.
bool IniLineReader::TooLong() const {
  std::size_t n = size_;
  if (n > 0 && buf_[n - 1] == '\n') --n;
  if (n > 0 && buf_[n - 1] == '\r') --n;
  return n > static_cast<std::size_t>(kIniLineMax);
}

// Also matches behind one leading ; or # mark, so a disabled setting is still found. Only blanks
// may sit between the key and '=', so "keyx=" does not match "key". *comment gets the first
// comment mark after '=', or null.
int PC_IniLineHasKey(const char* line, const char* key, const char** comment) {
  if (comment) *comment = nullptr;
  const char* p = SkipBlanks(line);
  if (*p == ';' || *p == '#') p = SkipBlanks(p + 1);
  std::size_t n = strlen(key);
  if (n == 0 || strncmp(p, key, n) != 0) return 0;
  p = SkipBlanks(p + n);
  if (*p != '=') return 0;
  if (comment) {
    for (const char* c = p + 1; !IsLineEnd(*c); ++c) {
      if (*c == ';' || *c == '#') {
        *comment = c;
        break;
      }
    }
  }
  return 1;
}

int PC_IniSectionName(const char* line, char name[128]) {
  const char* p = SkipBlanks(line);
  if (*p != '[') return 0;
  const char* end = strchr(p + 1, ']');
  if (!end) return 0;
  // Text after the closing ']' is ignored; a '[' with no ']' is not a section.
  CopyCut(name, 128, p + 1, static_cast<std::size_t>(end - (p + 1)));
  return 1;
}

int PC_IniSplitKeyLine(const char* line, char* key, std::size_t keySize, char* value,
                       std::size_t valueSize) {
  const char* p = SkipBlanks(line);
  // Blank lines, comment lines and section lines are not key lines.
  if (IsLineEnd(*p) || *p == ';' || *p == '#' || *p == '[') return 0;
  const char* eq = strchr(p, '=');
  if (!eq) return 0;
  const char* keyEnd = eq;
  while (keyEnd > p && IsBlank(keyEnd[-1])) --keyEnd;
  CopyCut(key, keySize, p, static_cast<std::size_t>(keyEnd - p));
  const char* v = SkipBlanks(eq + 1);
  const char* end = v;
  while (*end) {
    // A comment mark starts the comment only at the value's start or after a
    // blank, so values such as C:\packs;old stay whole.
    if ((*end == ';' || *end == '#') && (end == v || IsBlank(end[-1]))) break;
    ++end;
  }
  while (end > v && (IsBlank(end[-1]) || end[-1] == '\r' || end[-1] == '\n')) --end;
  CopyCut(value, valueSize, v, static_cast<std::size_t>(end - v));
  return 1;
}

// The C library reports on standard output; a Python caller gets exceptions and return values
// instead, so calls whose lines would only be noise there run with standard output captured.
#pragma once

#include <cstdio>
#include <string>
#include <unistd.h>

namespace touchlcd {

// Runs f() with the process's standard output going to a temporary file and returns what it
// wrote. Python's own threads cannot print meanwhile: the caller holds the GIL.
template <class F>
std::string capture_stdout(F f) {
  std::fflush(stdout);
  std::FILE *sink = std::tmpfile();
  const int saved = sink ? dup(STDOUT_FILENO) : -1;
  if (saved < 0 || dup2(fileno(sink), STDOUT_FILENO) < 0) {
    if (saved >= 0) close(saved);
    if (sink) std::fclose(sink);
    f();
    return {};
  }
  f();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string text;
  std::rewind(sink);
  char chunk[512];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, sink)) > 0;) text.append(chunk, n);
  std::fclose(sink);
  return text;
}

}  // namespace touchlcd

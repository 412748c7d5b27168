// What code under test prints: every suite that checks messages captures them through here.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace test_support {

// Everything `run` writes to stdout. Flushed on both sides, so lines left in the buffer by
// earlier code are not counted and none of `run`'s own are lost.
template <typename Run>
std::string printed(Run run) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  run();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// Everything `run` writes to stderr.
template <typename Run>
std::string errors_of(Run run) {
  std::fflush(stderr);
  testing::internal::CaptureStderr();
  run();
  std::fflush(stderr);
  return testing::internal::GetCapturedStderr();
}

struct Printed {
  std::string out;
  std::string err;
};

// Everything `run` writes to stdout and to stderr.
template <typename Run>
Printed printed_both(Run run) {
  std::fflush(stdout);
  std::fflush(stderr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run();
  std::fflush(stdout);
  std::fflush(stderr);
  Printed p;
  p.err = testing::internal::GetCapturedStderr();
  p.out = testing::internal::GetCapturedStdout();
  return p;
}

}  // namespace test_support

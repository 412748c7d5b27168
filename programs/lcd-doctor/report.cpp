/*
 * Prints the checks in the order given and counts the failures, which decide the summary line and
 * the returned status. A skipped check is part of the total but not a failure, so skips alone
 * still return 0.
 */
#include "report.h"

#include <cstdio>

namespace doctor {

namespace {

const char *label(Outcome outcome) {
  switch (outcome) {
    case Outcome::ok:
      return "ok";
    case Outcome::fail:
      return "FAIL";
    case Outcome::skip:
      return "skip";
  }
  return "?";
}

}  // namespace

int report(const Checks &checks) {
  size_t failed = 0;
  for (const Check &check : checks) {
    std::printf("%-4s  %-14s %s\n", label(check.outcome), check.name.c_str(), check.detail.c_str());
    if (check.outcome == Outcome::fail) ++failed;
  }
  if (failed == 0) {
    std::printf("all %zu checks passed\n", checks.size());
    return 0;
  }
  std::printf("%zu of %zu checks failed\n", failed, checks.size());
  return 1;
}

}  // namespace doctor

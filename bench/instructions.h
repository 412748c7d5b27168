// Instructions retired by one run of an operation, from the kernel's performance counters
// (perf_event_open), for a figure that holds on a noisy machine where time does not. Where the
// kernel or the machine gives no such counter (perf_event_paranoid, a virtual machine without one),
// nothing is reported.
#pragma once

#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace bench_counters {

// Runs `operation` once more and sets the counter "instructions" of `state` to what it retired in
// user space, when the counter can be read.
template <class Operation>
void count_instructions(benchmark::State &state, Operation operation) {
  perf_event_attr attr;
  std::memset(&attr, 0, sizeof attr);
  attr.size = sizeof attr;
  attr.type = PERF_TYPE_HARDWARE;
  attr.config = PERF_COUNT_HW_INSTRUCTIONS;
  attr.disabled = 1;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  const int fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
  if (fd < 0) return;
  ioctl(fd, PERF_EVENT_IOC_RESET, 0);
  ioctl(fd, PERF_EVENT_IOC_ENABLE, 0);
  operation();
  ioctl(fd, PERF_EVENT_IOC_DISABLE, 0);
  uint64_t count = 0;
  const bool read_whole = read(fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count);
  close(fd);
  if (read_whole) state.counters["instructions"] = static_cast<double>(count);
}

}  // namespace bench_counters

// What the dashboard shows, read from the kernel's files under a root folder ("/" on a live system),
// so a folder laid out like /proc and /sys stands in for them in tests and screenshots.
//
// - CPU load per core: /proc/stat, the busy share of the time each cpuN line gained since the last
//   reading (idle and iowait count as idle).
// - Temperature: /sys/class/thermal/thermal_zone0/temp (millidegrees).
// - Memory: /proc/meminfo, MemTotal less MemAvailable.
// - Disk: the filesystem holding <root>/<mount>, by statvfs (blocks less those free to users).
// - Uptime: /proc/uptime.
// - Network: interfaces and byte counters from /proc/net/dev; IPv4 addresses from the routing
//   tables' local entries (/proc/net/fib_trie), each given to the interface of the narrowest route
//   that holds it (/proc/net/route); IPv6 addresses from /proc/net/if_inet6. All of them are plain
//   files, so a fake root supplies addresses as it supplies the rest.
// A source that is missing or unreadable leaves its value unset (std::nullopt), never an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dashboard {

struct CpuTimes {
  uint64_t busy = 0, total = 0;
};

struct Interface {
  std::string name;
  std::vector<std::string> ipv4;  // "192.168.1.23/24"
  std::vector<std::string> ipv6;  // "2001:db8::23/64", global ones first
  uint64_t rx_bytes = 0, tx_bytes = 0;
  std::optional<double> rx_rate, tx_rate;  // bytes a second since the last reading
};

struct Reading {
  std::vector<CpuTimes> cpu_times;               // one per core
  std::vector<std::optional<double>> cpu_load;   // 0 to 1 per core, unset on the first reading
  std::optional<double> cpu_total;               // all cores together
  std::optional<double> temperature_c;
  std::optional<uint64_t> mem_total, mem_used;   // bytes
  std::optional<uint64_t> disk_total, disk_used; // bytes
  std::optional<double> uptime_s;
  std::vector<Interface> interfaces;             // loopback left out
};

// Reads everything; `previous` (the last reading, or null) gives the deltas, `seconds` the time since.
Reading read_all(const std::string& root, const std::string& mount, const Reading* previous, double seconds);

// Parsers, one per file, taking the file's text.
std::vector<CpuTimes> parse_stat(const std::string& text);
std::vector<std::string> parse_fib_trie_locals(const std::string& text);

}  // namespace dashboard

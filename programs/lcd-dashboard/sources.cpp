// The kernel's files read and parsed; every reader gives nothing for a file it cannot read.
#include "sources.h"

#include "bounded_read.h"
#include "strict_number.h"

#include <arpa/inet.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <map>
#include <sstream>

namespace dashboard {
namespace {

// The kernel's files are a few kilobytes; a tree may link anything in their place (/dev/zero, a
// FIFO), read again at every refresh.
constexpr size_t kMaxSourceBytes = 1u << 20;

std::optional<std::string> slurp(const std::string& path) {
  std::string text, error;
  // No waiting: a kernel file is there at once, and the loop must not stall on a pipe every refresh.
  if (host_io::read_bounded(path, kMaxSourceBytes, &text, &error, 0) != host_io::ReadResult::kRead) return std::nullopt;
  return text;
}

// The whitespace-separated fields of a line.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> out;
  for (size_t at = line.find_first_not_of(" \t\r"); at != std::string_view::npos; at = line.find_first_not_of(" \t\r", at)) {
    const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// The counters of a line as unsigned numbers, up to `count` of them; fewer when one is not a number.
std::vector<uint64_t> counters_of(const std::vector<std::string_view>& fields, size_t first, size_t count) {
  std::vector<uint64_t> out;
  for (size_t i = first; i < fields.size() && out.size() < count; ++i) {
    uint64_t v = 0;
    if (!host_io::parse_unsigned(fields[i], UINT64_MAX, &v)) break;
    out.push_back(v);
  }
  return out;
}

// A value of a one-line kernel file, without its closing newline.
std::string_view value_of(std::string_view text) {
  const size_t end = text.find_last_not_of(" \n\r\t");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::optional<double> share(uint64_t part, uint64_t whole) {
  if (whole == 0) return std::nullopt;
  return std::clamp(static_cast<double>(part) / static_cast<double>(whole), 0.0, 1.0);
}

// The busy share between two readings of one counter pair; nothing when the clock did not move or
// the counters went back (a core taken offline and back).
std::optional<double> load_between(const CpuTimes& before, const CpuTimes& after) {
  if (after.total <= before.total || after.busy < before.busy) return std::nullopt;
  return share(after.busy - before.busy, after.total - before.total);
}

std::optional<uint64_t> meminfo_kb(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + ":", 0) != 0) continue;
    // "MemTotal:       3885172 kB"; more than 2^54 kB is no machine's memory (and would overflow bytes).
    const std::vector<std::string_view> fields = fields_of(std::string_view(line).substr(key.size() + 1));
    uint64_t kb = 0;
    if (fields.size() != 2 || fields[1] != "kB" || !host_io::parse_unsigned(fields[0], uint64_t{1} << 54, &kb)) {
      return std::nullopt;
    }
    return kb;
  }
  return std::nullopt;
}

// An IPv4 address in the byte order /proc/net/route prints on a little-endian machine.
std::optional<uint32_t> route_order(const std::string& dotted) {
  in_addr a{};
  if (inet_pton(AF_INET, dotted.c_str(), &a) != 1) return std::nullopt;
  const auto* b = reinterpret_cast<const unsigned char*>(&a.s_addr);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

struct Route {
  std::string iface;
  uint32_t dest = 0, mask = 0;
};

std::vector<Route> parse_route(const std::string& text) {
  std::vector<Route> routes;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    const std::vector<std::string_view> fields = fields_of(line);
    uint64_t dest = 0, mask = 0;
    if (fields.size() < 8 || !host_io::parse_unsigned(fields[1], UINT32_MAX, &dest, 16) ||
        !host_io::parse_unsigned(fields[7], UINT32_MAX, &mask, 16)) {
      continue;
    }
    routes.push_back({std::string(fields[0]), static_cast<uint32_t>(dest), static_cast<uint32_t>(mask)});
  }
  return routes;
}

// Each local IPv4 address with the interface and prefix of the narrowest route that holds it.
void add_ipv4(const std::string& root, std::map<std::string, Interface>* by_name) {
  const auto trie = slurp(root + "/proc/net/fib_trie");
  const auto route_text = slurp(root + "/proc/net/route");
  if (!trie || !route_text) return;
  const std::vector<Route> routes = parse_route(*route_text);
  for (const std::string& address : parse_fib_trie_locals(*trie)) {
    const auto value = route_order(address);
    if (!value) continue;
    const Route* best = nullptr;
    for (const Route& r : routes) {
      if (r.mask != 0 && (*value & r.mask) == r.dest && (!best || std::popcount(r.mask) > std::popcount(best->mask))) {
        best = &r;
      }
    }
    if (!best) continue;
    auto it = by_name->find(best->iface);
    if (it == by_name->end()) continue;
    it->second.ipv4.push_back(address + "/" + std::to_string(std::popcount(best->mask)));
  }
}

void add_ipv6(const std::string& root, std::map<std::string, Interface>* by_name) {
  const auto text = slurp(root + "/proc/net/if_inet6");
  if (!text) return;
  std::map<std::string, std::vector<std::string>> link_local;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    // address index prefix scope flags name, the address as 32 hex digits
    const std::vector<std::string_view> fields = fields_of(line);
    if (fields.size() < 6 || fields[0].size() != 32) continue;
    const std::string_view hex = fields[0], scope = fields[3];
    const std::string name(fields[5]);
    in6_addr a{};
    uint64_t prefix = 0;
    bool valid = host_io::parse_unsigned(fields[2], 128, &prefix, 16);
    for (size_t i = 0; i < 16 && valid; ++i) {
      uint64_t byte = 0;
      valid = host_io::parse_unsigned(hex.substr(2 * i, 2), 0xFF, &byte, 16);
      a.s6_addr[i] = static_cast<uint8_t>(byte);
    }
    char shown[INET6_ADDRSTRLEN] = {};
    if (!valid || !inet_ntop(AF_INET6, &a, shown, sizeof shown)) continue;
    const std::string entry = std::string(shown) + "/" + std::to_string(prefix);
    auto it = by_name->find(name);
    if (it == by_name->end()) continue;
    if (scope == "00") {
      it->second.ipv6.push_back(entry);
    } else {
      link_local[name].push_back(entry);
    }
  }
  for (auto& [name, entries] : link_local) {
    auto& list = (*by_name)[name].ipv6;
    list.insert(list.end(), entries.begin(), entries.end());
  }
}

std::vector<Interface> read_interfaces(const std::string& root, const Reading* previous, double seconds) {
  const auto text = slurp(root + "/proc/net/dev");
  if (!text) return {};
  std::vector<std::string> order;
  std::map<std::string, Interface> by_name;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;  // the two header lines
    std::string name = line.substr(0, colon);
    name.erase(0, name.find_first_not_of(' '));
    if (name == "lo" || name.empty()) continue;
    const std::vector<uint64_t> counters = counters_of(fields_of(std::string_view(line).substr(colon + 1)), 0, 9);
    if (counters.size() < 9) continue;
    Interface iface;
    iface.name = name;
    iface.rx_bytes = counters[0];
    iface.tx_bytes = counters[8];
    if (previous && seconds > 0) {
      for (const Interface& before : previous->interfaces) {
        if (before.name != name || iface.rx_bytes < before.rx_bytes || iface.tx_bytes < before.tx_bytes) continue;
        iface.rx_rate = static_cast<double>(iface.rx_bytes - before.rx_bytes) / seconds;
        iface.tx_rate = static_cast<double>(iface.tx_bytes - before.tx_bytes) / seconds;
      }
    }
    order.push_back(name);
    by_name[name] = iface;
  }
  add_ipv4(root, &by_name);
  add_ipv6(root, &by_name);
  std::vector<Interface> out;
  out.reserve(order.size());
  for (const std::string& name : order) out.push_back(by_name[name]);
  return out;
}

}  // namespace

std::vector<CpuTimes> parse_stat(const std::string& text) {
  std::vector<CpuTimes> cores;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // "cpuN user nice system idle iowait irq softirq steal ..."; the summed "cpu " line is left out.
    if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
    std::vector<uint64_t> t = counters_of(fields_of(line), 1, 8);
    if (t.size() < 4) continue;
    t.resize(8, 0);
    CpuTimes c;
    // Counters past 2^60 each would overflow the sum: no real core has run that long.
    if (std::any_of(t.begin(), t.end(), [](uint64_t v) { return v > uint64_t{1} << 60; })) continue;
    for (uint64_t v : t) c.total += v;
    c.busy = c.total - t[3] - t[4];
    cores.push_back(c);
  }
  return cores;
}

std::vector<std::string> parse_fib_trie_locals(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string last;
  for (std::string line; std::getline(in, line);) {
    const size_t leaf = line.find("|-- ");
    if (leaf != std::string::npos) {
      last = line.substr(leaf + 4);
      last.erase(last.find_last_not_of(" \r") + 1);
    } else if (line.find("/32 host LOCAL") != std::string::npos && !last.empty() && last.rfind("127.", 0) != 0 &&
               std::find(out.begin(), out.end(), last) == out.end()) {
      out.push_back(last);
    }
  }
  return out;
}

Reading read_all(const std::string& root, const std::string& mount, const Reading* previous, double seconds) {
  Reading r;
  if (const auto stat = slurp(root + "/proc/stat")) r.cpu_times = parse_stat(*stat);
  CpuTimes all_before, all_after;
  bool all_known = previous && previous->cpu_times.size() == r.cpu_times.size() && !r.cpu_times.empty();
  for (size_t i = 0; i < r.cpu_times.size(); ++i) {
    const bool known = previous && i < previous->cpu_times.size();
    r.cpu_load.push_back(known ? load_between(previous->cpu_times[i], r.cpu_times[i]) : std::nullopt);
    if (known) {
      all_before.busy += previous->cpu_times[i].busy;
      all_before.total += previous->cpu_times[i].total;
    }
    all_after.busy += r.cpu_times[i].busy;
    all_after.total += r.cpu_times[i].total;
  }
  if (all_known) r.cpu_total = load_between(all_before, all_after);

  if (const auto temp = slurp(root + "/sys/class/thermal/thermal_zone0/temp")) {
    // Millidegrees; beyond -273 and 1000 degrees it is no reading of a chip.
    int64_t milli = 0;
    if (host_io::parse_whole(value_of(*temp), -273000, 1000000, &milli)) r.temperature_c = static_cast<double>(milli) / 1000.0;
  }
  if (const auto mem = slurp(root + "/proc/meminfo")) {
    const auto total = meminfo_kb(*mem, "MemTotal"), available = meminfo_kb(*mem, "MemAvailable");
    if (total && available && *total > 0 && *available <= *total) {
      r.mem_total = *total * 1024;
      r.mem_used = (*total - *available) * 1024;
    }
  }
  struct statvfs fs {};
  if (statvfs((root + "/" + mount).c_str(), &fs) == 0 && fs.f_blocks > 0) {
    r.disk_total = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
    r.disk_used = static_cast<uint64_t>(fs.f_blocks - std::min(fs.f_blocks, fs.f_bavail)) * fs.f_frsize;
  }
  if (const auto up = slurp(root + "/proc/uptime")) {
    // "seconds-up idle-seconds"; a thousand years is no uptime (and inf or nan no number).
    const std::vector<std::string_view> fields = fields_of(*up);
    double s = 0;
    if (!fields.empty() && host_io::parse_decimal(fields[0], 0, 3.2e10, &s)) r.uptime_s = s;
  }
  r.interfaces = read_interfaces(root, previous, seconds);
  return r;
}

}  // namespace dashboard

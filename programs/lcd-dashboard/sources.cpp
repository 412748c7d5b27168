// The kernel's files read and parsed; every reader gives nothing for a file it cannot read.
#include "sources.h"

#include <arpa/inet.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace dashboard {
namespace {

std::optional<std::string> slurp(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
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
    char* end = nullptr;
    const unsigned long long kb = std::strtoull(line.c_str() + key.size() + 1, &end, 10);
    if (end == line.c_str() + key.size() + 1) return std::nullopt;
    return static_cast<uint64_t>(kb);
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
    std::istringstream fields(line);
    std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
    if (!(fields >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
    routes.push_back({iface, static_cast<uint32_t>(std::strtoul(dest.c_str(), nullptr, 16)),
                      static_cast<uint32_t>(std::strtoul(mask.c_str(), nullptr, 16))});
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
    std::istringstream fields(line);
    std::string hex, index, prefix, scope, flags, name;
    if (!(fields >> hex >> index >> prefix >> scope >> flags >> name) || hex.size() != 32) continue;
    in6_addr a{};
    for (size_t i = 0; i < 16; ++i) a.s6_addr[i] = static_cast<uint8_t>(std::strtoul(hex.substr(2 * i, 2).c_str(), nullptr, 16));
    char shown[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET6, &a, shown, sizeof shown)) continue;
    const std::string entry = std::string(shown) + "/" + std::to_string(std::strtoul(prefix.c_str(), nullptr, 16));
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
    std::istringstream fields(line.substr(colon + 1));
    std::vector<uint64_t> counters;
    for (uint64_t v; counters.size() < 9 && fields >> v;) counters.push_back(v);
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
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    std::vector<uint64_t> t;
    for (uint64_t v; t.size() < 8 && fields >> v;) t.push_back(v);
    if (t.size() < 4) continue;
    t.resize(8, 0);
    CpuTimes c;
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
    char* end = nullptr;
    const long milli = std::strtol(temp->c_str(), &end, 10);
    if (end != temp->c_str()) r.temperature_c = static_cast<double>(milli) / 1000.0;
  }
  if (const auto mem = slurp(root + "/proc/meminfo")) {
    const auto total = meminfo_kb(*mem, "MemTotal"), available = meminfo_kb(*mem, "MemAvailable");
    if (total && available && *available <= *total) {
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
    char* end = nullptr;
    const double s = std::strtod(up->c_str(), &end);
    if (end != up->c_str() && s >= 0) r.uptime_s = s;
  }
  r.interfaces = read_interfaces(root, previous, seconds);
  return r;
}

}  // namespace dashboard

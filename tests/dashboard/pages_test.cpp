// Each page drawn from the committed fake root and shown on the simulated panel, checked by meaning:
// the panel must equal a reference page drawn by the library from the values the fixture implies
// (each text drawn by the text library in its box, each gauge and bar drawn at its known value).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "DEV_Config.h"
#include "GUI_DrawText.h"
#include "GUI_Paint.h"
#include "axs5106l.h"
#include "config.h"
#include "jd9853.h"
#include "lcd_sim.h"
#include "page_table.h"
#include "pages.h"
#include "sources.h"

namespace {

namespace fs = std::filesystem;
using dashboard::Page;
using dashboard::Widget;
using dashboard::WidgetKind;

// Draws dashboard pages from a copied fake root, shows them on the simulated panel and compares
// the result with a reference page. A test takes readings from the root, or passes an empty one,
// and hands them to mismatches with the texts and values it expects. That helper lays out the
// page, presents it, redraws the same widgets with the expected contents and returns the names of
// those that differ, so an empty list is a pass. The copy may be changed freely, because it is
// made anew for each test.
const fs::path kFixture = fs::path(LCD_TEST_DIR) / "dashboard";
// 2026-12-21 14:05:30 UTC
constexpr std::time_t kNow = 1797861930;

// Both maps are keyed by widget name. A text widget without an entry counts as a mismatch, so a
// test must name each text on the page.
struct Expected {
  std::map<std::string, std::string> texts;
  std::map<std::string, double> values;  // gauges and bars; absent: unset
};

class PagesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The clock formats local time; a fixed zone makes kNow read 14:05:30 on any machine, and
    // tzset puts the new zone into effect.
    setenv("TZ", "UTC", 1);
    tzset();
    lcd_sim::reset();
    // The start-up calls print messages, which are caught here and dropped.
    testing::internal::CaptureStdout();
    ASSERT_EQ(DEV_ModuleInit(), 0);
    jd9853_init();
    axs5106l_init();
    testing::internal::GetCapturedStdout();
    root_ = fs::temp_directory_path() / ("dashboard-root-" + std::to_string(getpid()));
    // A folder left by an aborted run with the same process id would make the copy fail on files
    // that already exist.
    fs::remove_all(root_);
    fs::copy(kFixture / "root", root_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Two readings a second apart: the fixture, then its counters one second later.
  dashboard::Reading two_readings() {
    // Goes back to the first state on each call, because read_with_disk may call this again after
    // the later counters have been copied in.
    fs::copy_file(kFixture / "root/proc/stat", root_ / "proc/stat", fs::copy_options::overwrite_existing);
    fs::copy_file(kFixture / "root/proc/net/dev", root_ / "proc/net/dev", fs::copy_options::overwrite_existing);
    const dashboard::Reading first = dashboard::read_all(root_, "/", nullptr, 0);
    fs::copy_file(kFixture / "stat-later", root_ / "proc/stat", fs::copy_options::overwrite_existing);
    fs::copy_file(kFixture / "dev-later", root_ / "proc/net/dev", fs::copy_options::overwrite_existing);
    // Passing the first reading and 1.0 s makes each rate the plain difference of the two
    // counters.
    return dashboard::read_all(root_, "/", &first, 1.0);
  }

  // The disk is the filesystem the fake root is on, which other processes write to meanwhile: the
  // filesystem as statvfs finds it just before and just after `read`, read again until the two agree.
  template <class Read>
  std::pair<dashboard::Reading, struct statvfs> read_with_disk(Read read) {
    constexpr int kAttempts = 100;
    for (int attempt = 1;; ++attempt) {
      // The word struct is needed because statvfs is also the name of the function called below.
      struct statvfs before {}, after {};
      EXPECT_EQ(statvfs(root_.c_str(), &before), 0);
      dashboard::Reading r = read();
      EXPECT_EQ(statvfs(root_.c_str(), &after), 0);
      // Equal block counts before and after mean the reading in between saw the same numbers.
      // After 100 attempts the last pair is returned anyway, so a very busy disk can fail a test
      // but not hang it.
      if ((before.f_blocks == after.f_blocks && before.f_bavail == after.f_bavail) || attempt == kAttempts) return {r, after};
    }
  }

  // Shows the page on the panel, draws the reference, and returns the widgets whose boxes differ.
  std::vector<std::string> mismatches(Page page, const dashboard::Reading& reading, const Expected& expected,
                                      const dashboard::History& history = {}) {
    const std::vector<Widget> widgets = dashboard::layout(page, config_, reading, history, kNow, JD9853_WIDTH, JD9853_HEIGHT);
    Paint_NewImage(shown_.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, 0, 16);
    dashboard::draw(widgets, config_.colors.background);
    jd9853_present(shown_.data());
    // Must come before panel_pixel is read below, so that the comparison sees the finished frame.
    jd9853_present_wait();

    // The reference: the same widgets with the expected texts and values.
    std::vector<std::string> wrong;
    // The copy keeps each widget's box and style, so the two drawings can differ only through the
    // texts and values filled in below.
    std::vector<Widget> ref = widgets;
    for (Widget& w : ref) {
      if (w.kind == WidgetKind::Text) {
        const auto it = expected.texts.find(w.name);
        // An unexpected text is reported at once and drawn empty in the reference, so the same
        // widget can be listed a second time by the pixel comparison.
        if (it == expected.texts.end()) wrong.push_back(w.name + " (not expected)");
        w.text = it == expected.texts.end() ? "" : it->second;
      } else if (w.kind != WidgetKind::Graph) {
        const auto it = expected.values.find(w.name);
        // A gauge or bar without an expected value is drawn unset, which differs from one drawn at
        // 0.
        w.value = it == expected.values.end() ? std::nullopt : std::optional<double>(it->second);
      }
    }
    Paint_NewImage(reference_.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, 0, 16);
    dashboard::draw(ref, config_.colors.background);
    for (const Widget& w : widgets) {
      // Graphs kept their own data in the reference, so comparing them would prove nothing.
      if (w.kind == WidgetKind::Graph) continue;
      for (int32_t y = w.y; y < w.y + w.h; ++y) {
        for (int32_t x = w.x; x < w.x + w.w; ++x) {
          // A box may reach past the panel; only its visible part is compared.
          if (x < 0 || y < 0 || x >= JD9853_WIDTH || y >= JD9853_HEIGHT) continue;
          // Paint_GetPixel reads the canvas selected last, which is the reference, so no other
          // Paint_NewImage may come between that drawing and this loop.
          if (lcd_sim::panel_pixel(x, y) != Paint_GetPixel(uint16_t(x), uint16_t(y))) {
            wrong.push_back(w.name);
            // Together with the break this leaves both loops at the first differing pixel, so the
            // comparison names a widget only once.
            y = w.y + w.h;
            break;
          }
        }
      }
    }
    return wrong;
  }

  dashboard::Config config_ = dashboard::default_config();
  fs::path root_;
  // One cell per pixel at depth 16. The presented page and the reference have separate buffers, so
  // drawing the second leaves the first intact.
  std::vector<uint16_t> shown_ = std::vector<uint16_t>(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
  std::vector<uint16_t> reference_ = std::vector<uint16_t>(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
};

TEST_F(PagesTest, ClockShowsTheTimeTheDateAndTheSecondsRing) {
  // The ring shows the share of the minute gone: 30 s of 60 is 0.5. An empty reading is enough,
  // since the time comes from kNow.
  const Expected e{{{"time", "14:05:30"}, {"date", "Mon 21 Dec 2026"}}, {{"seconds", 0.5}}};
  EXPECT_EQ(mismatches(dashboard::page_named("clock"), {}, e), std::vector<std::string>{});
}

TEST_F(PagesTest, SystemShowsLoadsTemperatureMemoryDiskAndUptime) {
  // Within this test fs is the statvfs result and hides the namespace alias of the same name.
  const auto [reading, fs] = read_with_disk([&] { return two_readings(); });
  // f_bavail leaves out blocks reserved for the superuser, so those count as used.
  const double disk = double(fs.f_blocks - fs.f_bavail) / double(fs.f_blocks);
  // The overall load agrees with the mean of the cores: (25 + 50 + 75 + 90) / 4 = 60. The
  // temperature text is rounded to 49 while the gauge keeps 0.487.
  const Expected e{{{"cpu.value", "60%"},
                    {"cpu.label", "CPU"},
                    {"temp.value", "49\u00B0C"},
                    {"temp.label", "Temp"},
                    {"mem.value", "25%"},
                    {"mem.label", "RAM 977M"},
                    {"disk.value", dashboard::percent_text(disk)},
                    {"disk.label", "Disk " + dashboard::bytes_text(double(fs.f_blocks - fs.f_bavail) * double(fs.f_frsize))},
                    {"cpu.0.value", "25%"},
                    {"cpu.1.value", "50%"},
                    {"cpu.2.value", "75%"},
                    {"cpu.3.value", "90%"},
                    {"uptime", "Up 3d 04:01"}},
                   {{"cpu", 0.60}, {"temp", 0.487}, {"mem", 0.25}, {"disk", disk},
                    {"cpu.0", 0.25}, {"cpu.1", 0.50}, {"cpu.2", 0.75}, {"cpu.3", 0.90}}};
  EXPECT_EQ(mismatches(dashboard::page_named("system"), reading, e), std::vector<std::string>{});
}

TEST_F(PagesTest, NetworkShowsAddressesPerInterfaceAndRates) {
  // wlan0 has no IPv6 entry on purpose: a row drawn for it would be reported as not expected. A
  // measured rate of zero reads 0B/s, which is distinct from the dash for no measurement.
  const Expected e{{{"title", "Network"},
                    {"eth0", "eth0"},
                    {"eth0.ipv4", "192.168.1.23/24"},
                    {"eth0.ipv6", "2001:db8::23/64"},
                    {"eth0.rates", "\u2193 1.5M/s   \u2191 50k/s"},
                    {"wlan0", "wlan0"},
                    {"wlan0.ipv4", "10.10.3.7/16"},
                    {"wlan0.rates", "\u2193 0B/s   \u2191 512B/s"}},
                   {}};
  EXPECT_EQ(mismatches(dashboard::page_named("network"), two_readings(), e), std::vector<std::string>{});
}

TEST_F(PagesTest, MissingSourcesShowDashes) {
  // An empty root: no /proc, no thermal zone, no network; the disk is the root's own.
  fs::remove_all(root_);
  fs::create_directories(root_);
  // Two readings are taken so that the dashes come from the missing sources and not merely from
  // the lack of an earlier reading.
  const auto [r, fs] = read_with_disk([&] {
    const dashboard::Reading first = dashboard::read_all(root_, "/", nullptr, 0);
    return dashboard::read_all(root_, "/", &first, 1.0);
  });
  const double disk = double(fs.f_blocks - fs.f_bavail) / double(fs.f_blocks);
  // With no cores found, a single cpu.none row stands in for the per-core rows, and the network
  // page does the same with none.
  const Expected system{{{"cpu.value", "-"}, {"cpu.label", "CPU"}, {"temp.value", "-"}, {"temp.label", "Temp"},
                         {"mem.value", "-"}, {"mem.label", "RAM -"}, {"disk.value", dashboard::percent_text(disk)},
                         {"disk.label", "Disk " + dashboard::bytes_text(double(fs.f_blocks - fs.f_bavail) * double(fs.f_frsize))},
                         {"cpu.none", "-"}, {"uptime", "Up -"}},
                        {{"disk", disk}}};
  EXPECT_EQ(mismatches(dashboard::page_named("system"), r, system), std::vector<std::string>{});
  EXPECT_EQ(mismatches(dashboard::page_named("network"), r, {{{"title", "Network"}, {"none", "-"}}, {}}), std::vector<std::string>{});
}

TEST_F(PagesTest, FirstReadingHasNoRatesAndAnInterfaceWithoutAddressShowsADash) {
  // Only the IPv4 addresses are lost with this file; the IPv6 address must still be shown.
  fs::remove(root_ / "proc/net/fib_trie");
  const dashboard::Reading r = dashboard::read_all(root_, "/", nullptr, 0);
  const Expected e{{{"title", "Network"},
                    {"eth0", "eth0"},
                    {"eth0.ipv4", "-"},
                    {"eth0.ipv6", "2001:db8::23/64"},
                    {"eth0.rates", "\u2193 -   \u2191 -"},
                    {"wlan0", "wlan0"},
                    {"wlan0.ipv4", "-"},
                    {"wlan0.rates", "\u2193 -   \u2191 -"}},
                   {}};
  EXPECT_EQ(mismatches(dashboard::page_named("network"), r, e), std::vector<std::string>{});
}

// Sources that hold what no kernel writes: each reading is left unset, never drawn as a number
// (an undefined conversion, "-nan%") and never read without end.
TEST_F(PagesTest, HostileSourcesAreNoReading) {
  enum class Kind { Text, DevZero, Fifo };
  const struct {
    const char *name, *file;
    Kind kind;
    const char *text;
  } cases[] = {
      {"uptime inf", "proc/uptime", Kind::Text, "inf 0\n"},
      {"uptime nan", "proc/uptime", Kind::Text, "nan nan\n"},
      {"uptime past a double", "proc/uptime", Kind::Text, "1e400 0\n"},
      {"uptime negative", "proc/uptime", Kind::Text, "-5.00 0\n"},
      {"uptime endless", "proc/uptime", Kind::DevZero, ""},
      {"uptime a FIFO", "proc/uptime", Kind::Fifo, ""},
      {"no memory", "proc/meminfo", Kind::Text, "MemTotal: 0 kB\nMemAvailable: 0 kB\n"},
      {"memory past 2^64 bytes", "proc/meminfo", Kind::Text, "MemTotal: 99999999999999999999 kB\nMemAvailable: 1 kB\n"},
      {"memory with a sign", "proc/meminfo", Kind::Text, "MemTotal: -4000000 kB\nMemAvailable: 1 kB\n"},
      {"memory endless", "proc/meminfo", Kind::DevZero, ""},
      {"temperature past a long", "sys/class/thermal/thermal_zone0/temp", Kind::Text, "99999999999999999999\n"},
      {"temperature with text after", "sys/class/thermal/thermal_zone0/temp", Kind::Text, "45000abc\n"},
  };
  for (const auto &c : cases) {
    const fs::path path = root_ / c.file;
    // The fixture's file has to go first: neither a symlink nor a FIFO can be created over an
    // existing name.
    fs::remove(path);
    if (c.kind == Kind::Text) std::ofstream(path) << c.text;
    // Reading /dev/zero never reaches an end, so the reader needs a limit of its own; the FIFO has
    // no writer and would block a plain open.
    if (c.kind == Kind::DevZero) fs::create_symlink("/dev/zero", path);
    if (c.kind == Kind::Fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    const dashboard::Reading r = dashboard::read_all(root_, "/", nullptr, 0);
    const std::string file = c.file;
    // Picks the field that the replaced file feeds; for memory the total stands for the whole
    // reading.
    const bool read = file == "proc/uptime"    ? r.uptime_s.has_value()
                      : file == "proc/meminfo" ? r.mem_total.has_value()
                                               : r.temperature_c.has_value();
    EXPECT_FALSE(read) << c.name;
    // Removes the link itself, not /dev/zero, and frees the name, since copy_file refuses an
    // existing target. The next case then starts from the intact fixture.
    fs::remove(path);
    fs::copy_file(kFixture / "root" / c.file, path);
  }
  // Counters with a sign or past 64 bits leave their core out, not wrapped round.
  const std::vector<dashboard::CpuTimes> cores =
      dashboard::parse_stat("cpu0 1000 0 500 8500\ncpu1 -1000 0 500 8500\ncpu2 99999999999999999999 0 0 0\n");
  ASSERT_EQ(cores.size(), 1u);
  // Total is the sum of the line's fields: 1000 + 0 + 500 + 8500 = 10000.
  EXPECT_EQ(cores[0].total, 10000u);
}

}  // namespace

// The configuration file: every error names the file, line and column of what is wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "config.h"

namespace {

namespace fs = std::filesystem;

// Feeds small configuration texts and unusable paths to load_config and checks the exact place and
// reason it reports, then checks that the example file loads to the built-in defaults. Each text
// goes through a real file, since the path is part of the message. The process id in the name
// keeps parallel runs apart, while the cases of one run reuse the same path one after another.
std::string write_temp(const std::string& text) {
  const fs::path path = fs::temp_directory_path() / ("dashboard-config-" + std::to_string(getpid()) + ".toml");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before anyone loads it.
  std::ofstream(path) << text;
  return path.string();
}

TEST(DashboardConfig, ErrorsNameTheirPlace) {
  struct Case {
    const char* text;
    const char* where;  // line:column
    const char* what;   // the start of the message
  };
  // An unknown key is reported at the key, a bad value at the value: in refresh_ms = "fast" the
  // quote is column 14. The odd colours are all seven characters long like a proper one, so a
  // length check passes them, and common number parsers accept signs, blanks or 0x.
  const Case cases[] = {
      {"pages = [\"clock\"\n", "1:18", "Error while parsing array"},  // toml++'s own words
      {"refresh = 5\n", "1:1", "unknown key \"refresh\""},
      {"refresh_ms = \"fast\"\n", "1:14", "refresh_ms must be a whole number"},
      {"rotation = 45\n", "1:12", "rotation must be 0, 90, 180 or 270"},
      {"\n[idle]\nbrightness = 5000\n", "3:14", "brightness must be from 1 to 1024"},
      {"[idle]\ndim_after = 60\ndark_after = 30\n", "3:14", "dark_after must be longer than dim_after"},
      {"[colors]\ntext = \"white\"\n", "2:8", "text must be a colour"},
      {"[colors]\ntext = \"#-1-1-1\"\n", "2:8", "text must be a colour"},
      {"[colors]\ntext = \"# F F F\"\n", "2:8", "text must be a colour"},
      {"[colors]\ntext = \"#+1+2+3\"\n", "2:8", "text must be a colour"},
      {"[colors]\ntext = \"#0x1234\"\n", "2:8", "text must be a colour"},
      {"[fonts]\nlarge = \"sans48\"\n", "2:9", "large must be \"sans12\""},
      {"pages = [\"clock\", \"weather\"]\n", "1:19", "unknown page \"weather\""},
      {"pages = [\"clock\", \"clock\"]\n", "1:19", "page \"clock\" is listed twice"},
      {"pages = []\n", "1:9", "pages must be a list"},
      {"idle = 3\n", "1:8", "idle must be a table"},
      {"[system]\nmount = \"/\"\nwarm = 60\n", "3:1", "unknown key \"warm\" in [system]"},
  };
  for (const Case& c : cases) {
    const std::string path = write_temp(c.text);
    std::string error;
    EXPECT_FALSE(dashboard::load_config(path, &error)) << c.text;
    // rfind with position 0 only matches at the start, so this is a prefix test and the message
    // may go on after it.
    EXPECT_EQ(error.rfind(path + ":" + c.where + ": " + c.what, 0), 0u) << c.text << "gave: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    fs::remove(path);
  }
}

// What is not a configuration file in its place: an error at its start, never the defaults.
TEST(DashboardConfig, AFileThatCannotBeReadIsAnErrorAtItsStart) {
  const fs::path fifo = fs::temp_directory_path() / ("dashboard-fifo-" + std::to_string(getpid()));
  // Nothing ever writes to this FIFO, so a plain blocking open or read would hang; the loader has
  // to give up by itself.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent/lcd-dashboard.toml", "No such file or directory"},
      {"/etc", "Is a directory"},
      {"/dev/zero", "is longer than 1048576 bytes"},
      {fifo.string(), "gave nothing for 2 s"},
  };
  for (const auto& [path, reason] : cases) {
    std::string error;
    EXPECT_FALSE(dashboard::load_config(path, &error)) << path;
    // Here the whole message is compared, and the place is 1:1 because no text was parsed.
    EXPECT_EQ(error, path + ":1:1: " + reason);
  }
  fs::remove(fifo);
}

// Ties the example to the code: changing one of the defaults compared here means changing the
// example file too.
TEST(DashboardConfig, TheExampleFileGivesTheDefaults) {
  std::string error;
  const auto c = dashboard::load_config(LCD_EXAMPLE_CONFIG, &error);
  ASSERT_TRUE(c) << error;
  const dashboard::Config d = dashboard::default_config();
  EXPECT_EQ(c->pages, d.pages);
  EXPECT_EQ(c->refresh_ms, d.refresh_ms);
  EXPECT_EQ(c->colors.accent, d.colors.accent);
  EXPECT_EQ(c->colors.muted, d.colors.muted);
  EXPECT_EQ(c->colors.track, d.colors.track);
  EXPECT_EQ(c->colors.warning, d.colors.warning);
  EXPECT_EQ(c->idle.dim_after_ms, d.idle.dim_after_ms);
  EXPECT_EQ(c->idle.dark_after_ms, d.idle.dark_after_ms);
  EXPECT_EQ(c->idle.fade_ms, d.idle.fade_ms);
  EXPECT_EQ(c->idle.on_level, d.idle.on_level);
  EXPECT_EQ(c->idle.dim_level, d.idle.dim_level);
  EXPECT_EQ(c->fonts.large, d.fonts.large);
  EXPECT_EQ(c->time_format, d.time_format);
  EXPECT_EQ(c->date_format, d.date_format);
}

}  // namespace

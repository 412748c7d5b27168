// The simulator's parsers: touch scripts, the fault list and the LCD_SIM_* settings, good input and
// bad, with the messages a user sees.
#include "config.h"
#include "script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using lcd_sim::Config;
using lcd_sim::Faults;
using lcd_sim::ScheduledReport;

// A report as "<ms>: x,y x,y" (no points: "<ms>: up"), so a table shows the stream.
std::string show(const ScheduledReport& r) {
  // Integer division drops any part of a millisecond, so a report at 4010500 us would also print
  // as 4010; the tables below compare whole milliseconds only.
  std::string text = std::to_string(r.time_us / 1000) + ":";
  for (const auto& p : r.points) text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  // The points are joined before this test, so with none the text is still just the time and
  // colon, and a lift at 4030000 us reads "4030: up".
  return r.points.empty() ? text + " up" : text;
}

// Parses a script that must be good and drains its stream into printable lines. A non-fatal EXPECT
// is used because gtest's ASSERT macros return without a value, which a function returning a
// vector cannot do; a failed parse therefore still goes on to the comparison.
std::vector<std::string> play(const std::string& script) {
  lcd_sim::ReportStream reports;
  std::string error;
  EXPECT_TRUE(lcd_sim::parse_script(script, &reports, &error)) << error;
  std::vector<std::string> shown;
  // peek() gives a pointer to the next report, or null when none is ready, and pop() moves past
  // it. The report is turned to text before the pop, so the pointer is not used after the stream
  // has moved.
  for (; reports.peek(); reports.pop()) shown.push_back(show(*reports.peek()));
  return shown;
}

// The table fixes the sampling rules: the first touch is reported at once, then one report a
// period, and each lift at its own time even off the period. With period 25 and a lift at 60 that
// gives 0, 25, 50 and 60.
TEST(ScriptParser, ReportsEveryPeriodWhileDownAndOnLift) {
  struct Case {
    const char* script;
    std::vector<std::string> reports;
  };
  // A time with "+" counts from the line before. In the two-finger case finger 1 goes down at 0
  // and finger 0 at 10, which is reported at once without moving the 20 ms beat: 20 still reports
  // both. Finger 0 lifts at 10 + 20 = 30, leaving 5,5, and finger 1 at 40, where the lift stands
  // in place of the periodic report.
  const Case cases[] = {
      {"4000 0 down 100 50\n+30 0 up\n", {"4000: 100,50", "4010: 100,50", "4020: 100,50", "4030: up"}},
      // A move is a straight line reached at its time; comments and blank lines are nothing.
      {"# a slide\n\n0 0 down 0 0   # start\n40 0 move 40 20\n+0 0 up\n",
       {"0: 0,0", "10: 10,5", "20: 20,10", "30: 30,15", "40: up"}},
      {"period 25\n0 1 down 7 8\n+60 1 up\n", {"0: 7,8", "25: 7,8", "50: 7,8", "60: up"}},
      // The longest period and the last moment a script may name, in microseconds without a wrap.
      {"period 60000\n999999940000 0 down 4095 4095\n+59999 0 move 0 0\n1000000000000 0 up\n",
       {"999999940000: 4095,4095", "1000000000000: up"}},
      // Two fingers: points in finger order, whichever went down first; a lift of one is a report.
      {"period 20\n0 1 down 5 5\n+10 0 down 1 1\n+20 0 up\n+10 1 up\n",
       {"0: 5,5", "10: 1,1 5,5", "20: 1,1 5,5", "30: 5,5", "40: up"}},
  };
  for (const Case& c : cases) EXPECT_EQ(play(c.script), c.reports) << c.script;
}

// Drains the stream twice, before and after the file exists, to show that the reports behind the
// wait stay hidden until open_wait() succeeds.
TEST(ScriptParser, AWaitHoldsTheRestUntilItsFileAppears) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "script-wait";
  // A gate file left by a run that stopped early would open the wait at once, so the folder is
  // cleared before the test as well as after it.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The space in the name matters: a parser that split the path at blanks would wait for the wrong
  // file. The script also puts extra blanks before the path and a comment after it, neither of
  // which may end up in the path.
  const std::string gate = (folder / "go on.txt").string();
  lcd_sim::ReportStream reports;
  std::string error;
  // Times after the wait count from when the file was seen; the path is the rest of the line.
  ASSERT_TRUE(lcd_sim::parse_script("100 0 down 1 1\n+20 0 up\nwait   " + gate + "  # the test's go\n5 0 down 2 2\n+10 0 up\n",
                                    &reports, &error)) << error;
  std::vector<std::string> shown;
  for (; reports.peek(); reports.pop()) shown.push_back(show(*reports.peek()));
  EXPECT_EQ(shown, (std::vector<std::string>{"100: 1,1", "110: 1,1", "120: up"}));
  // Fatal, since the next line dereferences the pointer. An empty peek() alone does not tell a
  // finished stream from a held one; waiting_for() does, being null when no wait is pending.
  ASSERT_NE(reports.waiting_for(), nullptr);
  EXPECT_EQ(*reports.waiting_for(), gate);
  // The argument is the present time in microseconds. A failed attempt must leave the stream as it
  // was, still holding its reports back, so that it can be tried again later.
  EXPECT_FALSE(reports.open_wait(3'000'000)) << "no file yet";
  EXPECT_EQ(reports.peek(), nullptr);
  // The temporary stream closes at the end of this statement, so the file is on disk before
  // open_wait() looks for it.
  std::ofstream(gate).put('\n');
  // The moment passed here becomes the zero for the lines after the wait: 7000000 us is 7000 ms,
  // so "5 0 down" lands at 7005 and "+10 0 up" at 7015.
  ASSERT_TRUE(reports.open_wait(7'000'000));
  EXPECT_EQ(reports.last_time_us(), 7'000'000u) << "an exit when done settles from the wait";
  shown.clear();
  for (; reports.peek(); reports.pop()) shown.push_back(show(*reports.peek()));
  EXPECT_EQ(shown, (std::vector<std::string>{"7005: 2,2", "7015: up"}));
  EXPECT_EQ(reports.waiting_for(), nullptr);
  std::filesystem::remove_all(folder);
}

// Each script breaks one rule, and the whole message is compared, line number included. A finger
// that never lifts is known only at the end of the script, so that message names no line.
TEST(ScriptParser, RefusesBadLinesNamingThem) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"period 0\n", "line 1: period takes one whole number of milliseconds from 1 to 60000"},
      {"period\n", "line 1: period takes one whole number of milliseconds from 1 to 60000"},
      {"soon 0 down 1 1\n", "line 1: expected a time in whole milliseconds from 0 to 1000000000000, got 'soon'"},
      {"10ms 0 down 1 1\n", "line 1: expected a time in whole milliseconds from 0 to 1000000000000, got '10ms'"},
      {"-5 0 down 1 1\n", "line 1: expected a time in whole milliseconds from 0 to 1000000000000, got '-5'"},
      {"100 0 down 1 1\n50 0 up\n", "line 2: time goes backwards"},
      {"0 2 down 1 1\n", "line 1: expected finger 0 or 1 and an action"},
      {"0 0\n", "line 1: expected finger 0 or 1 and an action"},
      {"0 0 down 4096 1\n", "line 1: down needs x and y from 0 to 4095"},
      {"0 0 down 1\n", "line 1: down needs x and y from 0 to 4095"},
      {"0 0 down 1 1\n+5 0 down 2 2\n", "line 2: finger 0 is already down"},
      {"0 1 move 1 1\n", "line 1: finger 1 is not down"},
      {"0 0 up\n", "line 1: finger 0 is not down"},
      {"0 0 down 1 1\n+0 0 up\n", "line 2: a finger must stay down for some time"},
      {"0 0 jump 1 1\n", "line 1: unknown action 'jump'"},
      {"0 0 down 1 1 9\n", "line 1: unexpected '9'"},
      {"0 0 down 1 1\n", "finger 0 never lifts"},
      {"wait\n", "line 1: wait needs the path of a file"},
      {"wait # a comment\n", "line 1: wait needs the path of a file"},
      {"0 1 down 1 1\nwait go\n+10 1 up\n", "line 2: finger 1 is down at the wait"},
  };
  for (const Case& c : cases) {
    // Fresh for each script, so that reports or an error from one case cannot pass for the result
    // of the next.
    lcd_sim::ReportStream reports;
    std::string error;
    EXPECT_FALSE(lcd_sim::parse_script(c.script, &reports, &error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

// A fault with and without a number can be two different settings: "i2c-nack" sets i2c_nack_all,
// while "i2c-nack=3" sets i2c_nack_at to 3 and must leave i2c_nack_all alone.
TEST(FaultParser, TakesEachFaultAndLists) {
  struct Case {
    const char* text;
    Faults faults;
  };
  // Builds an expected value from the defaults plus the changes a lambda makes, so a row names
  // only the fields its text should alter. The parameter is auto because each lambda has its own
  // type.
  const auto with = [](auto set) {
    Faults f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"", Faults{}},
      {"setup", with([](Faults& f) { f.setup_fails = true; })},
      {"i2c-nack", with([](Faults& f) { f.i2c_nack_all = true; })},
      {"i2c-nack=3", with([](Faults& f) { f.i2c_nack_at = 3; })},
      {"i2c-short=2", with([](Faults& f) { f.i2c_short_at = 2; })},
      {"irq-storm=20", with([](Faults& f) { f.irq_storm = 20; })},
      {"lost-release", with([](Faults& f) { f.lost_release = true; })},
      {"setup,irq-storm=5,lost-release", with([](Faults& f) {
         f.setup_fails = f.lost_release = true;
         f.irq_storm = 5;
       })},
  };
  for (const Case& c : cases) {
    Faults got;
    std::string error;
    ASSERT_TRUE(lcd_sim::parse_faults(c.text, &got, &error)) << c.text << ": " << error;
    // Every field in the table is compared for every text, so a fault that also switches on
    // another one fails here, not just one that is missed.
    EXPECT_EQ(got.setup_fails, c.faults.setup_fails) << c.text;
    EXPECT_EQ(got.i2c_nack_all, c.faults.i2c_nack_all) << c.text;
    EXPECT_EQ(got.i2c_nack_at, c.faults.i2c_nack_at) << c.text;
    EXPECT_EQ(got.i2c_short_at, c.faults.i2c_short_at) << c.text;
    EXPECT_EQ(got.irq_storm, c.faults.irq_storm) << c.text;
    EXPECT_EQ(got.lost_release, c.faults.lost_release) << c.text;
  }
}

// The number limits belong to each fault: irq-storm stops at 1000, so 2147483647 is refused
// although it fits an int, while the i2c counts go up to 1000000000. An empty item is refused in
// the middle of a list and at its end, and the message quotes the whole list.
TEST(FaultParser, RefusesWhatItDoesNotKnowNamingTheItem) {
  const std::string known = " (known: setup, i2c-nack, i2c-nack=N, i2c-short=N, irq-storm=N, lost-release, "
                            "no-gpio, gpiomem, no-spi, no-i2c)";
  const std::pair<const char*, std::string> bad[] = {
      {"bogus", "unknown fault 'bogus'" + known},
      {"setup=1", "setup takes no value, got 'setup=1'"},
      {"lost-release=1", "lost-release takes no value, got 'lost-release=1'"},
      {"i2c-nack=0", "i2c-nack takes a whole number from 1 to 1000000000, got '0'"},
      {"i2c-nack=x", "i2c-nack takes a whole number from 1 to 1000000000, got 'x'"},
      {"i2c-short=", "i2c-short takes a whole number from 1 to 1000000000, got ''"},
      {"irq-storm", "irq-storm takes a whole number from 1 to 1000, got ''"},
      {"irq-storm=-2", "irq-storm takes a whole number from 1 to 1000, got '-2'"},
      {"irq-storm=2147483647", "irq-storm takes a whole number from 1 to 1000, got '2147483647'"},
      {"setup,,wobble", "an empty fault in 'setup,,wobble'"},
      {"setup,", "an empty fault in 'setup,'"},
  };
  for (const auto& [text, message] : bad) {
    Faults faults;
    std::string error;
    EXPECT_FALSE(lcd_sim::parse_faults(text, &faults, &error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

// Settings are read from the environment: each case starts from none of them.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) unsetenv(name);
  }
  // The environment belongs to the process, so what a test sets would outlive it and reach later
  // tests, which may start the simulator with it.
  void TearDown() override { SetUp(); }
  // Both SetUp and TearDown work from this list; a setting missing from it would carry over from
  // one test to the next.
  static constexpr const char* kNames[] = {"LCD_SIM_CLOCK", "LCD_SIM_SCRIPT", "LCD_SIM_WINDOW",
                                           "LCD_SIM_SCALE", "LCD_SIM_EXIT_WHEN_DONE", "LCD_SIM_PNG",
                                           "LCD_SIM_DEBUG_PNG", "LCD_SIM_FRAMES", "LCD_SIM_TRACE",
                                           "LCD_SIM_FAULT", "LCD_SIM_TIMING"};
};

// The argument says whether the caller is the demo. With the same empty environment it decides
// whether the built-in script plays and whether the run ends after it.
TEST_F(Settings, DefaultsAreTheDemonstrationForTheDemoOnly) {
  const Config c = lcd_sim::config_from_environment(true);
  EXPECT_FALSE(c.virtual_clock);
  EXPECT_TRUE(c.play_builtin_script);
  EXPECT_TRUE(c.exit_when_done);
  EXPECT_EQ(c.png_path, "lcd-panel.png");
  EXPECT_FALSE(c.timing.has_value());
  EXPECT_FALSE(c.window);
  EXPECT_EQ(c.window_scale, 3);
  // Any other program gets no touch and is not ended for it, with or without a window.
  const Config other = lcd_sim::config_from_environment(false);
  EXPECT_FALSE(other.play_builtin_script);
  EXPECT_FALSE(other.exit_when_done);
  EXPECT_FALSE(lcd_sim::is_demonstration());
}

// All the settings are in place before a single call reads them, so this also shows that they do
// not disturb one another. The scale of 8 is the top of its range, and the timing value splits at
// the colon into the model and a file path.
TEST_F(Settings, TakesEachSetting) {
  setenv("LCD_SIM_CLOCK", "virtual", 1);
  setenv("LCD_SIM_SCRIPT", "touches.txt", 1);
  setenv("LCD_SIM_PNG", "", 1);
  setenv("LCD_SIM_SCALE", "8", 1);
  setenv("LCD_SIM_TIMING", "pi3:bus.txt", 1);
  setenv("LCD_SIM_FAULT", "i2c-nack=2", 1);
  const Config c = lcd_sim::config_from_environment();
  EXPECT_TRUE(c.virtual_clock);
  EXPECT_EQ(c.script_path, "touches.txt");
  // A script file is not a demonstration: the run goes on after it unless told otherwise.
  EXPECT_FALSE(c.play_builtin_script);
  EXPECT_FALSE(c.exit_when_done);
  EXPECT_EQ(c.png_path, "");
  EXPECT_EQ(c.window_scale, 8);
  // timing is an optional, and comparing it with a plain value is false when it is empty, so no
  // has_value() check is needed first.
  EXPECT_EQ(c.timing, lcd_sim::PiModel::Pi3);
  EXPECT_EQ(c.timing_path, "bus.txt");
  EXPECT_EQ(c.faults.i2c_nack_at, 2);

  setenv("LCD_SIM_WINDOW", "1", 1);
  // With the script path gone the demo falls back to its built-in script; the other settings made
  // above still stand for the two calls that follow.
  unsetenv("LCD_SIM_SCRIPT");
  // The built-in script with a window goes on after it, to be touched by hand.
  EXPECT_FALSE(lcd_sim::config_from_environment(true).exit_when_done);
  // The explicit setting wins over the window's default of staying open. "yes" is taken as well as
  // the 1 that the error message names.
  setenv("LCD_SIM_EXIT_WHEN_DONE", "yes", 1);
  EXPECT_TRUE(lcd_sim::config_from_environment(true).exit_when_done);
}

TEST_F(Settings, AMalformedSettingEndsTheRunWithStatusTwoNamingIt) {
  struct Case {
    const char* name;
    const char* value;
    const char* message;
  };
  // The messages are used as regular expressions, so literal parentheses are escaped, and ".*"
  // stands for the list of known faults, which the fault parser's own test spells out.
  const Case cases[] = {
      {"LCD_SIM_CLOCK", "fast", "lcd-sim: LCD_SIM_CLOCK: expected real or virtual, got 'fast'"},
      {"LCD_SIM_WINDOW", "maybe", "lcd-sim: LCD_SIM_WINDOW: expected 1 or 0, got 'maybe'"},
      {"LCD_SIM_SCALE", "9", "lcd-sim: LCD_SIM_SCALE: the window scale takes a whole number from 1 to 8, got '9'"},
      {"LCD_SIM_SCALE", "0", "lcd-sim: LCD_SIM_SCALE: the window scale takes a whole number from 1 to 8, got '0'"},
      {"LCD_SIM_EXIT_WHEN_DONE", "2", "lcd-sim: LCD_SIM_EXIT_WHEN_DONE: expected 1 or 0, got '2'"},
      {"LCD_SIM_FAULT", "setup,gremlins", "lcd-sim: LCD_SIM_FAULT: unknown fault 'gremlins' \\(known: .*\\)"},
      {"LCD_SIM_TIMING", "pi5", "lcd-sim: LCD_SIM_TIMING: expected pi4 or pi3 \\(optionally :FILE\\), got 'pi5'"},
      {"LCD_SIM_TIMING", "1", "lcd-sim: LCD_SIM_TIMING: expected pi4 or pi3 \\(optionally :FILE\\), got '1'"},
  };
  // This style runs the test program afresh for each child instead of carrying on from a bare
  // fork, which is unreliable once a process has other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    // The statement runs in a child process, so its setenv never reaches this one and each case
    // meets only its own bad value. The child must exit with status 2, and the anchors tie the
    // message to the start and end of its stderr, so extra text around it fails.
    EXPECT_EXIT(
        {
          setenv(c.name, c.value, 1);
          lcd_sim::config_from_environment();
        },
        ::testing::ExitedWithCode(2), std::string("^") + c.message + "\n$")
        << c.name << "=" << c.value;
  }
}

}  // namespace

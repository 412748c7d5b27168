// End to end: touch-paint as built, on the simulated module, driven by touch scripts.
#include "pngio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status, -1 when the process did not exit by itself
  std::string out;
  std::string err;
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A scratch folder per test, kept when the test fails so its pictures and trace can be looked at.
class DemoTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("touch-paint-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Runs touch-paint with the simulator settings given (on top of a scratch PNG, frame folder and
  // trace in the test's folder); a script text, if any, is passed as LCD_SIM_SCRIPT.
  Outcome run(std::map<std::string, std::string> settings, const std::string& script = {}) {
    settings.try_emplace("LCD_SIM_PNG", (dir_ / "panel.png").string());
    settings.try_emplace("LCD_SIM_FRAMES", (dir_ / "frames").string());
    settings.try_emplace("LCD_SIM_TRACE", (dir_ / "trace.txt").string());
    if (!script.empty()) {
      std::ofstream(dir_ / "script.txt") << script;
      settings["LCD_SIM_SCRIPT"] = (dir_ / "script.txt").string();
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("LCD_SIM_", 0) != 0) env.emplace_back(*e);
    }
    for (const auto& [name, value] : settings) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string out = (dir_ / "stdout").string(), err = (dir_ / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char binary[] = TOUCH_PAINT_BINARY;
    char* argv[] = {binary, nullptr};
    pid_t pid = 0;
    Outcome result;
    if (posix_spawn(&pid, binary, &actions, nullptr, argv, envp.data()) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
  }

  pngio::RgbImage picture(const fs::path& path) {
    pngio::RgbImage image;
    std::string error;
    EXPECT_TRUE(pngio::read_png(path.string(), &image, &error)) << error;
    return image;
  }

  std::vector<std::string> trace() {
    std::vector<std::string> lines;
    std::istringstream in(slurp(dir_ / "trace.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kBlack = {0, 0, 0}, kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255},
              kWhite = {255, 255, 255};

Rgb at(const pngio::RgbImage& image, int x, int y) {
  const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

// The trace line's event name (second field).
std::string kind(const std::string& line) {
  std::istringstream in(line);
  std::string time, name;
  in >> time >> name;
  return name;
}

double time_ms(const std::string& line) { return std::stod(line); }

constexpr const char* kStartLines =
    "Debug : set wiringPi lib success  !!! \r\n"
    "WIRINGPI I2C Device\r\n"
    "Debug : axs5106l id: 106\r\n";

// Touches once the colour test is over (about 3.9 s in): one finger, two at once, the last column
// and one past it.
constexpr const char* kScript =
    "4000 0 down 100 50\n"
    "+5   0 up\n"
    "4100 0 down 30 200\n"
    "4100 1 down 150 100\n"
    "+5   0 up\n"
    "+0   1 up\n"
    "4200 0 down 171 250\n"
    "+5   0 up\n"
    "4300 0 down 172 280\n"
    "+5   0 up\n";

TEST_F(DemoTest, PaintsEveryTouchPointMirroredAndPrintsIt) {
  const Outcome r = run({{"LCD_SIM_CLOCK", "virtual"}, {"LCD_SIM_EXIT_WHEN_DONE", "1"}}, kScript);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kStartLines) +
                       "x: 71, y: 50 \r\n"
                       "x: 141, y: 200 \r\n"
                       "x: 21, y: 100 \r\n"
                       "x: 0, y: 250 \r\n"
                       "x: 65535, y: 280 \r\n");

  // Squares with their top-left corner at the mirrored point: red for the first point of a report,
  // green for the second; x 65535 wraps, so only panel columns 0 to 3 of that square show.
  struct Square {
    int x0, x1, y0;
    Rgb colour;
  };
  const Square squares[] = {{71, 75, 50, kRed},  {141, 145, 200, kRed}, {21, 25, 100, kGreen},
                            {0, 4, 250, kRed},   {0, 3, 280, kRed}};
  const pngio::RgbImage panel = picture(dir_ / "panel.png");
  ASSERT_EQ(panel.width, 172);
  ASSERT_EQ(panel.height, 320);
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 172; ++x) {
      Rgb expected = kWhite;
      for (const Square& s : squares) {
        if (x >= s.x0 && x <= s.x1 && y >= s.y0 && y < s.y0 + 5) expected = s.colour;
      }
      ASSERT_EQ(at(panel, x, y), expected) << "panel (" << x << ", " << y << ")";
    }
  }
}

TEST_F(DemoTest, ColourTestShowsRedGreenBlueWhiteOneSecondApart) {
  const Outcome r = run({{"LCD_SIM_CLOCK", "virtual"}, {"LCD_SIM_EXIT_WHEN_DONE", "1"}}, kScript);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<fs::path> frames;
  for (const auto& entry : fs::directory_iterator(dir_ / "frames")) frames.push_back(entry.path());
  std::sort(frames.begin(), frames.end());
  ASSERT_GE(frames.size(), 5u);

  // The first pictures are each one colour all over: dark before the display is on, then the tests.
  const Rgb expected[] = {kBlack, kRed, kGreen, kBlue, kWhite};
  std::vector<long> times;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const pngio::RgbImage image = picture(frames[i]);
    for (int y = 0; y < image.height; y += 7) {
      for (int x = 0; x < image.width; x += 3) {
        ASSERT_EQ(at(image, x, y), expected[i]) << frames[i].filename() << " at (" << x << ", " << y << ")";
      }
    }
    times.push_back(std::stol(frames[i].stem().string().substr(6)));
  }
  EXPECT_EQ(times[2] - times[1], 1000);
  EXPECT_EQ(times[3] - times[2], 1000);
  EXPECT_EQ(times[4] - times[3], 1000);
}

TEST_F(DemoTest, IdlePassesOfTheLoopPutNothingOnAnyBus) {
  const Outcome r = run({{"LCD_SIM_CLOCK", "virtual"}, {"LCD_SIM_EXIT_WHEN_DONE", "1"}}, kScript);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = trace();
  // From the loop's first read (the one the driver makes without an edge) to the first touch edge.
  const auto first_edge = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return kind(l) == "edge"; });
  ASSERT_NE(first_edge, lines.end());
  const auto last_clear = std::find_if(std::make_reverse_iterator(first_edge), lines.rend(),
                                       [](const auto& l) { return kind(l) == "spi"; });
  ASSERT_NE(last_clear, lines.rend());
  const auto first_read = std::find_if(last_clear.base(), first_edge, [](const auto& l) { return kind(l) == "i2c-read"; });
  ASSERT_NE(first_read, first_edge);
  size_t passes = 0;
  for (auto line = first_read + 1; line != first_edge; ++line) {
    EXPECT_EQ(line->substr(11), "delay ms=10") << "an idle pass did more than wait";
    ++passes;
  }
  EXPECT_GE(passes, 10u);
  EXPECT_DOUBLE_EQ(time_ms(*first_edge), 4000.0);
}

TEST_F(DemoTest, FailedBoardSetUpPrintsOnlyTheFailureLineAndExitsWithZero) {
  const Outcome r = run({{"LCD_SIM_CLOCK", "virtual"}, {"LCD_SIM_FAULT", "setup"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Debug : set wiringPi lib failed\t!!! \r\n");
  const std::vector<std::string> lines = trace();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(11), "setup result=-1");
}

TEST_F(DemoTest, BuiltInScriptPaintsBothFingersColoursAndEndsByItself) {
  const Outcome r = run({{"LCD_SIM_CLOCK", "virtual"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find((dir_ / "panel.png").string()), std::string::npos) << "says where the picture is: " << r.err;
  const pngio::RgbImage panel = picture(dir_ / "panel.png");
  std::map<Rgb, int> count;
  for (int y = 0; y < panel.height; ++y) {
    for (int x = 0; x < panel.width; ++x) ++count[at(panel, x, y)];
  }
  EXPECT_GT(count[kRed], 500);
  EXPECT_GT(count[kGreen], 300);
  EXPECT_EQ(count[kRed] + count[kGreen] + count[kWhite], 172 * 320) << "only strokes on white";
}

}  // namespace

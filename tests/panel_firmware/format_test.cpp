// The firmware file format as the kernel reads it, and the command line's refusals.
#include "panel_firmware.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives the 16 bytes of a file header: eight of magic at offsets 0 to 7, seven zeros at 8 to 14
// and the version at 15. The first command of a test file therefore sits at offset 16, which the
// expected messages below count from.
std::vector<uint8_t> header(uint8_t version = 1) {
  std::vector<uint8_t> bytes = {'M', 'I', 'P', 'I', ' ', 'D', 'B', 'I', 0, 0, 0, 0, 0, 0, 0};
  bytes.push_back(version);
  return bytes;
}

// Takes `bytes` by value, so the caller's header stays as it was and the joined copy is returned.
std::vector<uint8_t> with(std::vector<uint8_t> bytes, const std::vector<uint8_t> &tail) {
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// `error` is a fragment looked for inside the parser's message, not the whole of it; `what` names
// the case when a check fails.
struct Malformed {
  const char *what;
  std::vector<uint8_t> bytes;
  const char *error;
};

TEST(PanelFirmwareFormat, RefusesWhatTheKernelRefuses) {
  // The header with 0x11 and a count of 0 is a well-formed file of 18 bytes, so the one byte
  // changed afterwards is what must cause the refusal.
  std::vector<uint8_t> bad_magic = with(header(), {0x11, 0x00});
  bad_magic[4] = '_';
  std::vector<uint8_t> nonzero_pad = with(header(), {0x11, 0x00});
  // Offset 14 is the last padding byte, so a check that stops short of the version byte would miss
  // it.
  nonzero_pad[14] = 1;
  // A command is its code, a parameter count and that many bytes. In "parameters past the end"
  // 0x11 and its count take offsets 16 and 17, so 0x36 stands at 18; it announces 2 parameters and
  // the file ends after 0x60.
  const Malformed cases[] = {
      {"empty", {}, "is 0 bytes long"},
      {"header and a lone byte", with(header(), {0x11}), "is 17 bytes long"},
      {"wrong magic", bad_magic, "does not start with the magic"},
      {"padding not zero", nonzero_pad, "does not start with the magic"},
      {"version 2", with(header(2), {0x11, 0x00}), "has format version 2"},
      {"version 0", with(header(0), {0x11, 0x00}), "has format version 0"},
      {"parameters past the end", with(header(), {0x11, 0x00, 0x36, 0x02, 0x60}),
       "command 0x36 at offset 18 has 2 parameters, but only 1 bytes follow"},
      {"count past the end", with(header(), {0xC8, 0xFF}), "command 0xC8 at offset 16 has 255 parameters"},
      {"stray byte", with(header(), {0x11, 0x00, 0x29}), "ends with a stray byte 0x29 at offset 18"},
  };
  for (const Malformed &c : cases) {
    const panel_firmware::Parsed parsed = panel_firmware::parse(c.bytes);
    // A parse that wrongly succeeds leaves `error` empty; the fragment is not found in it and the
    // case fails too.
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.what << ": " << parsed.error;
  }
}

// One command without parameters makes 16 + 2 = 18 bytes. Code 0x00 stands for a delay, but with
// no parameter there is no time to wait, hence the first warning.
TEST(PanelFirmwareFormat, TakesTheSmallestFileAndWarnsOfWhatTheDriverLeavesOut) {
  const panel_firmware::Parsed parsed = panel_firmware::parse(with(header(), {0x00, 0x00}));
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.commands.size(), 1u);
  const std::vector<std::string> warnings = panel_firmware::warnings(parsed);
  // An ASSERT, since the lines below index the three warnings; their order is part of what is
  // tested.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("instead of waiting"), std::string::npos);
  EXPECT_NE(warnings[1].find("no address mode"), std::string::npos);
  EXPECT_NE(warnings[2].find("no pixel format"), std::string::npos);
}

// The built file goes back through the parser, so the builder and the parser must agree on the
// layout.
TEST(PanelFirmwareFormat, LongWaitsBecomeSeveralDelays) {
  // The sequence's waits are 120 ms after sleep out and 10 ms at the end: one delay each.
  const panel_firmware::Parsed parsed = panel_firmware::parse(panel_firmware::build(*panel_firmware::geometry_for(0)));
  ASSERT_EQ(parsed.error, "");
  std::vector<int> delays;
  for (const panel_firmware::Command &c : parsed.commands) {
    // The wait in milliseconds is the first parameter. at() throws on a delay without one, which
    // fails the test instead of reading past the vector.
    if (c.cmd == 0x00) delays.push_back(c.params.at(0));
  }
  EXPECT_EQ(delays, (std::vector<int>{120, 10}));
  EXPECT_TRUE(panel_firmware::warnings(parsed).empty());
}

// The length limit is tried from both sides: 35 characters pass and 36 do not.
TEST(PanelFirmwareNames, TheKernelCanLoadThem) {
  EXPECT_EQ(panel_firmware::name_problem("touchlcd-90"), "");
  EXPECT_EQ(panel_firmware::name_problem(std::string(35, 'a')), "");
  // "a\\0b" is four characters, with a backslash and a zero rather than a NUL; a real NUL would
  // end the C string after the "a".
  for (const char *bad : {"", "a,b", "../x", "dir/x", "a b", "a\\0b", ".hidden", "-x"}) {
    EXPECT_NE(panel_firmware::name_problem(bad), "") << '"' << bad << '"';
  }
  EXPECT_NE(panel_firmware::name_problem(std::string(36, 'a')).find("at most 35"), std::string::npos);
}

// `status` is the exit code, or -1 when the shell did not exit normally.
struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the installed command with `args` in `dir`, standard output and error kept apart.
CommandRun run(const fs::path &dir, const std::string &args) {
  const fs::path err_file = dir / "stderr.txt";
  // `args` reaches the shell unquoted, so a test can pass several options or an empty one as ''.
  // The directory stands in single quotes and must not contain one itself.
  const std::string command =
      "cd '" + dir.string() + "' && " LCD_PANEL_FIRMWARE_RUN " " + args + " 2>'" + err_file.string() + "'";
  FILE *pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  // pclose waits for the command to end, so the error file is complete when it is read below.
  const int status = pclose(pipe);
  std::ifstream in(err_file);
  std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed so that tests counting the entries of the directory do not count this file.
  fs::remove(err_file);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}

// Gives each test an empty directory of its own, named by process id so that test processes
// running side by side do not share it.
class PanelFirmwareCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lcd-panel-firmware-test-" + std::to_string(getpid()));
    // Clears what a process with the same id may have left behind if it ended before TearDown.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The config lines go to standard output and the report of the written file to standard error, so
// the lines can be redirected by themselves.
TEST_F(PanelFirmwareCommand, WritesCheckableFilesAndTheirConfigLines) {
  const CommandRun wrote = run(dir_, "--rotate 270 --output .");
  ASSERT_EQ(wrote.status, 0) << wrote.err;
  EXPECT_EQ(wrote.err, "lcd-panel-firmware: wrote ./touchlcd-270.bin\n");
  EXPECT_NE(wrote.out.find("dtoverlay=mipi-dbi-spi,spi0-0,speed=40000000\n"), std::string::npos) << wrote.out;
  EXPECT_NE(wrote.out.find("dtparam=compatible=touchlcd-270\\0panel-mipi-dbi-spi\n"), std::string::npos);
  // At 270 the 172 x 320 panel lies on its side, so width and height are exchanged.
  EXPECT_NE(wrote.out.find("dtparam=width=320,height=172,x-offset=160,y-offset=34\n"), std::string::npos);
  EXPECT_NE(wrote.out.find("dtparam=write-only,reset-gpio=27,dc-gpio=25\n"), std::string::npos);

  const CommandRun checked = run(dir_, "--check touchlcd-270.bin");
  EXPECT_EQ(checked.status, 0) << checked.err;
  // The 130 ms are the sum of the two delays, 120 and 10.
  EXPECT_EQ(checked.out,
            "touchlcd-270.bin: 36 commands, 130 ms of delays, address mode 0xA0 (rotation 270 on this module), "
            "pixel format 0x05\n");
  EXPECT_EQ(checked.err, "");
  // Nothing is left beside the file but the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PanelFirmwareCommand, ReplacesAnOlderFileWhole) {
  // The stream is a temporary, closed at the end of this statement, so the old contents are on
  // disk before the command runs.
  std::ofstream(dir_ / "old.bin") << "an older file that is longer than the firmware, to show truncation"
                                  << std::string(300, 'x');
  ASSERT_EQ(run(dir_, "--name old --output old.bin").status, 0);
  // No --rotate is given, so the size must be that of the file for rotation 0; bytes left over
  // from the old file would make it larger.
  EXPECT_EQ(fs::file_size(dir_ / "old.bin"), panel_firmware::build(*panel_firmware::geometry_for(0)).size());
  EXPECT_EQ(run(dir_, "--check old.bin").status, 0);
}

// Status 2 goes with a command line that is refused, status 1 with a file that cannot be read,
// written or accepted.
TEST_F(PanelFirmwareCommand, RefusesWithOneLineAndTheRightStatus) {
  // A plain file used as a folder provokes "Not a directory"; short.bin gets the 8 characters
  // without a terminating NUL.
  std::ofstream(dir_ / "plain-file") << "x";
  std::ofstream(dir_ / "short.bin") << "MIPI DBI";
  struct Case {
    const char *args;
    int status;
    const char *message;
  };
  const Case cases[] = {
      {"--rotate 45", 2, "lcd-panel-firmware: --rotate takes 0, 90, 180 or 270, not '45' (see --help)\n"},
      {"--rotate ninety", 2, "lcd-panel-firmware: --rotate takes 0, 90, 180 or 270, not 'ninety' (see --help)\n"},
      {"--rotate", 2, "lcd-panel-firmware: --rotate needs a value (see --help)\n"},
      {"--name a,b", 2,
       "lcd-panel-firmware: the kernel cannot load a firmware named \"a,b\": the name holds ','; "
       "use letters, digits, '-', '_' and '.' (see --help)\n"},
      {"--name ''", 2,
       "lcd-panel-firmware: the kernel cannot load a firmware named \"\": the name is empty (see --help)\n"},
      {"--frobnicate", 2, "lcd-panel-firmware: unknown option '--frobnicate' (see --help)\n"},
      {"--check short.bin --rotate 90", 2, "lcd-panel-firmware: --check takes no other option (see --help)\n"},
      {"--output plain-file/x.bin", 1,
       "lcd-panel-firmware: plain-file/x.bin: cannot create a file in plain-file: Not a directory\n"},
      {"--output no-such-folder/x.bin", 1,
       "lcd-panel-firmware: no-such-folder/x.bin: cannot create a file in no-such-folder: No such file or directory\n"},
      {"--check short.bin", 1,
       "lcd-panel-firmware: short.bin is 8 bytes long; a firmware file has at least 18 "
       "(the 16-byte header and one command)\n"},
      {"--check missing.bin", 1, "lcd-panel-firmware: cannot read missing.bin: No such file or directory\n"},
      {"--check .", 1, "lcd-panel-firmware: cannot read .: Is a directory\n"},
  };
  for (const Case &c : cases) {
    const CommandRun r = run(dir_, c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    // Compared whole, so a second line or a changed word fails the case.
    EXPECT_EQ(r.err, c.message) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
  }
  // The two files made above are all that may remain: a refused command must not leave a partial
  // output behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

}  // namespace

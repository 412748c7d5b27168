// lcd-doctor against fake trees: a healthy Pi 4 as root, then one fault at a time, each seen on its
// check's line with the fix, and the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The tests run the built lcd-doctor as a child process and judge it by its exit status and
// printed text. A FakePi lays out a small file tree under the temporary folder, a test may then
// break one thing in it, and `doctor` passes the tree with --root. The text comes back here, and
// `line_of` picks out the line of one check. The tests at the end leave --root out and steer a
// simulated module through environment variables instead.
struct Outcome {
  int status;
  std::string out;
};

// lcd-doctor run with ENV (assignments for env) and ARGS, its output and standard error together.
Outcome run_doctor_env(const std::string &env, const std::string &args = "") {
  // popen hands this to a shell, so ARGS is split at spaces and quotes in it work: `--user ''`
  // passes an empty argument. For the same reason a path in ARGS must hold no spaces or shell
  // characters.
  const std::string command = "env " + env + " " + LCD_DOCTOR + " " + args + " 2>&1";
  FILE *pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // The pipe is read to its end first, so the child cannot stall on a full pipe. A run ended by a
  // signal has no exit code and becomes -1, a status no test expects.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// WIRINGPI_CODES is removed so that a value in the developer's own shell cannot change the result.
Outcome run_doctor(const std::string &args) { return run_doctor_env("-u WIRINGPI_CODES", args); }

// The line of one check ("ok    SPI  ...").
std::string line_of(const std::string &out, const std::string &check) {
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    // The name starts at column 6, after the padded outcome. The space added to CHECK ends the
    // word, but "SPI " also begins "SPI clock", so the first match wins and the SPI line has to be
    // printed before the SPI clock line. The size test keeps `compare` from throwing on a short
    // line.
    if (line.size() > 6 && line.compare(6, check.size() + 1, check + " ") == 0) return line;
    start = end + 1;
  }
  return "(no line for " + check + ")";
}

class FakePi {
 public:
  // The process id keeps parallel test processes apart, the counter the trees within one process.
  FakePi() : root_(fs::temp_directory_path() / ("lcd-doctor-" + std::to_string(getpid()) + "-" + std::to_string(count_++))) {
    write("etc/passwd", "root:x:0:0:root:/root:/bin/bash\npi:x:1000:1000::/home/pi:/bin/bash\n");
    // pi belongs to the groups of spidev0.0, i2c-1 and gpiomem, but not to group 0, which owns
    // dev/mem. That alone makes the GPIO check fail for pi in an otherwise healthy tree.
    write("etc/group", "root:x:0:\npi:x:1000:\ni2c:x:998:pi\nspi:x:999:pi\ngpio:x:997:pi\n");
    device("dev/spidev0.0", 999);
    device("dev/i2c-1", 998);
    device("dev/gpiomem", 997);
    device("dev/mem", 0);
    // The literal is split after \x7f because the E of ELF would be read as another hex digit. The
    // length 45 is given because the text holds NUL bytes, where a plain C string would stop.
    write("usr/lib/libwiringPi.so.3.14", std::string("\x7f" "ELF....wiringPiSetupGpio\0wiringPiI2CRawRead\0", 45));
    write("sys/module/spidev/parameters/bufsiz", "4096\n");
    write("proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4\0", 31));
  }
  // remove_all deletes symbolic links without following them, so a link to /dev/zero or
  // /dev/spidev0.0 leaves the real device alone.
  ~FakePi() { fs::remove_all(root_); }
  // A copy would share the folder, and the first of the two destroyed would delete it under the
  // other.
  FakePi(const FakePi &) = delete;
  FakePi &operator=(const FakePi &) = delete;

  void write(const std::string &path, const std::string &text) const {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  // A missing path is no error here: a misspelt one leaves the tree healthy and shows only when
  // the test's expectations fail.
  void remove(const std::string &path) const { fs::remove(root_ / path); }
  // A stand-in for a device node: group GID, read and write for owner and group only.
  void device(const std::string &path, gid_t gid) const {
    write(path, "");
    // Changing the owner needs root, hence the skips in the tests. ASSERT leaves only this
    // function, so the constructor goes on after a failure.
    ASSERT_EQ(chown((root_ / path).c_str(), 0, gid), 0);
    fs::permissions(root_ / path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::group_write);
  }
  void fifo(const std::string &path) const {
    fs::create_directories((root_ / path).parent_path());
    // mkfifo refuses a path that exists, so the healthy tree's file goes first. Opening a pipe
    // that has no writer normally blocks, so a doctor that opened it plainly would hang the test.
    fs::remove(root_ / path);
    ASSERT_EQ(mkfifo((root_ / path).c_str(), 0600), 0);
  }
  void link(const std::string &path, const std::string &target) const {
    fs::create_directories((root_ / path).parent_path());
    fs::remove(root_ / path);
    // The target is stored as text and need not exist, so an fd entry can name a device this
    // machine lacks.
    fs::create_symlink(target, root_ / path);
  }
  Outcome doctor(const std::string &user = "root") const { return run_doctor("--root " + root_.string() + " --user " + user); }

 private:
  static inline int count_ = 0;
  fs::path root_;
};

TEST(Doctor, HealthyPiPassesEveryCheck) {
  if (geteuid() != 0) GTEST_SKIP() << "the fake devices' groups are set with chown, which needs root";
  // The temporary tree lives until the end of this statement, by which time the doctor has
  // finished.
  const Outcome run = FakePi().doctor();
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(line_of(run.out, "SPI").substr(0, 4), "ok  ") << run.out;
  EXPECT_NE(line_of(run.out, "wiringPi").find("release 3.14"), std::string::npos) << run.out;
  // The fake bus is a plain file: the controller cannot be asked, which is not a failure.
  EXPECT_EQ(line_of(run.out, "touch 0x63").substr(0, 4), "skip") << run.out;
  // This line must appear although the touch check above was skipped.
  EXPECT_NE(run.out.find("all 8 checks passed"), std::string::npos) << run.out;
}

struct Fault {
  // It becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char *name;
  std::function<void(const FakePi &)> make;
  const char *user;
  const char *check;
  // Compared with the first four characters of the line, so "ok" needs its two trailing spaces.
  const char *outcome;
  const char *expected;  // part of the check's line
};

// GoogleTest finds this by argument lookup, so it must stay in Fault's namespace; without it a
// failure would dump the struct's raw bytes.
void PrintTo(const Fault &fault, std::ostream *out) { *out << fault.name; }

class DoctorFault : public testing::TestWithParam<Fault> {};

TEST_P(DoctorFault, ShowsOnItsLine) {
  if (geteuid() != 0) GTEST_SKIP() << "the fake devices' groups are set with chown, which needs root";
  const Fault &fault = GetParam();
  FakePi pi;
  fault.make(pi);
  const Outcome run = pi.doctor(fault.user);
  const std::string line = line_of(run.out, fault.check);
  EXPECT_EQ(line.substr(0, 4), fault.outcome) << run.out;
  EXPECT_NE(line.find(fault.expected), std::string::npos) << line;
  // Rows expecting "ok" or "skip" also require that no other check failed.
  EXPECT_EQ(run.status, std::string(fault.outcome) == "FAIL" ? 1 : 0) << run.out;
}

// Each row starts from the healthy tree. Rows with an empty function rely on the user or the
// default model instead: GpiomemOnly fails because pi cannot open dev/mem. In ClockMeasuredCore,
// 550000000 Hz over 14 gives 39.3 MHz, while over 12 it would be 45.8, past the 40 asked.
// BufsizPastWord is 2^64 + 1, which would wrap to 1 in 64 bits.
const Fault kFaults[] = {
    {"SpiOff", [](const FakePi &pi) { pi.remove("dev/spidev0.0"); }, "root", "SPI", "FAIL", "dtparam=spi=on"},
    {"PanelDriverInstead",
     [](const FakePi &pi) {
       pi.remove("dev/spidev0.0");
       // Nothing exists at the target, so the driver's name can come only from the link's text.
       // The link is what turns the missing device from the FAIL of SpiOff into an ok.
       pi.link("sys/bus/spi/devices/spi0.0/driver", "../../../bus/spi/drivers/panel-mipi-dbi-spi");
     },
     "root", "SPI", "ok  ", "kernel's 'panel-mipi-dbi-spi'"},
    {"I2cOff", [](const FakePi &pi) { pi.remove("dev/i2c-1"); }, "root", "I2C", "FAIL", "dtparam=i2c_arm=on"},
    {"NotInSpiGroup", [](const FakePi &pi) { pi.write("etc/group", "i2c:x:998:pi\nspi:x:999:\ngpio:x:997:pi\n"); },
     "pi", "SPI", "FAIL", "sudo usermod -aG spi pi"},
    {"GpiomemOnly", [](const FakePi &) {}, "pi", "GPIO", "FAIL", "pinMode PWM: Unable to do this when using /dev/gpiomem"},
    {"NoGpioDevices",
     [](const FakePi &pi) {
       pi.remove("dev/gpiomem");
       pi.remove("dev/mem");
     },
     "root", "GPIO", "FAIL", "not a Raspberry Pi's kernel"},
    {"OldWiringPi",
     [](const FakePi &pi) {
       pi.remove("usr/lib/libwiringPi.so.3.14");
       // The text includes wiringPiI2CRawRead, so the failure must come from the release in the
       // file name and not from a missing function.
       pi.write("usr/lib/libwiringPi.so.2.52", "wiringPiI2CRawRead");
     },
     "root", "wiringPi", "FAIL", "release 2.52"},
    {"WiringPiWithoutRawRead",
     [](const FakePi &pi) { pi.write("usr/lib/libwiringPi.so.3.14", std::string("wiringPiI2CRead\0", 16)); },
     "root", "wiringPi", "FAIL", "lacks wiringPiI2CRawRead"},
    {"NoWiringPi", [](const FakePi &pi) { pi.remove("usr/lib/libwiringPi.so.3.14"); }, "root", "wiringPi", "FAIL",
     "not installed"},
    {"SmallSpidevBuffer", [](const FakePi &pi) { pi.write("sys/module/spidev/parameters/bufsiz", "2048\n"); }, "root",
     "spidev limit", "FAIL", "spidev.bufsiz=65536"},
    {"ClockPi4", [](const FakePi &) {}, "root", "SPI clock", "ok  ", "35.7 MHz for the 40 MHz asked"},
    {"ClockPi3", [](const FakePi &pi) { pi.write("proc/device-tree/model", "Raspberry Pi 3 Model B Plus Rev 1.3"); },
     "root", "SPI clock", "ok  ", "40.0 MHz"},
    {"ClockPi5", [](const FakePi &pi) { pi.write("proc/device-tree/model", "Raspberry Pi 5 Model B Rev 1.0"); }, "root",
     "SPI clock", "ok  ", "33.3 MHz"},
    {"ClockMeasuredCore",
     [](const FakePi &pi) { pi.write("sys/kernel/debug/clk/vpu/clk_rate", "550000000\n"); }, "root", "SPI clock",
     "ok  ", "39.3 MHz"},
    {"DemoHoldsTheBus",
     [](const FakePi &pi) {
       pi.write("proc/4242/comm", "touch-paint\n");
       pi.link("proc/4242/fd/3", "/dev/spidev0.0");
       pi.link("proc/4242/fd/4", "/dev/i2c-1");
       // Neither bus, so it must not come between the two expected entries. Those list i2c-1 first
       // although its descriptor number is the higher one.
       pi.link("proc/4242/fd/5", "/dev/null");
     },
     "root", "other users", "FAIL", "'touch-paint' (pid 4242) has /dev/i2c-1, 'touch-paint' (pid 4242) has /dev/spidev0.0"},
    // What a tree holds is text from outside: numbers in it are checked, control bytes quoted, and a
    // device or a pipe in a file's place read within a bound.
    {"BufsizNegative", [](const FakePi &pi) { pi.write("sys/module/spidev/parameters/bufsiz", "-1\n"); }, "root",
     "spidev limit", "FAIL", "the limit reads '-1', not a number of bytes"},
    {"BufsizPastWord", [](const FakePi &pi) { pi.write("sys/module/spidev/parameters/bufsiz", "18446744073709551617\n"); },
     "root", "spidev limit", "FAIL", "not a number of bytes"},
    {"BufsizEndless", [](const FakePi &pi) { pi.link("sys/module/spidev/parameters/bufsiz", "/dev/zero"); }, "root",
     "spidev limit", "skip", "no limit to read"},
    {"ClockStopped", [](const FakePi &pi) { pi.write("sys/kernel/debug/clk/vpu/clk_rate", "0\n"); }, "root",
     "SPI clock", "FAIL", "the core clock reads '0' Hz"},
    {"ModelWithControlBytes",
     [](const FakePi &pi) { pi.write("proc/device-tree/model", "Raspberry Pi 4\x1b[2J\a\r"); }, "root", "SPI clock",
     "ok  ", "'Raspberry Pi 4\\x1B[2J\\x07\\x0D'"},
    {"ModelIsAFifo", [](const FakePi &pi) { pi.fifo("proc/device-tree/model"); }, "root", "SPI clock", "skip",
     "no model"},
    {"LibraryIsAFifo", [](const FakePi &pi) { pi.fifo("usr/lib/libwiringPi.so.3.14"); }, "root", "wiringPi", "FAIL",
     "lacks wiringPiI2CRawRead"},
    {"ReleaseWithControlBytes",
     [](const FakePi &pi) {
       pi.remove("usr/lib/libwiringPi.so.3.14");
       // The escape sequence sits in the file name, where the release is read. The 3.14 library is
       // removed first so that this is the only candidate.
       pi.write("usr/lib/libwiringPi.so.2\x1b]0;x\a", "");
     },
     "root", "wiringPi", "FAIL", "release 2\\x1B]0;x\\x07 in"},
    {"CommWithControlBytes",
     [](const FakePi &pi) {
       pi.write("proc/9/comm", "evil\x1b[31m\n");
       // Holding a bus is what gets the process, and so its name, printed.
       pi.link("proc/9/fd/3", "/dev/spidev0.0");
     },
     "root", "other users", "FAIL", "'evil\\x1B[31m' (pid 9)"},
    {"GroupWithControlBytes", [](const FakePi &pi) { pi.write("etc/group", "i2c:x:998:pi\nsp\x1bi:x:999:\ngpio:x:997:pi\n"); },
     "pi", "SPI", "FAIL", "sudo usermod -aG sp\\x1Bi pi"},
};

// The last argument names each test after its row, as in Tree/DoctorFault.ShowsOnItsLine/SpiOff,
// instead of by index.
INSTANTIATE_TEST_SUITE_P(Tree, DoctorFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault> &info) { return std::string(info.param.name); });

TEST(Doctor, TouchCheckWaitsWhileTheBusIsHeld) {
  if (geteuid() != 0) GTEST_SKIP() << "the fake devices' groups are set with chown, which needs root";
  FakePi pi;
  pi.write("proc/7/comm", "lcd-touchd\n");
  // The fake process has the bus open, so the touch check must give this as its reason instead of
  // asking the controller.
  pi.link("proc/7/fd/3", "/dev/i2c-1");
  const Outcome run = pi.doctor();
  EXPECT_NE(line_of(run.out, "touch 0x63").find("another process has the I2C bus open"), std::string::npos) << run.out;
}

TEST(Doctor, UsageErrors) {
  for (const char *args : {"--bogus", "--root", "--root /nonexistent", "--root /etc/passwd", "--root /nonexistent --user nobody-here",
                           "--user ''"}) {
    const Outcome run = run_doctor(args);
    // Status 2 keeps a wrong command line apart from 1, a failed check.
    EXPECT_EQ(run.status, 2) << args;
    // rfind from position 0 can match only at the very start, so nothing may be printed before the
    // message.
    EXPECT_EQ(run.out.rfind("lcd-doctor: ", 0), 0u) << run.out;
  }
  EXPECT_EQ(run_doctor("--help").status, 0);
}

// Ids that do not fit a uid_t: no abort, and never taken for another user (2^32 would wrap to root).
TEST(Doctor, UserIdsOutOfRangeAreNoUser) {
  // Besides 2^32, the list has 4294967295, which equals (uid_t)-1 and means "no id" to calls such
  // as chown, then a negative number, digits followed by other characters, and an empty field.
  for (const char *uid : {"99999999999999999999", "4294967296", "4294967295", "-1", "1e3", ""}) {
    FakePi pi;
    pi.write("etc/passwd", std::string("root:x:0:0::/root:/bin/sh\npi:x:") + uid + ":1000::/home/pi:/bin/sh\n");
    const Outcome run = pi.doctor("pi");
    EXPECT_EQ(run.status, 2) << uid << "\n" << run.out;
    EXPECT_NE(run.out.find("lcd-doctor: no user 'pi'"), std::string::npos) << uid << "\n" << run.out;
  }
}

#ifdef LCD_DOCTOR_SIMULATED
// Without --root the doctor asks the simulated module, so its faults are failed checks.
TEST(Doctor, SimulatedModuleFaultsAreFailedChecks) {
  struct Case {
    const char *fault;
    const char *check;
    const char *outcome;
  };
  // no-i2c appears twice: the I2C check fails, while the touch check that depends on the bus is
  // skipped.
  const Case cases[] = {{"", "touch 0x63", "ok  "},     {"no-gpio", "GPIO", "FAIL"}, {"gpiomem", "GPIO", "FAIL"},
                        {"no-spi", "SPI", "FAIL"},
                        {"no-i2c", "I2C", "FAIL"},      {"no-i2c", "touch 0x63", "skip"},
                        {"i2c-nack", "touch 0x63", "FAIL"}};
  for (const Case &c : cases) {
    const Outcome run = run_doctor_env(std::string("LCD_SIM_CLOCK=virtual LCD_SIM_PNG= LCD_SIM_FAULT=") + c.fault);
    EXPECT_EQ(line_of(run.out, c.check).substr(0, 4), c.outcome) << c.fault << "\n" << run.out;
    // The first character is the terminating zero when the row names no fault, and only then is
    // status 0 expected.
    EXPECT_EQ(run.status, *c.fault ? 1 : 0) << c.fault << "\n" << run.out;
  }
}

TEST(Doctor, LeavesNoPanelPictureInTheUsersFolder) {
  // The checks never light the panel: the simulator's default picture is not written, nor said.
  const fs::path folder = fs::path(testing::TempDir()) / "doctor-folder";
  // A picture left by an earlier run would make the emptiness test below fail.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // run_doctor_env appends the doctor's path after the quoted script, so sh receives it as $0. The
  // script enters the folder and then becomes the doctor through exec, so the status is the
  // doctor's own. LCD_SIM_PNG is unset, not emptied, to let the simulator's default apply.
  const Outcome run = run_doctor_env("-u LCD_SIM_PNG LCD_SIM_CLOCK=virtual sh -c 'cd " + folder.string() + " && exec \"$0\"'");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(run.out.find("panel picture"), std::string::npos) << run.out;
}
#endif

}  // namespace

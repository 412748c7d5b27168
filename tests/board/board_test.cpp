// The board access layer against the simulated module: what each DEV_ call puts on the header.
#include "DEV_Config.h"
#include "bus_support.h"
#include "lcd_sim.h"
#include "stdout_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

namespace {

using bus_test::of_kind;
using lcd_sim::Event;
using lcd_sim::EventKind;

// An event reduced to what the start-up order is about.
struct Step {
  EventKind kind;
  // For the bus set-ups this holds the SPI channel or the I2C address instead of a pin.
  int pin;
  int value;
  bool operator==(const Step&) const = default;
};

// googletest finds this by argument-dependent lookup and calls it for each element when two step
// lists differ, so a failure shows numbers instead of raw bytes.
void PrintTo(const Step& s, std::ostream* os) {
  *os << "{kind " << static_cast<int>(s.kind) << ", pin " << s.pin << ", value " << s.value << "}";
}

// Reduces the recorded events to comparable steps. Setup events are dropped and counted separately
// where they matter, and an I2C set-up gets value 0, while an SPI set-up keeps its speed. Other
// kinds pass through unchanged, so an unexpected one breaks the comparison.
std::vector<Step> steps() {
  std::vector<Step> out;
  for (const Event& e : lcd_sim::events()) {
    if (e.kind == EventKind::I2cSetup || e.kind == EventKind::SpiSetup) {
      out.push_back({e.kind, e.pin, e.kind == EventKind::SpiSetup ? e.value : 0});
    } else if (e.kind != EventKind::Setup) {
      out.push_back({e.kind, e.pin, e.value});
    }
  }
  return out;
}

// Returns what DEV_ModuleInit() printed and hands its return code back through the pointer.
std::string module_init(uint8_t* result) {
  return test_support::printed([result] { *result = DEV_ModuleInit(); });
}

class BoardTest : public testing::Test {
 protected:
  // The simulator is shared by the whole process, so each test starts by resetting its faults and
  // events.
  void SetUp() override { lcd_sim::reset(); }

  // A board brought up, with the recorder emptied and the touch controller out of reset.
  void bring_up() {
    uint8_t result = 1;
    module_init(&result);
    ASSERT_EQ(result, 0);
    // The reset line is raised and given 200 ms before the recorder is cleared, so these steps
    // don't show up in what a test counts afterwards.
    DEV_Digital_Write(PIN_TOUCH_RESET, 1);
    DEV_Delay_ms(200);
    lcd_sim::clear_events();
  }
};

TEST_F(BoardTest, StartUpSetsUpPinsBusesAndBacklightInOrder) {
  uint8_t result = 1;
  const std::string out = module_init(&result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out, "Debug : set wiringPi lib success  !!! \r\nWIRINGPI I2C Device\r\n");

  // The two 2s belong to different calls: one is a pin mode, the other a pull-up/down setting.
  constexpr int kOutput = 1, kInput = 0, kPwm = 2, kPullUp = 2;
  // Pin 18 appears three times on purpose: it is first an output driven high, and only after the
  // SPI set-up is it switched to PWM and given its duty value. The whole list is compared, so an
  // extra, missing or moved step fails.
  const std::vector<Step> expected = {
      {EventKind::PinMode, 8, kOutput},
      {EventKind::PinMode, 27, kOutput},
      {EventKind::PinMode, 25, kOutput},
      {EventKind::PinMode, 18, kOutput},
      {EventKind::PinMode, 4, kInput},
      {EventKind::PullUpDn, 4, kPullUp},
      {EventKind::PinMode, 17, kOutput},
      {EventKind::DigitalWrite, 8, 1},
      {EventKind::DigitalWrite, 18, 1},
      {EventKind::SpiSetup, 0, 40000000},
      {EventKind::PinMode, 18, kPwm},
      {EventKind::PwmWrite, 18, 512},
      {EventKind::I2cSetup, 0x63, 0},
  };
  EXPECT_EQ(steps(), expected);
  const auto setups = of_kind(EventKind::I2cSetup);
  ASSERT_EQ(setups.size(), 1u);
  // The global fd must hold the handle that the simulated I2C set-up returned.
  EXPECT_EQ(fd, static_cast<uint32_t>(setups[0].result));
  EXPECT_EQ(of_kind(EventKind::Setup).size(), 1u);
  EXPECT_TRUE(bus_test::recorded_errors().empty());
}

// The result starts at 0 so that only a returned 1 passes. DEV_ModuleExit() is called after the
// failed start as well and must add no event, which leaves the failed Setup as the only one.
TEST_F(BoardTest, FailedLibrarySetUpPrintsOneLineAndTouchesNothing) {
  lcd_sim::set_faults({.setup_fails = true});
  uint8_t result = 0;
  const std::string out = module_init(&result);
  DEV_ModuleExit();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out, "Debug : set wiringPi lib failed\t!!! \r\n");
  const auto all = lcd_sim::events();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].kind, EventKind::Setup);
  EXPECT_EQ(all[0].result, -1);
}

// What the probe answers for each way wiringPi 3.x can fail to serve the module, without a pin
// driven and without the process ended: it asks for return codes first.
TEST_F(BoardTest, ProbeTellsWhyTheModuleCannotBeReachedAndDrivesNothing) {
  struct Case {
    lcd_sim::Faults faults;
    int result;
    // The beginning of the expected text; the probe may add more after it.
    const char *reason;
  };
  // Missing SPI and I2C still count as OK, because the probe answers for the pins and the PWM and
  // opens no bus.
  const Case cases[] = {
      {{}, DEV_PROBE_OK, ""},
      {{.setup_fails = true}, DEV_PROBE_NO_GPIO, "cannot reach the GPIO pins"},
      {{.no_gpio = true}, DEV_PROBE_NO_GPIO, "cannot reach the GPIO pins"},
      {{.gpiomem_only = true}, DEV_PROBE_NO_PWM, "the backlight's hardware PWM needs /dev/mem"},
      {{.no_spi = true, .no_i2c = true}, DEV_PROBE_OK, ""},
  };
  for (const Case &c : cases) {
    // Clears the previous case's faults and events, which would otherwise leak into this one.
    lcd_sim::reset();
    lcd_sim::set_faults(c.faults);
    char reason[160] = "untouched";
    EXPECT_EQ(DEV_ModuleProbe(reason, sizeof reason), c.result) << c.reason;
    // Searching backwards from position 0 makes this a starts-with test. An empty expected reason
    // matches whatever the buffer holds, so for those cases the result code is the real check.
    EXPECT_EQ(std::string(reason).rfind(c.reason, 0), 0u) << reason;
    // The set-up and, for a failed one, wiringPi's own complaint; no pin, no bus.
    for (const Event &e : lcd_sim::events()) {
      EXPECT_TRUE(e.kind == EventKind::Setup || e.kind == EventKind::Error) << static_cast<int>(e.kind) << " " << c.reason;
    }
  }
  // A short buffer gets the reason cut to fit; none at all is fine too.
  lcd_sim::set_faults({.gpiomem_only = true});
  // Eight bytes take seven characters and the terminator, hence "the bac".
  char tiny[8];
  EXPECT_EQ(DEV_ModuleProbe(tiny, sizeof tiny), DEV_PROBE_NO_PWM);
  EXPECT_STREQ(tiny, "the bac");
  EXPECT_EQ(DEV_ModuleProbe(nullptr, 0), DEV_PROBE_NO_PWM);
  // The environment belongs to the whole process, so the variable is removed before other tests
  // run in it.
  unsetenv("WIRINGPI_CODES");
}

// bring_up() ends with an empty recorder, so one event of any kind from the exit call would show
// here.
TEST_F(BoardTest, ModuleExitLeavesEverythingAsItWas) {
  bring_up();
  DEV_ModuleExit();
  EXPECT_TRUE(lcd_sim::events().empty());
}

TEST_F(BoardTest, GpioModeZeroIsInputWithPullUpAnyOtherIsOutput) {
  bring_up();
  // Mode 0 must give two steps, the input mode and then the pull-up; 2 and 255 stand for the other
  // non-zero values and must give the same single step as 1.
  struct Case {
    uint16_t mode;
    std::vector<Step> expected;
  };
  const Case cases[] = {
      {0, {{EventKind::PinMode, 5, 0}, {EventKind::PullUpDn, 5, 2}}},
      {1, {{EventKind::PinMode, 5, 1}}},
      {2, {{EventKind::PinMode, 5, 1}}},
      {255, {{EventKind::PinMode, 5, 1}}},
  };
  for (const Case& c : cases) {
    lcd_sim::clear_events();
    DEV_GPIO_Mode(5, c.mode);
    EXPECT_EQ(steps(), c.expected) << "mode " << c.mode;
  }
}

// wiringPi's SPI transfer is full duplex and puts the received bytes into the buffer it was given.
// Sending the same buffer twice shows whether the caller's data survived: a second transfer with
// other bytes would mean it had been overwritten.
TEST_F(BoardTest, MultiByteSpiWriteLeavesTheBufferAndSendsItUnchangedEveryTime) {
  bring_up();
  std::array<uint8_t, 640> buf;
  // The values wrap after 255, so the 640 bytes are two full runs of 0 to 255 and then 0 to 127.
  std::iota(buf.begin(), buf.end(), uint8_t{0});
  const auto before = buf;
  DEV_SPI_Write_nByte(buf.data(), buf.size());
  EXPECT_EQ(buf, before) << "the transfer overwrote the caller's buffer";
  DEV_SPI_Write_nByte(buf.data(), buf.size());

  const auto transfers = bus_test::spi_transfers();
  ASSERT_EQ(transfers.size(), 2u);
  const std::vector<uint8_t> sent(before.begin(), before.end());
  EXPECT_EQ(transfers[0].bytes, sent);
  EXPECT_EQ(transfers[1].bytes, sent);
}

// 4097 is one byte over the limit. The block must not be split or cut short: no transfer is
// recorded, only one error that names the size.
TEST_F(BoardTest, BlockAboveTheSpidevBufferIsOneRefusedTransfer) {
  bring_up();
  std::vector<uint8_t> block(4097, 0x5A);
  DEV_SPI_Write_nByte(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_TRUE(bus_test::spi_transfers().empty());
  const auto errors = bus_test::recorded_errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("4097 bytes refused"), std::string::npos) << errors[0];
}

// Two equal bytes in a row must stay two transfers, neither merged nor dropped.
TEST_F(BoardTest, SingleByteSpiWriteIsOneTransfer) {
  bring_up();
  DEV_SPI_WriteByte(0xA5);
  DEV_SPI_WriteByte(0xA5);
  const std::vector<bus_test::Transfer> expected = {{false, {0xA5}}, {false, {0xA5}}};
  EXPECT_EQ(bus_test::spi_transfers(), expected);
}

TEST_F(BoardTest, RegisterReadWritesTheRegisterNumberThenReadsIntoTheDestination) {
  bring_up();
  // Puts one finger at x 0x123, y 0x0AB, so the report has known contents. The recorder is cleared
  // afterwards so that only the read itself is counted.
  lcd_sim::touch({{0x123, 0x0AB}});
  lcd_sim::clear_events();
  std::array<uint8_t, 14> report{};
  I2C_Read_nByte(0x01, report.data(), report.size());

  const auto writes = of_kind(EventKind::I2cWrite);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].pin, 0x63);
  // A read sends the register number as one byte, unlike I2C_Write_nByte(), which sends two.
  EXPECT_EQ(writes[0].bytes, std::vector<uint8_t>{0x01});
  const auto reads = of_kind(EventKind::I2cRead);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].value, 14);
  EXPECT_EQ(std::vector<uint8_t>(report.begin(), report.end()), reads[0].bytes);
  // Byte 1 is the number of fingers, and byte 3 the low byte of x: 0x23 from 0x123.
  EXPECT_EQ(report[1], 1);
  EXPECT_EQ(report[3], 0x23);
  EXPECT_EQ(bus_test::bus_event_count(), 2u) << "nothing else goes on the bus";
}

TEST_F(BoardTest, RegisterWriteSendsTheRegisterNumberHighByteFirstThenTheBytesInChunks) {
  bring_up();
  struct Case {
    const char* name;
    uint32_t length;
    std::vector<size_t> chunks;  // sizes of the writes after the register number
  };
  // Length 0 still sends the register number. 300 bytes need two writes, 255 and then 45.
  const Case cases[] = {
      {"register only", 0, {}},
      {"three bytes", 3, {3}},
      {"longer than one transfer", 300, {255, 45}},
  };
  std::vector<uint8_t> payload(300);
  // Counting from 1 puts 0 at index 255, where the second chunk begins. A chunk sent again from
  // the start of the payload would begin with 1 and fail.
  std::iota(payload.begin(), payload.end(), uint8_t{1});
  for (const Case& c : cases) {
    lcd_sim::clear_events();
    I2C_Write_nByte(0x1234, payload.data(), c.length);
    const auto writes = of_kind(EventKind::I2cWrite);
    // The checks below index the writes, so the number must be right before they run.
    ASSERT_EQ(writes.size(), 1 + c.chunks.size()) << c.name;
    EXPECT_EQ(writes[0].bytes, (std::vector<uint8_t>{0x12, 0x34})) << c.name;
    size_t offset = 0;
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      const std::vector<uint8_t> chunk(payload.begin() + static_cast<long>(offset),
                                       payload.begin() + static_cast<long>(offset + c.chunks[i]));
      EXPECT_EQ(writes[1 + i].bytes, chunk) << c.name << ", write " << i + 1;
      offset += c.chunks[i];
    }
  }
}

}  // namespace

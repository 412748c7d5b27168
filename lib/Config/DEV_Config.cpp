#include "DEV_Config.h"

#include "message_emit.h"

#include <wiringPi.h>
#include <wiringPiI2C.h>
#include <wiringPiSPI.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

uint32_t fd;

namespace {

constexpr int kSpiChannel = DEV_SPI_CHANNEL;
constexpr int kSpiClockHz = DEV_SPI_CLOCK_HZ;
constexpr int kBacklightLevel = DEV_BACKLIGHT_LEVEL;
constexpr uint8_t kTouchAddress = DEV_TOUCH_I2C_ADDRESS;
// wiringPiGlobalMemoryAccess's answer when both the GPIO and the PWM registers can be mapped.
constexpr int kGpioAndPwmMapped = 2;
// Blocks up to spidev's default limit are copied on the stack, bigger ones on the heap.
constexpr uint32_t kStackCopyBytes = DEV_SPI_MAX_TRANSFER;
constexpr uint32_t kI2cMaxChunk = 255;
// spidev's buffer size, the largest transfer it takes; readable on a Pi, absent elsewhere.
constexpr const char *kSpidevBufsizPath = "/sys/module/spidev/parameters/bufsiz";
constexpr uint32_t kNoKnownLimit = UINT32_MAX;

// Taken by every SPI function; recursive so that a driver can hold it across a command and its data.
// Never destroyed, nor is the copy below: a display worker thread may still send while the process exits.
std::recursive_mutex &spi_lock = *new std::recursive_mutex();
// The size block writes are tried at (guarded by spi_lock).
uint32_t block_transfer = kNoKnownLimit;
// The private copy of DEV_SPI_Write_Block, kept between calls (guarded by spi_lock).
std::vector<unsigned char> &block_copy = *new std::vector<unsigned char>();

// DEV_SPI_Lock calls of this thread not yet undone by DEV_SPI_Unlock.
thread_local int spi_lock_depth = 0;

std::mutex exit_hooks_lock;
std::vector<void (*)()> exit_hooks;

uint32_t spidev_bufsiz() {
  std::FILE *file = std::fopen(kSpidevBufsizPath, "r");
  if (file == nullptr) return kNoKnownLimit;
  char text[24] = {};
  const bool read = std::fgets(text, sizeof text, file) != nullptr;
  std::fclose(file);
  char *end = nullptr;
  errno = 0;
  const unsigned long value = read ? std::strtoul(text, &end, 10) : 0;
  const bool number = read && end != text && (*end == '\n' || *end == '\0') && errno == 0;
  return number && value > 0 && value < kNoKnownLimit ? static_cast<uint32_t>(value) : kNoKnownLimit;
}

// wiringPi 3.x ends the process itself when a set-up fails, unless WIRINGPI_CODES is set: then
// wiringPiSetupGpio still returns 0 but leaves the GPIO registers unmapped (the next pin call
// would crash), so the map is what tells.
bool gpio_set_up() { return wiringPiSetupGpio() >= 0 && _wiringPiGpio != nullptr; }

void copy_reason(const char *text, char *reason, size_t size) {
  if (reason == nullptr || size == 0) return;
  std::snprintf(reason, size, "%s", text);
}

void DEV_GPIO_Init() {
  DEV_GPIO_Mode(PIN_DISPLAY_CS, 1);
  DEV_GPIO_Mode(PIN_DISPLAY_RESET, 1);
  DEV_GPIO_Mode(PIN_DISPLAY_DC, 1);
  DEV_GPIO_Mode(PIN_BACKLIGHT, 1);
  DEV_GPIO_Mode(PIN_TOUCH_INT, 0);
  DEV_GPIO_Mode(PIN_TOUCH_RESET, 1);
  DEV_Digital_Write(PIN_DISPLAY_CS, 1);
  DEV_Digital_Write(PIN_BACKLIGHT, 1);
}

}  // namespace

uint8_t DEV_ModuleInit(void) {
  // With WIRINGPI_CODES, a failed GPIO, SPI or I2C set-up stops the start-up here, so that nothing
  // is driven or sent through a device that is not there.
  if (!gpio_set_up()) {
    lcd_message::say(LCD_MESSAGE_WARNING, "Debug : set wiringPi lib failed\t!!! \r");
    return 1;
  }
  lcd_message::say(LCD_MESSAGE_INFO, "Debug : set wiringPi lib success  !!! \r");
  DEV_GPIO_Init();
  {
    std::lock_guard lock(spi_lock);
    block_transfer = spidev_bufsiz();
  }
  if (wiringPiSPISetup(kSpiChannel, kSpiClockHz) < 0) {
    lcd_message::sayf(LCD_MESSAGE_WARNING, "Debug : cannot open SPI channel %d: %s !!! \r", kSpiChannel,
                      std::strerror(errno));
    return 1;
  }
  pinMode(PIN_BACKLIGHT, PWM_OUTPUT);
  pwmWrite(PIN_BACKLIGHT, kBacklightLevel);
  DEV_I2C_Init(kTouchAddress);
  if (static_cast<int>(fd) < 0) {
    lcd_message::sayf(LCD_MESSAGE_WARNING, "Debug : cannot open the I2C device 0x%02X: %s !!! \r", kTouchAddress,
                      std::strerror(errno));
    return 1;
  }
  return 0;
}

int DEV_ModuleProbe(char *reason, size_t size) {
  setenv("WIRINGPI_CODES", "1", 0);
  if (!gpio_set_up()) {
    copy_reason("cannot reach the GPIO pins: run as root, or as a user in the gpio group", reason, size);
    return DEV_PROBE_NO_GPIO;
  }
  // Through /dev/gpiomem alone, wiringPi ends the process when the backlight's pin is made a
  // hardware PWM output, return codes or not.
  if (wiringPiGlobalMemoryAccess() < kGpioAndPwmMapped) {
    copy_reason("the backlight's hardware PWM needs /dev/mem, which wiringPi opens only as root: run as root",
                reason, size);
    return DEV_PROBE_NO_PWM;
  }
  copy_reason("", reason, size);
  return DEV_PROBE_OK;
}

uint8_t DEV_ModuleExit(void) {
  if (spi_lock_depth > 0) {
    static std::atomic<bool> said{false};
    lcd_message::say_once(said, LCD_MESSAGE_ERROR,
                          "DEV_ModuleExit: refused while this thread holds the SPI lock (DEV_SPI_Lock), which the "
                          "display's presenter needs to finish: call DEV_SPI_Unlock first");
    return 1;
  }
  for (;;) {
    void (*hook)() = nullptr;
    {
      std::lock_guard lock(exit_hooks_lock);
      if (exit_hooks.empty()) return 0;
      hook = exit_hooks.back();
      exit_hooks.pop_back();
    }
    hook();
  }
}

void DEV_Register_Exit_Hook(void (*Hook)(void)) {
  std::lock_guard lock(exit_hooks_lock);
  if (Hook != nullptr && std::find(exit_hooks.begin(), exit_hooks.end(), Hook) == exit_hooks.end()) {
    exit_hooks.push_back(Hook);
  }
}

void DEV_GPIO_Mode(uint16_t Pin, uint16_t Mode) {
  if (Mode == 0) {
    pinMode(Pin, INPUT);
    pullUpDnControl(Pin, PUD_UP);
  } else {
    pinMode(Pin, OUTPUT);
  }
}

void DEV_Digital_Write(uint16_t Pin, uint8_t Value) { digitalWrite(Pin, Value); }

uint8_t DEV_Digital_Read(uint16_t Pin) { return static_cast<uint8_t>(digitalRead(Pin)); }

void DEV_Delay_ms(uint32_t xms) { delay(xms); }

uint32_t DEV_Millis(void) { return millis(); }

void DEV_SetBacklight(uint16_t Value) { pwmWrite(PIN_BACKLIGHT, Value); }

void DEV_SPI_WriteByte(uint8_t Value) {
  std::lock_guard lock(spi_lock);
  wiringPiSPIDataRW(kSpiChannel, &Value, 1);
}

void DEV_SPI_Write_nByte(const uint8_t *pData, uint32_t Len) {
  std::lock_guard lock(spi_lock);
  // The transfer overwrites its buffer with the bytes received, so it gets a copy: callers
  // (the display clear) send the same buffer again and again.
  unsigned char stack_copy[kStackCopyBytes];
  std::unique_ptr<unsigned char[]> heap_copy;
  unsigned char *Data = stack_copy;
  if (Len > kStackCopyBytes) {
    heap_copy.reset(new (std::nothrow) unsigned char[Len]);
    if (!heap_copy) return;
    Data = heap_copy.get();
  }
  if (Len != 0) std::memcpy(Data, pData, Len);
  wiringPiSPIDataRW(kSpiChannel, Data, static_cast<int>(Len));
}

void DEV_I2C_Init(uint8_t Add) {
  lcd_message::say(LCD_MESSAGE_INFO, "WIRINGPI I2C Device\r");
  fd = static_cast<uint32_t>(wiringPiI2CSetup(Add));
}

int DEV_I2C_Read_nByte(uint8_t Reg_addr, uint8_t *value, uint32_t Length) {
  // Two transfers, no repeated start: the controller latches the register pointer on the write.
  // The read follows even when the write was not acknowledged, so the bus sees the same pair.
  const uint8_t count = static_cast<uint8_t>(Length);
  const bool written = wiringPiI2CRawWrite(static_cast<int>(fd), &Reg_addr, 1) == 1;
  const bool read = wiringPiI2CRawRead(static_cast<int>(fd), value, count) == count;
  return written && read ? 0 : -1;
}

void I2C_Read_nByte(uint8_t Reg_addr, uint8_t *value, uint32_t Length) { DEV_I2C_Read_nByte(Reg_addr, value, Length); }

void I2C_Write_nByte(uint16_t Reg_addr, const uint8_t *value, uint32_t Length) {
  wiringPiI2CWriteReg8(static_cast<int>(fd), Reg_addr >> 8, Reg_addr & 0xFF);
  for (uint32_t done = 0; done < Length;) {
    const uint32_t chunk = std::min(Length - done, kI2cMaxChunk);
    wiringPiI2CRawWrite(static_cast<int>(fd), value + done, static_cast<uint8_t>(chunk));
    done += chunk;
  }
}

uint32_t DEV_SPI_Write_Block(const uint8_t *pData, uint32_t Len) {
  std::lock_guard lock(spi_lock);
  uint32_t done = 0;
  uint32_t proven = block_transfer;  // the limit as it stood after the last transfer that went
  while (done < Len) {
    // wiringPi takes the length as an int.
    const uint32_t count = std::min({Len - done, block_transfer, static_cast<uint32_t>(INT_MAX)});
    if (block_copy.size() < count) block_copy.resize(count);
    // The transfer overwrites its buffer; a refused one leaves it alone, but the copy is what goes.
    std::memcpy(block_copy.data(), pData + done, count);
    if (wiringPiSPIDataRW(kSpiChannel, block_copy.data(), static_cast<int>(count)) >= 0) {
      done += count;
      proven = block_transfer;
      continue;
    }
    // Refused: spidev checks the length before it sends anything, so nothing went out. Retry at
    // the next power of two down (bufsiz values are powers of two as a rule); a refusal of a
    // single byte is no length problem, and the limit learned so far stays.
    if (count == 1) {
      block_transfer = proven;
      break;
    }
    block_transfer = std::bit_floor(count - 1);
  }
  return done;
}

uint32_t DEV_SPI_Max_Transfer(void) {
  std::lock_guard lock(spi_lock);
  return block_transfer;
}

void DEV_SPI_Lock(void) {
  spi_lock.lock();
  ++spi_lock_depth;
}

void DEV_SPI_Unlock(void) {
  --spi_lock_depth;
  spi_lock.unlock();
}

int DEV_SPI_Held(void) { return spi_lock_depth > 0 ? 1 : 0; }

void DEV_Present_Lock(void) { piLock(DEV_PRESENT_LOCK_KEY); }

void DEV_Present_Unlock(void) { piUnlock(DEV_PRESENT_LOCK_KEY); }

// The wiringPi API the program links against, each call handed to the simulated module.
#include <wiringPi.h>
#include <wiringPiI2C.h>
#include <wiringPiSPI.h>

#include "module.h"

using lcd_sim::Module;

// The definitions here take C linkage from the declarations in the wiringPi headers. A signature
// that differs from its declaration would become a C++ overload, which the program does not link
// to.
int wiringPiSetupGpio(void) { return Module::instance().setup_gpio(); }
int wiringPiGlobalMemoryAccess(void) { return Module::instance().global_memory_access(); }
void pinMode(int pin, int mode) { Module::instance().pin_mode(pin, mode); }
void pullUpDnControl(int pin, int pud) { Module::instance().pull_up_dn(pin, pud); }
void digitalWrite(int pin, int value) { Module::instance().digital_write(pin, value); }
int digitalRead(int pin) { return Module::instance().digital_read(pin); }
void pwmWrite(int pin, int value) { Module::instance().pwm_write(pin, value); }
void delay(unsigned int howLong) { Module::instance().delay_ms(howLong); }
// Whole milliseconds, rounded down: 1999 us reads as 1.
unsigned int millis(void) { return static_cast<unsigned int>(Module::instance().program_time_us() / 1000); }
// Wraps to 0 after 4,294,967,296 us, about 71.6 minutes. Unsigned subtraction of two readings
// still gives the time between them across one wrap.
unsigned int micros(void) { return static_cast<unsigned int>(Module::instance().program_time_us()); }
void piLock(int key) { Module::instance().pi_lock(key); }
void piUnlock(int key) { Module::instance().pi_unlock(key); }
int wiringPiISR(int pin, int mode, void (*function)(void)) { return Module::instance().isr(pin, mode, function); }
int wiringPiSPISetup(int channel, int speed) { return Module::instance().spi_setup(channel, speed); }
// The buffer is not const: in wiringPi's API the bytes received replace the bytes sent.
int wiringPiSPIDataRW(int channel, unsigned char *data, int len) {
  return Module::instance().spi_data_rw(channel, data, len);
}
int wiringPiI2CSetup(const int devId) { return Module::instance().i2c_setup(devId); }
int wiringPiI2CWriteReg8(int fd, int reg, int data) { return Module::instance().i2c_write_reg8(fd, reg, data); }
// The size is a uint8_t, so one raw transfer carries at most 255 bytes.
int wiringPiI2CRawWrite(int fd, const uint8_t *values, uint8_t size) {
  return Module::instance().i2c_raw_write(fd, values, size);
}
int wiringPiI2CRawRead(int fd, uint8_t *values, uint8_t size) {
  return Module::instance().i2c_raw_read(fd, values, size);
}

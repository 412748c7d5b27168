/*
 * Do-nothing wiringPi functions for a program to link against: set-up by GPIO numbers returns -1,
 * while the other calls return fixed values or the length they were given and leave the caller's
 * buffers untouched.
 */
#include <wiringPi.h>
#include <wiringPiI2C.h>
#include <wiringPiSPI.h>
int wiringPiSetupGpio(void) { return -1; }
void pinMode(int, int) {}
void pullUpDnControl(int, int) {}
void digitalWrite(int, int) {}
int digitalRead(int) { return 0; }
void pwmWrite(int, int) {}
void delay(unsigned int) {}
int wiringPiISR(int, int, void (*)(void)) { return 0; }
int wiringPiSPISetup(int, int) { return 0; }
int wiringPiSPIDataRW(int, unsigned char *, int len) { return len; }
int wiringPiI2CSetup(const int) { return 3; }
int wiringPiI2CWriteReg8(int, int, int) { return 0; }
int wiringPiI2CRawWrite(int, const uint8_t *, uint8_t s) { return s; }
int wiringPiI2CRawRead(int, uint8_t *, uint8_t s) { return s; }

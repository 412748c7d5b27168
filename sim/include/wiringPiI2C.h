/* The wiringPi 3.x I2C API, as the simulated LCD module implements it. */
#ifndef LCD_SIM_WIRINGPII2C_H
#define LCD_SIM_WIRINGPII2C_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int wiringPiI2CSetup(const int devId);
int wiringPiI2CWriteReg8(int fd, int reg, int data);
int wiringPiI2CRawWrite(int fd, const uint8_t *values, uint8_t size);
int wiringPiI2CRawRead(int fd, uint8_t *values, uint8_t size);

#ifdef __cplusplus
}
#endif

#endif

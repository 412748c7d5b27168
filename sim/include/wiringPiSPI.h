/* The wiringPi 3.x SPI API, as the simulated LCD module implements it. */
#ifndef LCD_SIM_WIRINGPISPI_H
#define LCD_SIM_WIRINGPISPI_H

#ifdef __cplusplus
extern "C" {
#endif

int wiringPiSPISetup(int channel, int speed);
int wiringPiSPIDataRW(int channel, unsigned char *data, int len);

#ifdef __cplusplus
}
#endif

#endif

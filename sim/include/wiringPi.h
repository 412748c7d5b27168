/* The wiringPi 3.x core API, as the simulated LCD module implements it. */
#ifndef LCD_SIM_WIRINGPI_H
#define LCD_SIM_WIRINGPI_H

#ifdef __cplusplus
extern "C" {
#endif

#define INPUT 0
#define OUTPUT 1
#define PWM_OUTPUT 2

#define LOW 0
#define HIGH 1

#define PUD_OFF 0
#define PUD_DOWN 1
#define PUD_UP 2

#define INT_EDGE_SETUP 0
#define INT_EDGE_FALLING 1
#define INT_EDGE_RISING 2
#define INT_EDGE_BOTH 3

/* wiringPi's map of the GPIO registers: null until a set-up with GPIO access. wiringPiSetupGpio
 * returns 0 even when the set-up failed (with WIRINGPI_CODES set), so this is how a caller tells. */
extern volatile unsigned int *_wiringPiGpio;

int wiringPiSetupGpio(void);
/* Which of the memories that hold the GPIO and PWM registers this process may map: 0 none (neither
 * /dev/mem nor, for the pins alone, /dev/gpiomem), 1 the GPIO registers only, 2 both. */
int wiringPiGlobalMemoryAccess(void);
void pinMode(int pin, int mode);
void pullUpDnControl(int pin, int pud);
void digitalWrite(int pin, int value);
int digitalRead(int pin);
void pwmWrite(int pin, int value);
void delay(unsigned int howLong);
/* Time since the board was set up: the simulated clock (virtual: delays and bus time only). */
unsigned int millis(void);
unsigned int micros(void);
void piLock(int key);
void piUnlock(int key);
int wiringPiISR(int pin, int mode, void (*function)(void));

#ifdef __cplusplus
}
#endif

#endif

/* Board access layer: GPIO, SPI, I2C, PWM and delays for the LCD module, over wiringPi. */
#ifndef DEV_CONFIG_H
#define DEV_CONFIG_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Module pins, in BCM GPIO numbers. */
enum {
  PIN_DISPLAY_CS = 8,     /* display chip select (SPI0 CE0); driven high once at start-up */
  PIN_DISPLAY_RESET = 27, /* display reset, active low */
  PIN_DISPLAY_DC = 25,    /* display data/command: low = command byte, high = data byte */
  PIN_BACKLIGHT = 18,     /* backlight, hardware PWM */
  PIN_TOUCH_INT = 4,      /* touch interrupt, input with pull-up, falling edge = new report */
  PIN_TOUCH_RESET = 17    /* touch reset, active low */
};

/* The buses' pins, in BCM GPIO numbers: the kernel's SPI and I2C drivers drive them, not this layer. */
enum {
  PIN_SPI_MOSI = 10, /* SPI0 MOSI, the display's data in */
  PIN_SPI_SCLK = 11, /* SPI0 clock */
  PIN_I2C_SDA = 2,   /* I2C1 data, the touch controller's */
  PIN_I2C_SCL = 3    /* I2C1 clock */
};

/* How the module is reached: SPI channel 0 (/dev/spidev0.0, chip select CE0) asked for 40 MHz, the
 * touch controller at 7-bit address 0x63 on I2C bus 1 (/dev/i2c-1), and the backlight's PWM level
 * after DEV_ModuleInit (of wiringPi's default range, 1024). */
enum {
  DEV_SPI_CHANNEL = 0,
  DEV_SPI_CLOCK_HZ = 40000000,
  DEV_I2C_BUS = 1,
  DEV_TOUCH_I2C_ADDRESS = 0x63,
  DEV_BACKLIGHT_LEVEL = 512
};

/* What DEV_ModuleProbe found. */
typedef enum {
  DEV_PROBE_OK = 0,      /* DEV_ModuleInit can go ahead */
  DEV_PROBE_NO_GPIO = 1, /* neither /dev/gpiomem nor /dev/mem could be opened: no pin can be used */
  DEV_PROBE_NO_PWM = 2   /* the pins can be used, but not the backlight's hardware PWM (/dev/mem, root only) */
} DEV_PROBE;

/* Can this process reach the module, and if not, why. wiringPi 3.x ends the process on its own
 * when it cannot serve a call, so a program that wants to say why itself asks here first: this
 * sets WIRINGPI_CODES in the environment (wiringPi's set-up failures then come back as return codes,
 * here and in DEV_ModuleInit), sets up wiringPi (BCM numbering) and asks which of its memories
 * it may map; no pin is driven. Returns a DEV_PROBE; unless DEV_PROBE_OK, a one-line reason for
 * the user goes into `reason` (`size` bytes with its terminating zero, cut to fit; may be NULL).
 * After DEV_PROBE_OK, DEV_ModuleInit can still find the SPI or I2C device missing, and says so.
 * wiringPi also ends a process that runs on no Raspberry Pi when it identifies the board in its
 * set-up: that is not asked here. */
int DEV_ModuleProbe(char *reason, size_t size);

/* Handle of the touch controller's I2C device, as wiringPiI2CSetup returned it. */
extern uint32_t fd;

/* Sets up wiringPi (BCM numbering), the module pins, SPI channel 0 at 40 MHz, the backlight
 * PWM at level 512 and the I2C device 0x63. Returns 0 on success, 1 when wiringPi cannot be set up
 * (then nothing else is touched). Call once, before anything else of this layer. */
uint8_t DEV_ModuleInit(void);
/* Runs the hooks registered with DEV_Register_Exit_Hook (the display's frame presenter finishes
 * its frame and stops), newest first, each once, and returns 0. Pins keep their state and the
 * devices stay open until the process ends. A thread that holds the SPI lock (DEV_SPI_Lock) would
 * wait for ever for the presenter, which needs it: then nothing is run, the result is 1, and the
 * refusal is said once through the message sink. */
uint8_t DEV_ModuleExit(void);
/* Has DEV_ModuleExit call Hook, once. A hook already registered is not added again. */
void DEV_Register_Exit_Hook(void (*Hook)(void));

/* Mode 0: input with pull-up. Any other mode: output, pull left alone. */
void DEV_GPIO_Mode(uint16_t Pin, uint16_t Mode);
void DEV_Digital_Write(uint16_t Pin, uint8_t Value);
uint8_t DEV_Digital_Read(uint16_t Pin);
/* Blocks the calling thread for xms milliseconds. */
void DEV_Delay_ms(uint32_t xms);
/* Milliseconds since wiringPi was set up, wrapping after 49.7 days. */
uint32_t DEV_Millis(void);
/* Backlight PWM level (0 to 1024 with wiringPi's default range). */
void DEV_SetBacklight(uint16_t Value);

/* The longest SPI transfer spidev takes with its default buffer size (bufsiz). DEV_SPI_Write_nByte
 * copies blocks up to it on the stack; DEV_SPI_Write_Block finds the limit of the running kernel. */
enum { DEV_SPI_MAX_TRANSFER = 4096 };

/* One single-byte transfer on SPI channel 0; the byte received is dropped. */
void DEV_SPI_WriteByte(uint8_t Value);
/* One transfer of Len bytes on SPI channel 0. pData is only read: the transfer works on a copy. */
void DEV_SPI_Write_nByte(const uint8_t *pData, uint32_t Len);
/* Sends Len bytes on SPI channel 0 in the largest transfers the kernel takes, first byte first;
 * pData is only read. The limit is spidev's bufsiz parameter where it can be read
 * (/sys/module/spidev/parameters/bufsiz), learned otherwise: a transfer the kernel refuses sends
 * nothing, so it is split and sent again, and the size that went through is kept. Returns the
 * number of bytes sent: Len, or fewer when even a one-byte transfer is refused. */
uint32_t DEV_SPI_Write_Block(const uint8_t *pData, uint32_t Len);
/* The size DEV_SPI_Write_Block sends a block in: spidev's bufsiz when it could be read; otherwise
 * the largest size not refused yet (UINT32_MAX, no limit, until a first refusal). Learned afresh by
 * DEV_ModuleInit. */
uint32_t DEV_SPI_Max_Transfer(void);
/* Every SPI function of this layer holds one lock while it runs; holding it across several calls
 * (it may be taken again by the same thread) keeps another thread's bytes out of a command and its
 * data. Each DEV_SPI_Lock needs one DEV_SPI_Unlock on the same thread. The SPI lock comes last in
 * the lock order: a thread that holds it takes no other lock of the library and waits for no
 * thread that may need it (jd9853_present_wait and DEV_ModuleExit refuse then). */
void DEV_SPI_Lock(void);
void DEV_SPI_Unlock(void);
/* 1 when the calling thread holds the SPI lock through DEV_SPI_Lock, else 0. */
int DEV_SPI_Held(void);

/* The display presenter's lock: wiringPi's piLock of key DEV_PRESENT_LOCK_KEY, which is reserved for
 * it (a program's own piLock takes another key). The presenter's worker holds it while it has frames
 * to send and takes the SPI lock inside it, so the order is this lock first, then the SPI lock;
 * never this one while holding the SPI lock. On the simulator's virtual clock it also tells whose
 * time the worker's bus time is. */
enum { DEV_PRESENT_LOCK_KEY = 3 };
void DEV_Present_Lock(void);
void DEV_Present_Unlock(void);

/* Prints "WIRINGPI I2C Device\r", opens the I2C device at 7-bit address Add and keeps its handle in fd. */
void DEV_I2C_Init(uint8_t Add);
/* Reads Length (1 to 255) bytes from register Reg_addr: a one-byte register write, then a plain read. */
void I2C_Read_nByte(uint8_t Reg_addr, uint8_t *value, uint32_t Length);
/* I2C_Read_nByte with its outcome: 0 when the register write was acknowledged and all Length bytes
 * came, -1 otherwise (value may then hold part of a report, or nothing new). The transfers are the
 * same. */
int DEV_I2C_Read_nByte(uint8_t Reg_addr, uint8_t *value, uint32_t Length);
/* Writes the 16-bit register number (high byte as the register, low byte as data, one write),
 * then, when Length is not 0, the Length bytes at value in writes of at most 255 bytes. */
void I2C_Write_nByte(uint16_t Reg_addr, const uint8_t *value, uint32_t Length);

#ifdef __cplusplus
}
#endif

#endif

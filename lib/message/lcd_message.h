/* Where the library's messages go.
 *
 * The library never prints on its own: every line it has to say (set-up progress, a drawing call
 * refused, a file that could not be read) goes to one sink, a function of the program's. The default
 * sink prints each line as the library always has: INFO and WARNING lines on standard output, ERROR
 * lines on standard error, each followed by a newline. A program that wants its name in front of
 * each line, a log of its own or silence installs a sink of its own.
 *
 * The sink may be called from any thread that calls the library (the display's presenter thread
 * included), one line per call; it must not call lcd_set_message_sink itself. */
#ifndef LCD_MESSAGE_H
#define LCD_MESSAGE_H

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  LCD_MESSAGE_INFO = 0,    /* what the library is doing: "Debug : set wiringPi lib success ..." */
  LCD_MESSAGE_WARNING = 1, /* a call refused or failed, said where the library's debug lines go */
  LCD_MESSAGE_ERROR = 2    /* a file that could not be read, a call made out of order */
} lcd_message_kind;

/* One line, without its final newline (it may hold a carriage return or, for lines made like
 * perror's, an inner newline). `user` is what lcd_set_message_sink was given. */
typedef void (*lcd_message_sink)(int kind, const char *text, void *user);

/* Sends every later line to `sink` with `user`; NULL puts the default sink back. */
void lcd_set_message_sink(lcd_message_sink sink, void *user);

/* The default sink: `text` and a newline on standard output, or on standard error for
 * LCD_MESSAGE_ERROR. A sink of a program's may hand lines on to it. */
void lcd_default_message_sink(int kind, const char *text, void *user);

#ifdef __cplusplus
}
#endif

#endif

/* The public headers as a C11 program sees them: each one included, one call into each, and a few
 * results checked so that a mismatch between the C and C++ views of a type shows. */
#include "DEV_Config.h"
#include "GUI_BMP.h"
#include "GUI_Blend.h"
#include "GUI_DrawText.h"
#include "GUI_Image.h"
#include "GUI_Paint.h"
#include "GUI_Smooth.h"
#include "GUI_Transform.h"
#include "axs5106l.h"
#include "font_file.h"
#include "fonts.h"
#include "fonts_large.h"
#include "gesture.h"
#include "idle.h"
#include "image.h"
#include "jd9853.h"
#include "jd9853_init_table.h"
#include "lcd_message.h"
#include "lcd_colour.h"
#include "touch_input.h"
#include "touch_map.h"
#include "touch_track.h"
#include "touch_point.h"
#include "ufont.h"
#include "ufonts.h"

#include <stdio.h>

/* An enum constant because C, unlike C++, does not accept a const int as the size of a static
   array. */
enum { SIDE = 16 };

/* Counts failed checks; main() turns it into the exit status. */
static int failures;

/* Reports and carries on, so one run lists every failed check instead of stopping at the first. */
static void check(int ok, const char *what) {
  if (!ok) {
    fprintf(stderr, "c_api: failed: %s\n", what);
    ++failures;
  }
}

/* A message sink that ignores the text and adds one to the int behind user. */
static void count_line(int kind, const char *text, void *user) {
  (void)kind;
  (void)text;
  ++*(int *)user;
}

/* Compares cells as stored, with the colour's bytes exchanged: to find colour 0x1234, pass 0x3412. */
static int has_cell(const uint16_t *cells, uint16_t value) {
  for (int i = 0; i < SIDE * SIDE; ++i) {
    if (cells[i] == value) return 1;
  }
  return 0;
}

int main(void) {
  static uint16_t canvas[SIDE * SIDE];
  const uint8_t no_point[AXS5106L_REPORT_BYTES] = {0};
  touch_data_t touch = {{{0, 0}, {0, 0}}, 0};
  gesture_tracker_t tracker;
  uint16_t x = 0;
  uint16_t y = 0;
  size_t steps = 0;

  DEV_Delay_ms(0);
  check(swap_uint16(0x1234) == 0x3412, "swap_uint16 exchanges the bytes");
  /* Red 0xFF keeps 31 and gives 0xF800, green 0x80 keeps 32 and gives 0x0400, blue 0x08 keeps 1:
     together 0xFC01. */
  check(lcd_rgb565(0xFF, 0x80, 0x08) == 0xFC01, "lcd_rgb565 keeps the top bits of each channel");
  check(!axs5106l_decode_report(no_point, &touch), "a report of zeros has no point");
  /* The && guarantees that steps is read after the call has filled it in. */
  check(jd9853_init_sequence(&steps)[0].cmd == 0x11 && steps > 1, "the sequence starts with sleep out");

  Paint_NewImage(canvas, SIDE, SIDE, 0, 0x0000, 16);
  check(Paint.Width == SIDE && Paint.Height == SIDE, "Paint_NewImage sets the logical size");
  Paint_DrawImage(gImage_up, 0, 0, SIDE, SIDE);
  check(canvas[0] == (uint16_t)((gImage_up[0] << 8) | gImage_up[1]), "the first icon pixel, bytes exchanged");

  Paint_Clear(0x0000);
  Paint_DrawChar(0, 0, 'A', &Font8, 0x1234, 0xFFFF);
  check(has_cell(canvas, 0x3412), "a character leaves ink");
  check(Font48.Width == 28 && Font50.Height == 50, "the large fonts are declared");

  /* Without this clear, the ink of the character above would satisfy the next check, which looks
     for the same cell value. */
  Paint_Clear(0x0000);
  /* The two bytes encode U+00B5. The text starts at x 0, so the returned pen position equals the
     text's width. */
  check(Paint_DrawText(0, 0, "\xC2\xB5", &FontSans12, 0xFFFF, 0x1234) == Paint_TextWidth("\xC2\xB5", &FontSans12) &&
            has_cell(canvas, 0x3412),
        "Unicode text leaves ink and returns the pen");
  {
    uint32_t cp = 0;
    /* The three bytes carry 4, 0x38 and 0x2D: 0x4000 + 0x0E00 + 0x2D = 0x4E2D. */
    check(lcd_utf8_decode("\xE4\xB8\xAD", &cp) == 3 && cp == 0x4E2D, "lcd_utf8_decode reads U+4E2D");
    /* A size of 5 means the struct has no padding, which C and C++ must agree on to read the same
       font tables. */
    check(sizeof(uFONT_METRICS) == 5 && ufont_find(&FontSans12, 'A') >= 0, "the font layout as C sees it");
  }
  {
    const uint32_t wanted[] = {'A'};
    /* Starts empty, so any text in it afterwards comes from the loader. */
    char reason[128] = "";
    uFONT *font = lcd_font_load_file("c_api-no-such-font.ttf", 0, 12, 4, wanted, 1, "none", reason, sizeof reason);
    check(font == NULL && reason[0] != '\0', "a missing font file is refused with a reason");
    lcd_font_free(font);
  }

  {
    int lines = 0;
    /* The sink must be in place before GUI_ReadBmp() runs, because its message is what gets
       counted. */
    lcd_set_message_sink(count_line, &lines);
    {
    /* Hides the gesture tracker of the same name for this block; the type is a different one. */
    touch_tracker_t tracker;
    /* The single point of the second report is one pixel from the earlier (100, 100) and far from
       (10, 10), so it has to continue slot 1 and free slot 0. */
    const touch_coords_t both[2] = {{10, 10}, {100, 100}}, second[1] = {{101, 101}};
    touch_track_init(&tracker, 9);
    touch_track_report(&tracker, both, 2);
    touch_track_report(&tracker, second, 1);
    check(!tracker.fingers[0].active && tracker.fingers[1].id == 1, "the finger still down keeps its slot");
  }
  check(GUI_ReadBmp("c_api-no-such-file.bmp") == 0, "GUI_ReadBmp returns 0");
    /* The sink holds the address of lines, which ends with this block, so it is removed before the
       block is left. */
    lcd_set_message_sink(NULL, NULL);
    check(lines == 1, "its one line goes to the sink");
  }

  {
    /* The smallest GIF: a 1 x 1 screen, a two-colour table, one pixel of index 1 (white). */
    static const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255,
                                        255, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
    const IMAGE_PLACE place = {2, 3, 0, 0, IMAGE_FIT_NONE, IMAGE_DITHER_ORDERED};
    GUI_GIF_ANIMATION *animation = GUI_OpenGifAnimationData(gif, sizeof gif);
    /* Starts at 1 so that the 0 expected below must have been written by GUI_GifNextFrame(). */
    uint32_t delay = 1;
    Paint_Clear(0x0000);
    check(GUI_ReadImageData(gif, sizeof gif, &place) == 0, "GUI_ReadImageData draws a GIF");
    check(Paint_GetPixel(2, 3) == 0xFFFF, "its pixel is where the place says");
    check(animation && GUI_GifWidth(animation) == 1 && GUI_GifLoopCount(animation) == -1, "an animation opens");
    check(GUI_GifNextFrame(animation, &delay) == 1 && delay == 0, "its one frame");
    check(GUI_GifNextFrame(animation, &delay) == 0, "and the end");
    GUI_CloseGifAnimation(animation);
    /* Here failure is 1, unlike GUI_ReadBmp(), which returns 0 for a missing file too. */
    check(GUI_ReadImage("c_api-no-such-file.png", NULL) == 1, "a missing file is refused");
  }
  Paint_FillSmoothCircle(8.0, 8.0, 3.0, 0x07E0);
  check(Paint_GetPixel(8, 8) == 0x07E0, "a smooth disc fills its centre");
  Paint_SetSmoothOpacity(0);
  Paint_FillSmoothCircle(8.0, 8.0, 3.0, 0xF800);
  /* The opacity outlasts the call that sets it, so it goes back to 255; otherwise later smooth
     shapes would leave no trace. */
  Paint_SetSmoothOpacity(255);
  check(Paint_GetPixel(8, 8) == 0x07E0, "a smooth shape at opacity 0 leaves the canvas");
  {
    static const uint8_t red[4] = {255, 0, 0, 255};
    check(Paint_DrawPictureRGBA(red, 1, 1, 4, NULL) == 0 && Paint_GetPixel(0, 0) == 0xF800, "RGBA pixels drawn");
  }
  check(Paint_BlendColor(0x0000, 0xFFFF, 255) == 0xFFFF, "alpha 255 gives the colour");
  Paint_DrawImageScaled(gImage_up, SIDE, SIDE, 0, 0, SIDE, SIDE, TRANSFORM_BILINEAR, TRANSFORM_OPAQUE);
  /* The red pixel drawn above still occupies this cell, so the scaled draw has to replace it to
     pass. */
  check(canvas[0] == (uint16_t)((gImage_up[0] << 8) | gImage_up[1]), "an unscaled draw copies the icon");

  gesture_init(&tracker);
  check(gesture_next(&tracker).kind == GESTURE_NONE, "a new tracker has no event");
  (void)touch_map_to_canvas(&Paint, 0, 0, &x, &y);
  /* Polled before any touch has been reported, so the tracker has nothing to recognise. */
  check(!touch_poll_gestures(&tracker, &Paint, 0), "no finger, no gesture");
  check(lcd_idle_default_config().dim_after_ms > 0, "idle power dims by default");

  return failures == 0 ? 0 : 1;
}

// The viewer's loop on the panel: pictures shown fitted or filling the panel, GIF animations played
// at their own frame delays through the presenter; a tap pauses and resumes, a swipe to the left
// or right goes to the next or previous file, and idle power dims and darkens the panel.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GUI_Image.h"
#include "idle.h"

namespace viewer {

// A GIF frame stored with a delay of 10 ms or less is shown for this long, as browsers do: such
// files were made for players that could not go faster.
constexpr uint32_t kShortDelayMs = 100;

struct Options {
  std::vector<std::string> files;
  IMAGE_FIT fit = IMAGE_FIT_INSIDE;
  uint32_t interval_ms = 0;  // 0: stay on a file until a swipe
  bool loop = false;         // after the last file, the first again
  bool turn = true;          // a wide picture across the panel (the canvas at rotation 90)
  uint32_t run_for_ms = 0;   // 0: no limit
  lcd_idle_config_t idle = lcd_idle_default_config();
  const std::atomic<bool>* stop = nullptr;
  // Told of every frame presented: the file's index, the frame's number in it (0 for a still
  // picture) and the time (DEV_Millis()).
  std::function<void(size_t file, uint32_t frame, uint32_t ms)> on_frame;
};

// The files to show: each argument that is a folder gives its pictures (the file name endings of
// the formats this build reads, GUI_ImageFormats.h, in any case) in name order, each other argument
// itself. Sets `error` and returns nothing for an argument that does not exist or a folder that
// cannot be read.
std::vector<std::string> expand(const std::vector<std::string>& arguments, std::string* error);

// The formats this build reads, for the help and messages: their names ("PNG, JPEG, GIF and BMP")
// and their file name endings (".png, .jpg, .jpeg, .gif or .bmp").
std::string picture_names();
std::string picture_endings();

// Returns 0 when the run ends (run_for, stop, or the last file's interval without loop), 1 when the
// board cannot be set up, no file could be shown, or a slideshow without loop found none it could
// show from the next file to the last.
int run(const Options& options);

}  // namespace viewer

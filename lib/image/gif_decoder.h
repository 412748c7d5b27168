// GIF frames one at a time, composed on the logical screen. Internal to lcd_image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

struct GifFileType;

namespace lcd_image {

class GifDecoder {
 public:
  GifDecoder() = default;
  GifDecoder(const GifDecoder &) = delete;
  GifDecoder &operator=(const GifDecoder &) = delete;
  ~GifDecoder();

  // Takes the file's bytes and reads the screen descriptor and the extensions before the first
  // image (where the loop count is); false with `error` set when refused.
  bool open(std::vector<uint8_t> bytes, std::string &error);
  // 1: a frame is composed (delay in ms); 0: over; -1: error set (the frame composed before stays).
  int next(uint32_t &delay_ms, std::string &error);

  const Picture &screen() const { return screen_; }
  bool has_frame() const { return frames_ > 0; }
  int32_t loop_count() const { return loops_; }

  // Bytes held for pixels: the screen, while needed the copy under a "previous" frame, and the
  // frame being read (one byte a pixel, its on-screen part only).
  size_t pixel_bytes() const { return screen_.rgba.capacity() + saved_.capacity() + indices_.capacity() + line_.capacity(); }

 private:
  struct Rect {
    uint32_t left = 0, top = 0, width = 0, height = 0;
  };

  bool start(std::string &error);
  void close();
  void dispose();
  bool read_extension(std::string &error);
  int read_frame(uint32_t &delay_ms, std::string &error);
  std::string gif_error() const;
  static int read_bytes(GifFileType *gif, unsigned char *out, int length);

  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  GifFileType *gif_ = nullptr;
  int error_code_ = 0;
  Picture screen_;
  std::vector<uint8_t> saved_;  // the screen before a frame of disposal 3, while it is shown
  std::vector<uint8_t> line_;
  std::vector<uint8_t> indices_;  // the frame's on-screen pixels, applied once the frame is whole
  // The graphic control of the next frame, and the disposal of the frame shown.
  int transparent_ = -1, disposal_next_ = 0, delay_next_ = 0;
  int disposal_shown_ = 0;
  Rect shown_;
  int32_t loops_ = -1;
  int64_t plays_ = 0;        // plays finished
  int64_t frames_ = 0;       // frames composed, all plays
  int64_t frames_play_ = 0;  // frames of the current play
  int pending_ = -1;         // a record type open() has read and next() is to handle
};

}  // namespace lcd_image

// GIF through giflib, record by record, so that only the screen and one saved copy are held.
#include "gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace lcd_image {
namespace {

// Plays a GIF held in memory by composing its frames onto one RGBA screen. open reads up to the
// first image and leaves that record's type in pending_; next then goes on record by record until
// a frame is drawn, the animation ends or an error occurs. Extension values wait in members until
// the following frame uses them up. At the trailer next either closes the stream or reopens it
// from byte 0, which is why the file's bytes are kept.
constexpr int kDisposeBackground = 2, kDisposePrevious = 3;

}  // namespace

int GifDecoder::read_bytes(GifFileType *gif, GifByteType *out, int length) {
  auto *self = static_cast<GifDecoder *>(gif->UserData);
  // Near the end this gives fewer bytes than asked, which giflib takes as a failed read.
  const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), self->bytes_.size() - self->pos_);
  if (n == 0) return 0;
  std::memcpy(out, self->bytes_.data() + self->pos_, n);
  self->pos_ += n;
  return static_cast<int>(n);
}

GifDecoder::~GifDecoder() { close(); }

// Clearing gif_ makes a second close harmless and makes next return 0 from then on.
void GifDecoder::close() {
  if (gif_) {
    int ignored = 0;
    DGifCloseFile(gif_, &ignored);
    gif_ = nullptr;
  }
}

std::string GifDecoder::gif_error() const {
  // When DGifOpen fails there is no handle to hold the code, so it is taken from error_code_.
  const int code = gif_ ? gif_->Error : error_code_;
  if (code == D_GIF_ERR_READ_FAILED) return "file truncated";
  const char *text = GifErrorString(code);
  return text ? text : "corrupt file";
}

// Opens the stream from its first byte, for open and again for each replay. giflib keeps the
// pointer to this object, so the decoder must stay at its address while the stream is open.
bool GifDecoder::start(std::string &error) {
  close();
  pos_ = 0;
  gif_ = DGifOpen(this, read_bytes, &error_code_);
  if (!gif_) {
    error = gif_error();
    return false;
  }
  return true;
}

bool GifDecoder::open(std::vector<uint8_t> bytes, std::string &error) {
  bytes_ = std::move(bytes);
  if (!start(error)) return false;
  error = size_refusal(static_cast<uint32_t>(gif_->SWidth), static_cast<uint32_t>(gif_->SHeight));
  if (!error.empty()) return false;
  screen_.width = static_cast<uint32_t>(gif_->SWidth);
  screen_.height = static_cast<uint32_t>(gif_->SHeight);
  screen_.rgba.assign(size_t{screen_.width} * screen_.height * 4, 0);
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif_, &type) == GIF_ERROR) {
      error = gif_error();
      return false;
    }
    if (type != EXTENSION_RECORD_TYPE) {
      // The image (or whatever else comes) is read by next(), which reports what is wrong with it.
      pending_ = type;
      return true;
    }
    if (!read_extension(error)) return false;
  }
}

// Undoes the shown frame as its disposal mode asks, just before the next one is drawn. Background
// disposal clears the rectangle to transparent rather than to the file's background colour.
void GifDecoder::dispose() {
  const size_t stride = size_t{screen_.width} * 4;
  if (disposal_shown_ == kDisposeBackground) {
    for (uint32_t y = shown_.top; y < shown_.top + shown_.height; ++y) {
      std::fill_n(screen_.rgba.data() + y * stride + size_t{shown_.left} * 4, size_t{shown_.width} * 4, 0);
    }
  } else if (disposal_shown_ == kDisposePrevious && !saved_.empty()) {
    screen_.rgba.swap(saved_);
  }
  saved_.clear();
  saved_.shrink_to_fit();
  disposal_shown_ = 0;
}

bool GifDecoder::read_extension(std::string &error) {
  int code = 0;
  GifByteType *block = nullptr;
  if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) {
    error = gif_error();
    return false;
  }
  bool netscape = false;
  // block[0] is the sub-block's length, and the data starts at block[1].
  if (block && code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4) {
    GraphicsControlBlock gcb{};
    DGifExtensionToGCB(block[0], block + 1, &gcb);
    transparent_ = gcb.TransparentColor;
    disposal_next_ = gcb.DisposalMode;
    delay_next_ = gcb.DelayTime;
  } else if (block && code == APPLICATION_EXT_FUNC_CODE && block[0] == 11) {
    netscape = std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
  }
  // Sub-blocks are read up to the terminator, where block becomes null; stopping earlier would
  // leave the next record read starting inside this extension.
  while (block) {
    if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) {
      error = gif_error();
      return false;
    }
    if (netscape && block && block[0] >= 3 && block[1] == 1) {
      // The count is little-endian: bytes 5 and 0 give 5. Replays meet this extension again but
      // leave loops_ as it was.
      if (plays_ == 0) loops_ = block[2] | block[3] << 8;
      netscape = false;
    }
  }
  return true;
}

int GifDecoder::read_frame(uint32_t &delay_ms, std::string &error) {
  if (DGifGetImageDesc(gif_) == GIF_ERROR) {
    error = gif_error();
    return -1;
  }
  const GifImageDesc &d = gif_->Image;
  const ColorMapObject *map = d.ColorMap ? d.ColorMap : gif_->SColorMap;
  if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0) {
    error = "frame of no size";
    return -1;
  }
  error = size_refusal(static_cast<uint32_t>(d.Width), static_cast<uint32_t>(d.Height));
  if (!error.empty()) return -1;
  if (!map) {
    error = "frame without a colour table";
    return -1;
  }
  // The part of the frame on the screen; the rest is decoded and dropped.
  const auto left = static_cast<uint32_t>(d.Left), top = static_cast<uint32_t>(d.Top);
  Rect on{left, top, 0, 0};
  // On a screen 100 wide, a frame 20 wide at left 90 keeps 10 columns; one wholly outside keeps 0
  // x 0 and draws nothing.
  if (left < screen_.width && top < screen_.height) {
    on.width = std::min<uint32_t>(static_cast<uint32_t>(d.Width), screen_.width - left);
    on.height = std::min<uint32_t>(static_cast<uint32_t>(d.Height), screen_.height - top);
  }
  line_.resize(static_cast<size_t>(d.Width));
  indices_.resize(size_t{on.width} * on.height);
  // Interlaced frames come in four passes: every 8th row from 0, from 4, every 4th from 2, every 2nd from 1.
  constexpr uint32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  const auto rows = static_cast<uint32_t>(d.Height);
  const int passes = d.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const uint32_t first = d.Interlace ? kStart[pass] : 0, step = d.Interlace ? kStep[pass] : 1;
    // An interlaced frame of 10 rows arrives as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (uint32_t row = first; row < rows; row += step) {
      // Rows off the screen must be read too, to keep the stream in step. Indices are gathered
      // first, so a frame that breaks off leaves the screen untouched.
      if (DGifGetLine(gif_, line_.data(), d.Width) == GIF_ERROR) {
        error = gif_error();
        return -1;
      }
      if (row < on.height) std::copy_n(line_.data(), on.width, indices_.data() + size_t{row} * on.width);
    }
  }
  dispose();
  // Copied after dispose and before drawing, so that it holds what lay under this frame.
  if (disposal_next_ == kDisposePrevious) saved_ = screen_.rgba;
  const uint8_t *index = indices_.data();
  for (uint32_t row = 0; row < on.height; ++row) {
    uint8_t *out = screen_.rgba.data() + (size_t{top + row} * screen_.width + left) * 4;
    for (uint32_t i = 0; i < on.width; ++i, out += 4, ++index) {
      // Skipped pixels keep what earlier frames left there; -1 stands for no transparent index and
      // equals no byte.
      if (*index == transparent_) continue;
      if (*index < map->ColorCount) {
        const GifColorType &c = map->Colors[*index];
        out[0] = c.Red;
        out[1] = c.Green;
        out[2] = c.Blue;
      } else {
        out[0] = out[1] = out[2] = 0;  // an index beyond the table shows black, as browsers do
      }
      out[3] = 255;
    }
  }
  disposal_shown_ = disposal_next_;
  shown_ = on;
  // GIF delays count hundredths of a second: 7 becomes 70 ms.
  delay_ms = static_cast<uint32_t>(delay_next_) * 10;
  transparent_ = -1;
  disposal_next_ = 0;
  delay_next_ = 0;
  ++frames_;
  ++frames_play_;
  return 1;
}

int GifDecoder::next(uint32_t &delay_ms, std::string &error) {
  if (!gif_) return 0;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (pending_ >= 0) {
      type = static_cast<GifRecordType>(pending_);
      pending_ = -1;
    } else if (DGifGetRecordType(gif_, &type) == GIF_ERROR) {
      error = gif_error();
      return -1;
    }
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE:
        return read_frame(delay_ms, error);
      case EXTENSION_RECORD_TYPE:
        if (!read_extension(error)) return -1;
        break;
      case TERMINATE_RECORD_TYPE: {
        // A play without a frame ends here; otherwise an endlessly looping file with no images
        // would never return.
        if (frames_play_ == 0) {
          if (frames_ == 0) error = "no image in the file";
          close();
          return frames_ == 0 ? -1 : 0;
        }
        ++plays_;
        // A negative loops_ means one play and 0 means endless. A count of 3 means three repeats,
        // so the stop comes when plays_ reaches 4.
        if (loops_ < 0 || (loops_ > 0 && plays_ > loops_)) {
          close();
          return 0;
        }
        // Play again from a clear screen.
        if (!start(error)) return -1;
        // State from the last frame must go as well, or the first frame of the new play would
        // dispose of a rectangle no longer shown. plays_ and loops_ carry over.
        std::fill(screen_.rgba.begin(), screen_.rgba.end(), 0);
        saved_.clear();
        disposal_shown_ = 0;
        frames_play_ = 0;
        transparent_ = -1;
        disposal_next_ = 0;
        delay_next_ = 0;
        break;
      }
      default:
        error = "corrupt file";
        return -1;
    }
  }
}

}  // namespace lcd_image

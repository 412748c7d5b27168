// JPEG through libjpeg-turbo: baseline and progressive, grey or colour, to 8-bit RGBA.
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

#include "GUI_Image.h"
#include "picture.h"
#include "place.h"

namespace lcd_image {
namespace {

// libjpeg's error manager with a way out: no C++ object may live across the longjmp.
struct Errors {
  jpeg_error_mgr manager;
  std::jmp_buf exit;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr cinfo) {
  auto *e = reinterpret_cast<Errors *>(cinfo->err);
  cinfo->err->format_message(cinfo, e->message);
  std::longjmp(e->exit, 1);
}

// Warnings that mean pixels are lost: libjpeg would fill them in (grey after a truncation, guesses
// after damage), which is a half-drawn picture, so they are errors. The other warnings (stray bytes
// between segments, an unknown JFIF version, an odd ICC profile) lose nothing and are ignored.
constexpr int kDamage[] = {JWRN_JPEG_EOF, JWRN_HIT_MARKER, JWRN_HUFF_BAD_CODE, JWRN_MUST_RESYNC, JWRN_NOT_SEQUENTIAL};

void on_message(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  for (const int code : kDamage) {
    if (cinfo->err->msg_code != code) continue;
    auto *e = reinterpret_cast<Errors *>(cinfo->err);
    if (code == JWRN_JPEG_EOF) {
      std::snprintf(e->message, sizeof e->message, "file truncated");
    } else {
      cinfo->err->format_message(cinfo, e->message);
    }
    std::longjmp(e->exit, 1);
  }
}

// A progressive file may hold any number of scans, each a pass over the whole picture: a few
// hundred bytes can then cost minutes. Real encoders write a dozen or so.
constexpr int kMaxScans = 500;

void on_progress(j_common_ptr cinfo) {
  auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    auto *e = reinterpret_cast<Errors *>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxScans);
    std::longjmp(e->exit, 1);
  }
}

// Every libjpeg call that can fail runs below a setjmp: the source too, which refuses empty data.
bool read_header(jpeg_decompress_struct &cinfo, Errors &errors, const uint8_t *data, size_t size) {
  if (setjmp(errors.exit)) return false;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  return true;
}

// The smallest of libjpeg's reductions (1/2, 1/4, 1/8, made in the DCT) that still gives at least
// the size the picture is drawn at: a photograph for a small box costs a fraction of the time and
// memory, and the fit's filter does the rest.
void choose_scale(jpeg_decompress_struct &cinfo, const IMAGE_PLACE *place) {
  if (!place || place->Fit == IMAGE_FIT_NONE) return;
  const Fitted f = fit(cinfo.image_width, cinfo.image_height, place);
  for (const unsigned d : {8u, 4u, 2u}) {
    if ((cinfo.image_width + d - 1) / d >= f.width && (cinfo.image_height + d - 1) / d >= f.height) {
      cinfo.scale_num = 1;
      cinfo.scale_denom = d;
      return;
    }
  }
}

bool output_size(jpeg_decompress_struct &cinfo, Errors &errors) {
  if (setjmp(errors.exit)) return false;
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_calc_output_dimensions(&cinfo);
  return true;
}

bool read_pixels(jpeg_decompress_struct &cinfo, Errors &errors, uint8_t *rgba) {
  if (setjmp(errors.exit)) return false;
  jpeg_start_decompress(&cinfo);
  const size_t stride = size_t{cinfo.output_width} * 4;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgba + cinfo.output_scanline * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool decode_jpeg(const uint8_t *data, size_t size, const IMAGE_PLACE *place, Picture &out, std::string &error) {
  jpeg_decompress_struct cinfo{};
  Errors errors{};
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = on_error;
  errors.manager.emit_message = on_message;
  jpeg_create_decompress(&cinfo);
  jpeg_progress_mgr progress{};
  progress.progress_monitor = on_progress;
  cinfo.progress = &progress;
  bool ok = read_header(cinfo, errors, data, size);
  if (ok) {
    error = size_refusal(cinfo.image_width, cinfo.image_height);
    ok = error.empty();
  } else {
    error = errors.message;
  }
  if (ok) {
    choose_scale(cinfo, place);
    ok = output_size(cinfo, errors);
    if (!ok) error = errors.message;
  }
  if (ok) {
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    out.rgba.assign(size_t{out.width} * out.height * 4, 0);
    ok = read_pixels(cinfo, errors, out.rgba.data());
    if (!ok) error = errors.message;
  }
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

}  // namespace lcd_image

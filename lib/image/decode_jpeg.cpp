// JPEG through libjpeg-turbo: baseline and progressive, grey, colour or CMYK, to 8-bit RGBA, upright
// as the camera's EXIF orientation says.
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>
// After jpeglib.h: the codes it has depend on the library's version and its arithmetic decoder.
#include <jerror.h>

#include <csetjmp>
#include <cstring>

#include "GUI_Image.h"
#include "orientation.h"
#include "picture.h"
#include "place.h"

namespace lcd_image {
namespace {

// libjpeg's error manager with a way out: no C++ object may live across the longjmp.
struct Errors {
  jpeg_error_mgr manager;
  std::jmp_buf exit;
  char message[JMSG_LENGTH_MAX];
  bool scanning;  // pixel data is being read: stray bytes now are part of a scan, not between segments
};

[[noreturn]] void on_error(j_common_ptr cinfo) {
  auto *e = reinterpret_cast<Errors *>(cinfo->err);
  cinfo->err->format_message(cinfo, e->message);
  std::longjmp(e->exit, 1);
}

// Warnings that mean pixels are lost: libjpeg would fill them in (grey after a truncation, guesses
// after damage, a scan cut short by bytes that belong to none), which is a half-drawn picture, so
// they are errors. The other warnings (stray bytes between the header's segments, an unknown JFIF
// version, an odd ICC profile) lose nothing and are ignored.
constexpr int kDamage[] = {JWRN_JPEG_EOF,       JWRN_HIT_MARKER,      JWRN_HUFF_BAD_CODE,    JWRN_ARITH_BAD_CODE,
                           JWRN_MUST_RESYNC,    JWRN_NOT_SEQUENTIAL,  JWRN_BOGUS_PROGRESSION, JWRN_EXTRANEOUS_DATA};

void on_message(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  auto *e = reinterpret_cast<Errors *>(cinfo->err);
  if (cinfo->err->msg_code == JWRN_EXTRANEOUS_DATA && !e->scanning) return;
  for (const int code : kDamage) {
    if (cinfo->err->msg_code != code) continue;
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
  // APP1 holds the EXIF data, and in it the camera's orientation.
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  return true;
}

int orientation_of(const jpeg_decompress_struct &cinfo) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0", 6) == 0) {
      return exif_orientation(m->data, m->data_length);
    }
  }
  return 1;
}

// Four-colour files: libjpeg gives their inks (YCCK turned to CMYK), made RGB here. Adobe's
// encoders, which write nearly all of them, store the inks inverted and say so in their APP14.
bool is_cmyk(const jpeg_decompress_struct &cinfo) {
  return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

void cmyk_to_rgba(uint8_t *pixels, size_t count, bool inverted) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t *p = pixels + i * 4;
    const unsigned k = inverted ? p[3] : 255u - p[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? p[c] : 255u - p[c];
      p[c] = static_cast<uint8_t>((ink * k + 127) / 255);
    }
    p[3] = 255;
  }
}

// The smallest of libjpeg's reductions (1/2, 1/4, 1/8, made in the DCT) that still gives at least
// the size the picture is drawn at: a photograph for a small box costs a fraction of the time and
// memory, and the fit's filter does the rest.
void choose_scale(jpeg_decompress_struct &cinfo, const IMAGE_PLACE *place, int orientation) {
  if (!place || place->Fit == IMAGE_FIT_NONE) return;
  // The fit is of the upright picture; the reduction is of the stored one.
  const bool exchange = exchanges_sides(orientation);
  const Fitted f = exchange ? fit(cinfo.image_height, cinfo.image_width, place) : fit(cinfo.image_width, cinfo.image_height, place);
  const int64_t need_w = exchange ? f.height : f.width, need_h = exchange ? f.width : f.height;
  for (const unsigned d : {8u, 4u, 2u}) {
    if ((cinfo.image_width + d - 1) / d >= need_w && (cinfo.image_height + d - 1) / d >= need_h) {
      cinfo.scale_num = 1;
      cinfo.scale_denom = d;
      return;
    }
  }
}

bool output_size(jpeg_decompress_struct &cinfo, Errors &errors) {
  if (setjmp(errors.exit)) return false;
  cinfo.out_color_space = is_cmyk(cinfo) ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_calc_output_dimensions(&cinfo);
  return true;
}

bool read_pixels(jpeg_decompress_struct &cinfo, Errors &errors, uint8_t *rgba) {
  if (setjmp(errors.exit)) return false;
  errors.scanning = true;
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
  const int orientation = ok ? orientation_of(cinfo) : 1;
  if (ok) {
    choose_scale(cinfo, place, orientation);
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
  if (ok && is_cmyk(cinfo)) cmyk_to_rgba(out.rgba.data(), size_t{out.width} * out.height, cinfo.saw_Adobe_marker);
  if (ok) make_upright(out, orientation);
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

}  // namespace lcd_image

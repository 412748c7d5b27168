// Pictures: a still one decoded as it is drawn, or a GIF animation stepped on the caller's clock.
#include <algorithm>
#include <memory>

#include "GUI_Image.h"
#include "ui_draw.h"
#include "ui_internal.h"
#include "ui_picture.h"

namespace lcd_ui_impl {
namespace {

// Frames stored with 10 ms or less are shown this long, as browsers do.
constexpr uint32_t kShortDelayMs = 100;

struct ImageState : Extra {
  Picture picture;
  GUI_GIF_ANIMATION* gif = nullptr;
  bool playing = false, clock = false;
  uint32_t delay = 0, due = 0;
  ~ImageState() override {
    if (gif) GUI_CloseGifAnimation(gif);
  }
};

ImageState* state(const lcd_ui_obj& o) { return static_cast<ImageState*>(o.extra.get()); }

uint32_t shown_delay(uint32_t stored) { return stored <= 10 ? kShortDelayMs : stored; }

void natural_image(const lcd_ui_obj& o, int32_t* w, int32_t* h) {
  const ImageState* s = state(o);
  *w = s ? s->picture.w : 0;
  *h = s ? s->picture.h : 0;
}

void draw_image(lcd_ui_obj& o, const Gc& gc) {
  background(gc, o.area, current_style(o));
  const ImageState* s = state(o);
  if (!s) return;
  const IMAGE_PLACE place{o.area.x - gc.ox, o.area.y - gc.oy, static_cast<uint16_t>(o.area.w),
                          static_cast<uint16_t>(o.area.h), IMAGE_FIT_INSIDE, IMAGE_DITHER_ORDERED};
  if (s->gif) {
    GUI_GifDrawFrame(s->gif, &place);
  } else {
    GUI_ReadImageData(s->picture.bytes.data(), s->picture.bytes.size(), &place);
  }
}

bool tick_image(lcd_ui_obj& o, uint32_t now) {
  ImageState* s = state(o);
  if (!s || !s->gif || !s->playing) return false;
  if (!s->clock) {
    s->due = now + s->delay;
    s->clock = true;
  }
  if (!shown(o)) {
    // Hidden: the animation waits rather than composing frames nobody sees.
    s->due = now + s->delay;
    return true;
  }
  if (static_cast<int32_t>(now - s->due) < 0) return true;
  uint32_t delay = 0;
  if (GUI_GifNextFrame(s->gif, &delay) != 1) {
    s->playing = false;  // over, or a damaged frame: the last good one stays
    return false;
  }
  s->delay = shown_delay(delay);
  // From when the frame was due, so that the animation keeps its pace when a pass runs late.
  s->due += s->delay;
  if (static_cast<int32_t>(now - s->due) > 0) s->due = now + s->delay;
  lcd_ui_obj_invalidate(&o);
  return true;
}

}  // namespace

const Kind kImageKind = {draw_image, natural_image, nullptr, nullptr, nullptr, tick_image, nullptr, nullptr};

}  // namespace lcd_ui_impl

using namespace lcd_ui_impl;

extern "C" {

bool lcd_ui_image_set_file(lcd_ui_obj_t* obj, const char* path) {
  if (obj->kind_id != LCD_UI_KIND_IMAGE) return false;
  if (!path) {
    obj->extra.reset();
  } else {
    auto s = std::make_unique<ImageState>();
    if (!read_picture(path, s->picture)) return false;
    if (s->picture.gif) {
      s->gif = GUI_OpenGifAnimationData(s->picture.bytes.data(), s->picture.bytes.size());
      uint32_t delay = 0;
      if (!s->gif || GUI_GifNextFrame(s->gif, &delay) != 1) return false;
      s->delay = shown_delay(delay);
      s->playing = true;
      obj->ui->animating = true;
      // The animation holds its own copy of the file.
      s->picture.bytes.clear();
      s->picture.bytes.shrink_to_fit();
    }
    obj->extra = std::move(s);
  }
  request_layout(obj->ui);
  lcd_ui_obj_invalidate(obj);
  return true;
}

lcd_ui_obj_t* lcd_ui_image_create(lcd_ui_obj_t* parent, const char* path) {
  lcd_ui_obj* o = new_obj(parent, LCD_UI_KIND_IMAGE);
  if (o && path) lcd_ui_image_set_file(o, path);
  return o;
}

}  // extern "C"

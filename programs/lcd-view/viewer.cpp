// The loop: poll the touch panel through the idle state every few milliseconds; show the next
// GIF frame when its delay is over, the next file when the slideshow's interval is.
#include "viewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "DEV_Config.h"
#include "GUI_ImageFormats.h"
#include "GUI_Paint.h"
#include "axs5106l.h"
#include "gesture.h"
#include "jd9853.h"

namespace viewer {
namespace {

constexpr uint32_t kPollMs = 5;
constexpr uint16_t kBlack = 0x0000;
// The canvas's rotation for a wide picture: a quarter clockwise, the panel held on its side.
constexpr uint16_t kAcross = 90;

bool is_animation(const std::string& path) {
  // Not blocking: a FIFO would wait for a writer here; the loader then refuses it with its reason.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  char head[16] = {};  // longer than any format's signature
  ssize_t got = -1;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = read(fd, head, sizeof head);
  close(fd);
  const GUI_IMAGE_FORMAT* format = got > 0 ? GUI_ImageFormatOfData(head, static_cast<size_t>(got)) : nullptr;
  return format && format->Animated;
}

uint32_t shown_delay(uint32_t stored_ms) { return stored_ms <= 10 ? kShortDelayMs : stored_ms; }

class Player {
 public:
  Player(const Options& o, uint16_t* canvas) : o_(o), canvas_(canvas), place_{0, 0, 0, 0, o.fit, IMAGE_DITHER_ORDERED} {}
  ~Player() { close(); }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Shows the file at `index`, or the first one after it in `step`'s direction that can be shown,
  // going round past the end when `wrap`; false when none can.
  bool show(size_t index, int step, uint32_t now, bool wrap = true) {
    const size_t n = o_.files.size();
    for (size_t tried = 0; tried < n; ++tried) {
      if (open(index, now)) return true;
      const bool at_end = step > 0 ? index + 1 == n : index == 0;
      if (at_end && !wrap) return false;
      index = (index + n + static_cast<size_t>(step)) % n;
    }
    return false;
  }

  bool advance(int step, uint32_t now, bool wrap = true) {
    const size_t n = o_.files.size();
    return show((index_ + n + static_cast<size_t>(step)) % n, step, now, wrap);
  }

  // Called on every pass while not paused: the next frame when it is due.
  void tick(uint32_t now) {
    if (gif_ && animating_ && static_cast<int32_t>(now - due_) >= 0) next_frame(now);
  }

  void pause(uint32_t now) { paused_at_ = now; }
  void resume(uint32_t now) {
    // Time paused does not count against the frame or the interval.
    due_ += now - paused_at_;
    shown_since_ += now - paused_at_;
  }

  size_t index() const { return index_; }
  uint32_t shown_for(uint32_t now) const { return now - shown_since_; }

 private:
  void close() {
    if (gif_) GUI_CloseGifAnimation(gif_);
    gif_ = nullptr;
  }

  bool open(size_t index, uint32_t now) {
    close();
    const std::string& path = o_.files[index];
    index_ = index;
    frame_ = 0;
    shown_since_ = now;
    if (is_animation(path)) {
      gif_ = GUI_OpenGifAnimation(path.c_str());
      if (!gif_) return false;
      turn_for(GUI_GifWidth(gif_), GUI_GifHeight(gif_));
      animating_ = true;
      return next_frame(now);
    }
    // A picture's shape is known once it is decoded: drawn at the turn the last one had, and drawn
    // again at the other when it has the other shape (a slideshow of photos mostly keeps one).
    Paint_Clear(kBlack);
    if (GUI_ReadImage(path.c_str(), &place_) != 0) return false;
    uint32_t width = 0, height = 0;
    GUI_ImageLastSize(&width, &height);
    if (turn_for(width, height)) {
      Paint_Clear(kBlack);
      if (GUI_ReadImage(path.c_str(), &place_) != 0) return false;
    }
    present(now);
    return true;
  }

  // Turns the canvas to suit a picture of width x height (across the panel when it is wider than
  // high); true when that changed the turn.
  bool turn_for(uint32_t width, uint32_t height) {
    const uint16_t rotate = o_.turn && width > height ? kAcross : 0;
    if (rotate == Paint.Rotate) return false;
    Paint_SetRotate(rotate);
    return true;
  }

  bool next_frame(uint32_t now) {
    uint32_t delay = 0;
    const int got = GUI_GifNextFrame(gif_, &delay);
    if (got != 1) {
      // Over, or a damaged frame (its line is on standard error): the last good frame stays.
      animating_ = false;
      return frame_ > 0;
    }
    Paint_Clear(kBlack);
    GUI_GifDrawFrame(gif_, &place_);
    present(now);
    ++frame_;
    // From when this frame was due, so that the animation keeps its pace when a pass runs late.
    due_ = (frame_ == 1 ? now : due_) + shown_delay(delay);
    return true;
  }

  void present(uint32_t now) {
    jd9853_present(canvas_);
    if (o_.on_frame) o_.on_frame(index_, frame_, now);
  }

  const Options& o_;
  uint16_t* canvas_;
  IMAGE_PLACE place_;
  GUI_GIF_ANIMATION* gif_ = nullptr;
  bool animating_ = false;
  size_t index_ = 0;
  uint32_t frame_ = 0, due_ = 0, shown_since_ = 0, paused_at_ = 0;
};

}  // namespace

int run(const Options& options) {
  if (options.files.empty() || DEV_ModuleInit() != 0) return 1;
  jd9853_init();
  axs5106l_init();
  // The program is of use without touch, but whoever taps it must learn why nothing happens.
  if (!axs5106l_identified()) {
    std::fputs("lcd-view: the touch controller does not answer at I2C address 0x63, touch is off: check the module's "
               "seating and the wiring\n", stderr);
  }
  std::vector<uint16_t> canvas(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
  Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, kBlack, 16);

  const uint32_t start = DEV_Millis();
  lcd_idle_t idle;
  lcd_idle_init(&idle, &options.idle, start);
  gesture_tracker_t tracker;
  gesture_init(&tracker);
  Player player(options, canvas.data());
  if (!player.show(0, 1, start)) {
    DEV_ModuleExit();
    return 1;
  }
  bool paused = false, held = false;  // held: paused by a tap or by the dark panel
  int status = 0;
  for (;;) {
    const uint32_t now = DEV_Millis();
    if ((options.run_for_ms && now - start >= options.run_for_ms) || (options.stop && options.stop->load())) break;
    lcd_idle_poll_gestures(&idle, &tracker, &Paint, now);
    int step = 0;
    for (gesture_event_t e; (e = gesture_next(&tracker)).kind != GESTURE_NONE;) {
      if (e.kind == GESTURE_TAP) paused = !paused;
      if (e.kind == GESTURE_SWIPE_LEFT) step = 1;
      if (e.kind == GESTURE_SWIPE_RIGHT) step = -1;
    }
    // Dark, nobody looks: the animation waits rather than sending frames nobody sees.
    const bool hold = paused || idle.state == LCD_IDLE_DARK;
    if (hold != held) {
      if (hold) {
        player.pause(now);
      } else {
        player.resume(now);
      }
      held = hold;
    }
    if (step != 0) {
      if (!player.advance(step, now)) {
        status = 1;
        break;
      }
      if (held) player.pause(now);
    } else if (!held) {
      player.tick(now);
      if (options.interval_ms && player.shown_for(now) >= options.interval_ms) {
        if (!options.loop && player.index() + 1 == options.files.size()) break;
        // Without --loop the slideshow ends after the last file, also when the files left cannot be
        // shown: it does not go round to the first.
        if (!player.advance(1, now, options.loop)) {
          status = 1;
          break;
        }
      }
    }
    DEV_Delay_ms(kPollMs);
  }
  jd9853_present_wait();
  DEV_ModuleExit();
  return status;
}

}  // namespace viewer

#include "jd9853_init_table.h"

#include <iterator>

namespace {

// MIPI DCS commands of the sequence; the controller-specific registers stay as hex values.
constexpr uint8_t kExitSleepMode = JD9853_DCS_EXIT_SLEEP_MODE;
constexpr uint8_t kEnterInvertMode = 0x21;
constexpr uint8_t kSetDisplayOn = JD9853_DCS_SET_DISPLAY_ON;
constexpr uint8_t kSetColumnAddress = 0x2A;  // CASET
constexpr uint8_t kSetPageAddress = 0x2B;    // RASET
constexpr uint8_t kSetTearOn = 0x35;         // TEON
constexpr uint8_t kSetAddressMode = JD9853_DCS_SET_ADDRESS_MODE;
constexpr uint8_t kSetPixelFormat = JD9853_DCS_SET_PIXEL_FORMAT;

constexpr jd9853_init_step_t kInitSequence[] = {
    {kExitSleepMode, 0, {}, 120},
    {0xDF, 2, {0x98, 0x53}, 0},  // controller specific
    {0xDF, 2, {0x98, 0x53}, 0},  // controller specific, the same again
    {0xB2, 1, {0x23}, 0},        // controller specific
    {kSetAddressMode, 1, {0x00}, 0},
    {0xB7, 4, {0x00, 0x47, 0x00, 0x6F}, 0},                          // controller specific
    {0xBB, 6, {0x1C, 0x1A, 0x55, 0x73, 0x63, 0xF0}, 0},              // controller specific
    {0xC0, 2, {0x44, 0xA4}, 0},                                      // controller specific
    {0xC1, 1, {0x16}, 0},                                            // controller specific
    {0xC3, 8, {0x7D, 0x07, 0x14, 0x06, 0xCF, 0x71, 0x72, 0x77}, 0},  // controller specific
    {0xC4, 12, {0x00, 0x00, 0xA0, 0x79, 0x0B, 0x0A, 0x16, 0x79, 0x0B, 0x0A, 0x16, 0x82}, 0},  // controller specific
    {0xC8, 32, {0x3F, 0x32, 0x29, 0x29, 0x27, 0x2B, 0x27, 0x28, 0x28, 0x26, 0x25, 0x17, 0x12, 0x0D, 0x04, 0x00,
                0x3F, 0x32, 0x29, 0x29, 0x27, 0x2B, 0x27, 0x28, 0x28, 0x26, 0x25, 0x17, 0x12, 0x0D, 0x04, 0x00},
     0},                                               // controller specific: gamma, 16 bytes twice
    {0xD0, 5, {0x04, 0x06, 0x6B, 0x0F, 0x00}, 0},      // controller specific
    {0xD7, 2, {0x00, 0x30}, 0},                        // controller specific
    {0xE6, 1, {0x14}, 0},                              // controller specific
    {0xDE, 1, {0x01}, 0},                              // controller specific
    {0xB7, 5, {0x03, 0x13, 0xEF, 0x35, 0x35}, 0},      // controller specific
    {0xC1, 3, {0x14, 0x15, 0xC0}, 0},                  // controller specific
    {0xC2, 2, {0x06, 0x3A}, 0},                        // controller specific
    {0xC4, 2, {0x72, 0x12}, 0},                        // controller specific
    {0xBE, 1, {0x00}, 0},                              // controller specific
    {0xDE, 1, {0x02}, 0},                              // controller specific
    {0xE5, 3, {0x00, 0x02, 0x00}, 0},                  // controller specific
    {0xE5, 3, {0x01, 0x02, 0x00}, 0},                  // controller specific
    {0xDE, 1, {0x00}, 0},                              // controller specific
    {kSetTearOn, 1, {0x00}, 0},                        // mode 0
    {kSetPixelFormat, 1, {0x05}, 0},                   // 16 bits per pixel
    {kSetColumnAddress, 4, {0x00, 0x22, 0x00, 0xCD}, 0},  // columns 34 to 205
    {kSetPageAddress, 4, {0x00, 0x00, 0x01, 0x3F}, 0},    // rows 0 to 319
    {0xDE, 1, {0x02}, 0},                              // controller specific
    {0xE5, 3, {0x00, 0x02, 0x00}, 0},                  // controller specific
    {0xDE, 1, {0x00}, 0},                              // controller specific
    {kSetDisplayOn, 0, {}, 0},
    {kEnterInvertMode, 0, {}, 10},
};

constexpr size_t parameter_bytes() {
  size_t total = 0;
  for (const jd9853_init_step_t &step : kInitSequence) total += step.count;
  return total;
}
static_assert(std::size(kInitSequence) == 34, "the initialisation sequence has 34 commands");
static_assert(parameter_bytes() == 116, "the initialisation sequence has 116 parameter bytes");

}  // namespace

const jd9853_init_step_t *jd9853_init_sequence(size_t *count) {
  if (count != nullptr) *count = std::size(kInitSequence);
  return kInitSequence;
}

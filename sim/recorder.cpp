/*
 * Stamps each event with the simulated time, writes it as a line to the trace if one is open, and
 * stores it in memory if keep_ is set. The two destinations are independent, so either can be off.
 * trace_line() picks the fields to print by the event's kind. A trace lasts from open_trace() to
 * close_trace(), which commits the file and reports whether that worked.
 */
#include "recorder.h"

#include "lcd_sim.h"

#include <iterator>
#include <utility>

namespace lcd_sim {
namespace {

// Long transfers (the clear's 640-byte rows) are cut in the trace: the head shows the colour.
constexpr size_t kTraceBytes = 16;

// Indexed by the numeric value of EventKind, so the names must stand in the enum's order.
constexpr const char* kKindNames[] = {
    "setup", "mode", "pull", "write", "read", "pwm", "delay", "spi-setup",
    "spi", "i2c-setup", "i2c-write", "i2c-read", "isr", "edge", "error",
};
// Checks the count only, and relies on Error being the last kind; two swapped names would still
// compile.
static_assert(std::size(kKindNames) == static_cast<size_t>(EventKind::Error) + 1);

void append_bytes(std::string* line, const std::vector<uint8_t>& bytes) {
  // Room for a space, two hex digits and the terminator.
  char hex[4];
  const size_t shown = bytes.size() < kTraceBytes ? bytes.size() : kTraceBytes;
  for (size_t i = 0; i < shown; ++i) {
    std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
    *line += hex;
  }
  // A 640-byte row prints 16 bytes and then " ... (640 bytes)".
  if (shown < bytes.size()) *line += " ... (" + std::to_string(bytes.size()) + " bytes)";
}

}  // namespace

bool is_bus_traffic(const Event& event) {
  switch (event.kind) {
    case EventKind::DigitalWrite:
    case EventKind::PwmWrite:
    case EventKind::Spi:
    case EventKind::I2cWrite:
    case EventKind::I2cRead:
      return true;
    // A new kind does not count as traffic until it is listed above.
    default:
      return false;
  }
}

std::string trace_line(const Event& e) {
  char head[64];
  // Microseconds become milliseconds with three decimals, padded to ten characters: 1234567 prints
  // as 1234.567 after two spaces.
  std::snprintf(head, sizeof head, "%10.3f %s", static_cast<double>(e.time_us) / 1000.0,
                kKindNames[static_cast<size_t>(e.kind)]);
  std::string line = head;
  const auto field = [&line](const char* name, long long value) {
    line += ' ';
    line += name;
    line += '=';
    line += std::to_string(value);
  };
  switch (e.kind) {
    case EventKind::Setup:
    case EventKind::I2cSetup:
      // Bus events carry their I2C address or SPI channel in the pin field.
      if (e.kind == EventKind::I2cSetup) field("addr", e.pin);
      field("result", e.result);
      break;
    case EventKind::PinMode:
    case EventKind::PullUpDn:
    case EventKind::DigitalWrite:
    case EventKind::PwmWrite:
    case EventKind::IsrRegister:
    case EventKind::Edge:
      field("pin", e.pin);
      field("value", e.value);
      break;
    case EventKind::DigitalRead:
      field("pin", e.pin);
      field("result", e.result);
      break;
    case EventKind::Delay:
      field("ms", e.value);
      break;
    case EventKind::SpiSetup:
      field("channel", e.pin);
      field("hz", e.value);
      break;
    case EventKind::Spi:
      field("dc", e.dc);
      field("len", static_cast<long long>(e.bytes.size()));
      line += ':';
      append_bytes(&line, e.bytes);
      break;
    case EventKind::I2cWrite:
    case EventKind::I2cRead:
      field("addr", e.pin);
      field("result", e.result);
      line += ':';
      append_bytes(&line, e.bytes);
      break;
    case EventKind::Error:
      line += ' ' + e.text;
      break;
  }
  return line;
}

bool Recorder::open_trace(const std::string& path, std::string* error) {
  // An earlier trace is committed before its handle is replaced.
  close_trace();
  trace_ = std::make_unique<host_io::WholeFile>();
  if (host_io::open_whole_file(path, trace_.get(), error)) return true;
  trace_.reset();
  return false;
}

bool Recorder::close_trace(std::string* error) {
  // No open trace counts as success, so callers need not check for one.
  if (!trace_) return true;
  const bool written = host_io::commit_whole_file(trace_.get(), error);
  // Dropped even when the commit fails, so only this call reports the failure.
  trace_.reset();
  return written;
}

void Recorder::flush_trace() {
  // Empties the stdio buffer without committing; the trace stays open for more lines.
  if (trace_) std::fflush(trace_->file);
}

void Recorder::record(Event event) {
  event.time_us = clock_.now_us();
  // Formatted before the move below, which may leave the event without its bytes and text.
  if (trace_) std::fprintf(trace_->file, "%s\n", trace_line(event).c_str());
  if (keep_) events_.push_back(std::move(event));
}

}  // namespace lcd_sim

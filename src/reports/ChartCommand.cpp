/*
 * Builds ImageMagick convert commands for bar charts and runs them. ChartCommand keeps one command
 * in two parallel forms, a quoted text and an argument list. Calls go beginChart, then options and
 * primitives, then finish. Each option closes the open draw text and each primitive opens one if
 * needed, so consecutive primitives share one -draw argument. runChart rewrites colour arguments
 * before starting convert.
 */
#include "reports/ChartCommand.h"

#include "platform/Process.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace qvx {

namespace {

std::string number(uint32_t value) { return std::to_string(value); }

constexpr uint32_t kDefaultBarColour = 0x2288FF20;

// Total, FC, OV, OC, AI, DT, CM, CS.
constexpr std::array<uint32_t, 8> kLabourColours = {0x0FF6BD40, 0xFFBC6F40, 0x0000FF40,
                                                    0xA0C0F040, 0xD7D80140, 0x8BBA0040,
                                                    0xC0C0C040, 0x30A06040};

// Keeps the highest byte and moves each of the three lower bytes by delta, clamped to 0..255:
// 0x2288FF20 with +30 becomes 0x22A6FF3E (0x88 to 0xA6, 0xFF stays, 0x20 to 0x3E).
uint32_t shiftBytes(uint32_t colour, int delta) {
  uint32_t result = colour & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int byte = static_cast<int>((colour >> shift) & 0xFF) + delta;
    result |= static_cast<uint32_t>(std::clamp(byte, 0, 255)) << shift;
  }
  return result;
}

}  // namespace

std::string chartFontPath() {
  namespace fs = std::filesystem;
  const fs::path tuffy = "/usr/share/fonts/truetype/tuffy/Tuffy.ttf";
  std::error_code error;
  if (fs::exists(tuffy, error)) return tuffy.string();
  std::vector<std::string> found;
  // The walk stops at the first error. Sorting the found paths makes the pick repeatable: the
  // lexically smallest path wins.
  for (fs::recursive_directory_iterator it("/usr/share/fonts", error), end; !error && it != end;
       it.increment(error)) {
    const std::string ext = it->path().extension().string();
    if (ext == ".ttf" || ext == ".TTF") found.push_back(it->path().string());
  }
  if (found.empty()) return "Tuffy";
  std::sort(found.begin(), found.end());
  return found.front();
}

uint32_t lightColour(uint32_t colour) { return shiftBytes(colour, 30); }
uint32_t darkColour(uint32_t colour) { return shiftBytes(colour, -30); }

std::string colourText(uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08X", colour);
  return text;
}

void ChartCommand::beginChart(const std::string& backgroundPath) {
  m_drawOpen = false;
  m_command = " \"" + backgroundPath + "\" -type TrueColor -font \"" + m_fontPath + "\"";
  m_arguments = {backgroundPath, "-type", "TrueColor", "-font", m_fontPath};
}

void ChartCommand::option(const std::string& name, const std::string& value) {
  // A draw text is closed before any option, so the option lands between draw arguments and
  // applies to the primitives drawn after it.
  closeDraw();
  append(" " + name + " " + value);
  m_arguments.push_back(name);
  m_arguments.push_back(value);
}

void ChartCommand::draw(const std::string& primitive) {
  openDraw();
  append(primitive);
  // openDraw has made the last argument the draw text, so the primitive joins it. Primitives carry
  // a leading blank to stay separate inside that one argument.
  m_arguments.back() += primitive;
}

void ChartCommand::openDraw() {
  if (m_drawOpen) return;
  append(" -draw \"");
  m_arguments.push_back("-draw");
  m_arguments.emplace_back();
  m_drawOpen = true;
}

void ChartCommand::closeDraw() {
  if (!m_drawOpen) return;
  append("\"");
  m_drawOpen = false;
}

void ChartCommand::drawLine(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2) {
  draw(" line " + number(x1) + "," + number(y1) + " " + number(x2) + "," + number(y2));
}

void ChartCommand::drawBar(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, uint32_t colour) {
  option("-fill", colourText(colour));
  option("-stroke", "none");
  draw(" rectangle " + number(x1) + "," + number(y1) + " " + number(x2) + "," + number(y2));

  option("-strokewidth", number(1));
  option("-stroke", colourText(lightColour(colour)));
  drawLine(x1, y1, x1, y2);
  drawLine(x1, y1, x2, y1);

  option("-stroke", colourText(darkColour(colour)));
  drawLine(x2, y1, x2, y2);
  drawLine(x1, y2, x2, y2);
}

void ChartCommand::drawBarChart(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                                uint32_t gap, uint32_t labelColour, uint32_t pointSize,
                                const std::vector<uint32_t>& values,
                                const std::vector<uint32_t>& colours) {
  const uint32_t count = static_cast<uint32_t>(values.size());
  if (count == 0) return;
  const uint32_t max = *std::max_element(values.begin(), values.end());
  // With the labour chart's box (12,10 to 307,119, gap 10, eight bars, point size 10): width is
  // (307 - 90 - 12) / 8 = 25 and height is 109 * 90 / 100 - 10 = 88. The base is 10 + (21 >> 1) =
  // 20, and bars start at x 22, 57, 92 and so on.
  const uint32_t width = (right - gap * (count + 1) - left) / count;
  const uint32_t height = (bottom - top) * 90 / 100 - pointSize;
  const uint32_t base = top + ((bottom - top - height) >> 1);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t x = left + gap + i * (gap + width);
    const uint32_t colour = i < colours.size() ? colours[i] : kDefaultBarColour;
    const uint32_t value = values[i];
    // Heights come in integer steps: a value equal to max fills height, half of max gives height /
    // 2, and 30 of 100 gives height / (100 / 30) = height / 3. A zero value draws no bar and is
    // never used as a divisor.
    const uint32_t bar = value == 0 ? 0 : height / (max / value);
    const uint32_t barTop = base + height - bar;
    drawBar(x, barTop, x + width, base + height, colour);

    option("-stroke", "none");
    option("-fill", colourText(labelColour));
    option("-pointsize", number(pointSize));
    draw(" text " + number(x) + "," + number(barTop - 2) + " '" +
         std::to_string(static_cast<int32_t>(value)) + "'");
  }
}

void ChartCommand::finish(const std::string& outputPath) {
  // The output path must come last, so any open draw text is closed first.
  closeDraw();
  append(" \"" + outputPath + "\"");
  m_arguments.push_back(outputPath);
}

std::vector<std::string> splitCommandText(const std::string& text) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  bool any = false;
  for (const char c : text) {
    // A quote only toggles grouping and is dropped, but it marks the argument as present. So a "b
    // c" "" splits into a, b c and an empty argument.
    if (c == '"') {
      quoted = !quoted;
      any = true;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
      continue;
    }
    current += c;
    any = true;
  }
  if (any) arguments.push_back(current);
  return arguments;
}

bool runProgram(const std::string& program, const std::vector<std::string>& arguments,
                int waitMs) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Process process = startProcess(argv);
  if (!process.valid()) return false;
  // Polls every 5 ms until the program exits or the wait runs out; the result is true either way
  // once the program started.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!process.tryWait()) {
    if (std::chrono::steady_clock::now() >= deadline) break;  // left running
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void colourBytesAsAlpha(std::vector<std::string>& arguments) {
  const auto isHex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  };
  for (std::string& argument : arguments) {
    if (argument.size() != 9 || argument[0] != '#' ||
        !std::all_of(argument.begin() + 1, argument.end(), isHex))
      continue;
    // Characters 7 and 8 hold the last byte, which is flipped: #90909000 becomes #909090FF, and an
    // FF byte becomes 00.
    const unsigned opacity = static_cast<unsigned>(std::stoul(argument.substr(7, 2), nullptr, 16));
    char alpha[3];
    std::snprintf(alpha, sizeof alpha, "%02X", 255 - opacity);
    argument.replace(7, 2, alpha);
  }
}

bool runChart(const ChartCommand& command) {
  std::vector<std::string> arguments = command.arguments();
  colourBytesAsAlpha(arguments);
  return runProgram("convert", arguments, 60000);
}

ChartCommand labourChartCommand(const std::string& outputPath, const std::string& backgroundPath,
                                const std::vector<uint32_t>& minutes, const std::string& fontPath) {
  ChartCommand command(fontPath);
  command.beginChart(backgroundPath);
  const std::vector<uint32_t> colours(kLabourColours.begin(), kLabourColours.end());
  // The layout is fixed: box 12,10 to 307,119, 10 pixels between bars, and point size 10. The
  // eight colours pair with the eight values.
  command.drawBarChart(12, 10, 307, 119, 10, 0x90909000, 10, minutes, colours);
  command.finish(outputPath);
  return command;
}

bool writeLabourChartPicture(const std::string& outputPath, const std::string& backgroundPath,
                             const std::vector<uint32_t>& minutes) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Deleting first keeps an old picture from standing in for a run that draws nothing.
  fs::remove(outputPath, error);
  const fs::path folder = fs::path(outputPath).parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);

  // convert reads "%d" and the like in an output name as a pattern ("a%d/x.png" is written as
  // "a0/x.png"), so a project folder named that way would send the picture elsewhere. It
  // draws into a private folder under a plain name, and the whole picture is moved into place.
  std::string scratch = (fs::temp_directory_path(error) / "quorvex-chart-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place. When no temporary folder can be made, the chart
  // is drawn straight to outputPath instead.
  if (error || ::mkdtemp(scratch.data()) == nullptr)
    return runChart(labourChartCommand(outputPath, backgroundPath, minutes, chartFontPath()));
  const fs::path drawn = fs::path(scratch) / "chart.png";
  const bool started = runChart(labourChartCommand(drawn.string(), backgroundPath, minutes, chartFontPath()));
  // The picture is moved only when convert has produced a regular file by the time runProgram
  // returns; otherwise outputPath stays absent.
  if (started && fs::is_regular_file(drawn, error)) {
    fs::rename(drawn, outputPath, error);
    if (error) {  // another file system: copy, then drop the drawing
      error.clear();
      fs::copy_file(drawn, outputPath, fs::copy_options::overwrite_existing, error);
    }
  }
  // The scratch folder is removed in every case, along with any drawing left in it; the result
  // tells only whether convert started.
  fs::remove_all(scratch, error);
  return started;
}

}  // namespace qvx

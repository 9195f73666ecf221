#pragma once
// Bar-chart pictures drawn by ImageMagick's `convert`: the argument text that
// describes the picture and the run of the program.

#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

/// The font the charts are labelled with: Tuffy when installed, else the first
/// TrueType font found under /usr/share/fonts, else the bare name "Tuffy".
std::string chartFontPath();

/// Builds the argument text of one `convert` run. Numbers are unsigned decimals,
/// colours "#RRGGBBAA" in upper-case hexadecimal.
class ChartCommand {
 public:
  explicit ChartCommand(std::string fontPath) : m_fontPath(std::move(fontPath)) {}

  /// Starts the text: the background picture, true colour and the font.
  void beginChart(const std::string& backgroundPath);
  void openDraw();
  void closeDraw();
  void drawLine(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2);
  /// A bevelled rectangle: filled, a light upper-left edge and a dark lower-right edge.
  void drawBar(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, uint32_t colour);
  /// Bars of `values` side by side between the bounds, each labelled with its value;
  /// `colours` empty gives every bar the default colour.
  void drawBarChart(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t gap,
                    uint32_t labelColour, uint32_t pointSize, const std::vector<uint32_t>& values,
                    const std::vector<uint32_t>& colours);
  /// Closes the text with the output path (the text is then complete).
  void finish(const std::string& outputPath);

  const std::string& text() const { return m_command; }
  /// The same command as arguments for `convert`: the paths each one argument as they
  /// are, whatever blanks or quotes they hold (the text cannot carry a double quote).
  const std::vector<std::string>& arguments() const { return m_arguments; }

 private:
  void append(const std::string& part) { m_command += part; }
  /// Closes a draw text, then adds an option with its value.
  void option(const std::string& name, const std::string& value);
  /// Adds a primitive to the open draw text, opening one when needed.
  void draw(const std::string& primitive);

  bool m_drawOpen = false;
  std::string m_fontPath;
  std::string m_command;
  std::vector<std::string> m_arguments;
};

/// The colour with each of its red, green and blue bytes raised by 30 (at most 255).
uint32_t lightColour(uint32_t colour);
/// The colour with each of its red, green and blue bytes lowered by 30 (at least 0).
uint32_t darkColour(uint32_t colour);
/// "#" and the eight hexadecimal digits of the colour.
std::string colourText(uint32_t colour);

/// Splits a command text into arguments: blanks separate them, double quotes group
/// a part with blanks and are removed.
std::vector<std::string> splitCommandText(const std::string& text);

/// Starts `program` (looked up on the PATH) with the arguments, no shell, output
/// discarded, and waits for it at most `waitMs` milliseconds; a program still
/// running then is left alone. False only when the program could not be started.
bool runProgram(const std::string& program, const std::vector<std::string>& arguments,
                int waitMs);

/// The message given when the converter cannot be started.
inline constexpr const char* kConverterMissing = "ImageMagick 'convert' not found";

/// The command text writes colours as "#RRGGBBOO", the last byte an opacity (00 opaque, as the
/// chart colours were chosen for); today's `convert` reads that byte as alpha (00 transparent).
/// Turns every colour argument into the alpha form, so labels show and bars keep their shade.
void colourBytesAsAlpha(std::vector<std::string>& arguments);

/// Runs `convert` with the finished command text; false when it could not be started.
bool runChart(const ChartCommand& command);

/// The labour chart: a total bar and seven category bars (minutes), their fixed
/// colours, over the background, written to `outputPath` after any old picture is
/// deleted. False when the converter could not be started.
bool writeLabourChartPicture(const std::string& outputPath, const std::string& backgroundPath,
                             const std::vector<uint32_t>& minutes);

/// The command of writeLabourChartPicture without running it.
ChartCommand labourChartCommand(const std::string& outputPath, const std::string& backgroundPath,
                                const std::vector<uint32_t>& minutes, const std::string& fontPath);

}  // namespace qvx

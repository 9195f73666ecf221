#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

/// What a list row holds; named by the keyword of its row description.
enum class RowType {
    Plain, ReadOnly, Title, Comment, String, Email, StringHex,
    Password, HexPassword, Md5Password, Sha160Password, Sha256Password, Sha384Password, Sha512Password,
    Integer, Real, Color, Font, File, ImageFile, FileSave, Folder, Multiline, ToggleIndex, Date, Time,
    SelectString, SelectIndex, SelectIndexString, SelectFirst, SelectExec,
    Drive, RemovableDrive, FixedDrive, RemoteDrive, CdromDrive, RamDrive, Window,
};

/// The in-place editor that opens on a value cell.
enum class EditorKind { ReadOnly, Text, Password, Integer, Real, Colour, Font, File, FileSave, Folder,
                        Multiline, Choice, Toggle, Date, Time };

/// The small picture in a value cell telling its type.
enum class TypeIcon { None, Colour, Font, File, Folder, Select, Toggle, Date, Time, Multiline, Window,
                      Image, Email, Drive, Removable, Cdrom };

/// One keyword of the template with what its rows get.
struct RowTypeInfo {
    std::u16string_view keyword;
    RowType type;
    EditorKind editor;
    TypeIcon icon;
};

// Window rows hold a window handle, class and title; windows are not named that way
// here, so their rows are edited as plain text.
inline constexpr RowTypeInfo kRowTypes[] = {
    {u"READONLY", RowType::ReadOnly, EditorKind::ReadOnly, TypeIcon::None},
    {u"TITLE", RowType::Title, EditorKind::ReadOnly, TypeIcon::None},
    {u"STRING", RowType::String, EditorKind::Text, TypeIcon::None},
    {u"EMAIL", RowType::Email, EditorKind::Text, TypeIcon::Email},
    {u"STRINGHEX", RowType::StringHex, EditorKind::Text, TypeIcon::None},
    {u"PASSWORD", RowType::Password, EditorKind::Password, TypeIcon::None},
    {u"HEXPASSWORD", RowType::HexPassword, EditorKind::Password, TypeIcon::None},
    {u"MD5PASSWORD", RowType::Md5Password, EditorKind::Password, TypeIcon::None},
    {u"SHA160PASSWORD", RowType::Sha160Password, EditorKind::Password, TypeIcon::None},
    {u"SHA256PASSWORD", RowType::Sha256Password, EditorKind::Password, TypeIcon::None},
    {u"SHA384PASSWORD", RowType::Sha384Password, EditorKind::Password, TypeIcon::None},
    {u"SHA512PASSWORD", RowType::Sha512Password, EditorKind::Password, TypeIcon::None},
    {u"INTEGER", RowType::Integer, EditorKind::Integer, TypeIcon::None},
    {u"REAL", RowType::Real, EditorKind::Real, TypeIcon::None},
    {u"COLOR", RowType::Color, EditorKind::Colour, TypeIcon::Colour},
    {u"FONT", RowType::Font, EditorKind::Font, TypeIcon::Font},
    {u"FILE", RowType::File, EditorKind::File, TypeIcon::File},
    {u"IMAGEFILE", RowType::ImageFile, EditorKind::File, TypeIcon::Image},
    {u"FILESAVE", RowType::FileSave, EditorKind::FileSave, TypeIcon::File},
    {u"FOLDER", RowType::Folder, EditorKind::Folder, TypeIcon::Folder},
    {u"MULTILINE", RowType::Multiline, EditorKind::Multiline, TypeIcon::Multiline},
    {u"TOGGLEINDEX", RowType::ToggleIndex, EditorKind::Toggle, TypeIcon::Toggle},
    {u"DATE", RowType::Date, EditorKind::Date, TypeIcon::Date},
    {u"TIME", RowType::Time, EditorKind::Time, TypeIcon::Time},
    {u"SELECTSTRING", RowType::SelectString, EditorKind::Choice, TypeIcon::Select},
    {u"SELECTINDEX", RowType::SelectIndex, EditorKind::Choice, TypeIcon::Select},
    {u"SELECTINDEXSTRING", RowType::SelectIndexString, EditorKind::Choice, TypeIcon::Select},
    {u"SELECTFIRST", RowType::SelectFirst, EditorKind::Choice, TypeIcon::Select},
    {u"SELECTEXEC", RowType::SelectExec, EditorKind::Choice, TypeIcon::Select},
    {u"DRIVE", RowType::Drive, EditorKind::Choice, TypeIcon::Drive},
    {u"REMOVABLEDRIVE", RowType::RemovableDrive, EditorKind::Choice, TypeIcon::Removable},
    {u"FIXEDDRIVE", RowType::FixedDrive, EditorKind::Choice, TypeIcon::Drive},
    {u"REMOTEDRIVE", RowType::RemoteDrive, EditorKind::Choice, TypeIcon::Drive},
    {u"CDROMDRIVE", RowType::CdromDrive, EditorKind::Choice, TypeIcon::Cdrom},
    {u"RAMDRIVE", RowType::RamDrive, EditorKind::Choice, TypeIcon::Drive},
    {u"WINDOW", RowType::Window, EditorKind::Text, TypeIcon::Window},
};

/// The entry of a keyword (exact, case-sensitive), or null for an unknown one.
const RowTypeInfo* findRowType(std::u16string_view keyword);
/// The entry of a type, or null for Plain and Comment.
const RowTypeInfo* rowTypeInfo(RowType type);

/// A list holds at most this many choices, each cut to this many characters.
inline constexpr std::size_t kMaxChoices = 1000;
inline constexpr std::size_t kMaxChoiceLength = 100;

/// Kind of a cell's background.
enum class CellShade { Normal, Title, Comment, Colour };

/// What the in-place editor of a value cell needs.
struct CellEditor {
    EditorKind kind = EditorKind::Text;
    // INTEGER and REAL: range (no range when maximum <= minimum), the stored extras.
    long long minimum = 0, maximum = 0;
    int extra = 0;
    double realMinimum = 0, realMaximum = 0;
    int decimals = 4;
    // PASSWORD family: length limits (0 = none).
    int minLength = 0, maxLength = 0;
    // Choice lists.
    std::vector<std::u16string> choices;
    bool sorted = false;
    // TOGGLEINDEX.
    std::u16string offText, onText;
    // FILE, IMAGEFILE, FILESAVE: file-type filter.
    std::u16string filter;
    // COLOR: 0xRRGGBB.
    std::uint32_t colour = 0;
    // FONT: face, size, bold, italic, underline, strike-out and the two stored numbers.
    std::u16string face;
    int size = 12;
    bool flags[4] = {false, false, false, false};
    int fontNumbers[2] = {0, 0};
    // DATE and TIME range, in the shown format (empty = none).
    std::u16string earliest, latest;
};

/// One row of the list: two cells, its tip, its editor and its row record.
struct ListRow {
    std::u16string name;     ///< first column
    std::u16string value;    ///< second column, as shown
    std::u16string tip;
    RowType type = RowType::Plain;
    int keyIndex = -1;       ///< index of its key among the key lines of the file, -1 for none
    CellShade shade = CellShade::Normal;
    TypeIcon icon = TypeIcon::None;
    CellEditor editor;
    std::u16string shownAtStart; ///< the value cell as first shown, to tell an edit
    std::u16string secret;       ///< the current password of a password row
    bool secretEntered = false;  ///< a password was committed in the editor
};

/// What every description reads from the editor's options.
struct RowContext {
    char16_t separator = u'|';
    int indents = 0;
    bool titlesOnLeft = false; ///< TITLE rows show their text in the first column
    std::string programFolder; ///< where SELECTEXEC also looks for its program
};

/// First-column text of a key: "_" as blanks, indented, followed by ":".
std::u16string rowNameOfKey(std::u16string_view key, int indents);

/// Applies a template row description to a row holding the key's value; records
/// and returns the type. An unknown keyword makes a plain text row.
RowType DescribeRow(std::u16string_view section, std::u16string_view key, std::u16string_view value,
                    std::u16string_view description, ListRow& row, const RowContext& context);

/// Guesses the type of a value when there is no template. A date or a time is
/// reported as such but shown and edited as plain text.
RowType DetectRowType(ListRow& row, std::u16string_view value, const RowContext& context);

/// The text Save writes for the row, or nothing when the row writes nothing back.
std::optional<std::u16string> valueToWrite(const ListRow& row, char16_t separator);

/// Boolean parameter: false when empty or starting with "0", "F", "f", "N" or "n".
bool parameterBool(std::u16string_view text);

/// Text from the leading hexadecimal digits of a value, read as UTF-16LE bytes.
std::u16string decodeHexText(std::u16string_view value);
/// Text as UTF-16LE bytes in upper-case hexadecimal.
std::u16string encodeHexText(std::u16string_view text);

/// Colour of "RRGGBB", "#RRGGBB" or "0xRRGGBB".
bool parseColour(std::u16string_view text, std::uint32_t& rgb);
/// "#RRGGBB" in upper-case digits.
std::u16string colourText(std::uint32_t rgb);
/// Whether text on this colour is drawn white (dark colours) rather than black.
bool colourWantsWhiteText(std::uint32_t rgb);

/// Lower-case hexadecimal digest of the password (UTF-8) for a hash password type,
/// empty for other types.
std::u16string passwordDigest(RowType type, std::u16string_view password);
/// The status line of the password editor ("6 to 12 chars"), empty without limits.
std::u16string passwordLimitsText(const CellEditor& editor);
/// The refusal of a too short password ("6 chars minimum (Esc discards)"), or nothing.
std::optional<std::u16string> passwordRefusal(const CellEditor& editor, std::u16string_view entry);

/// The text an integer editor commits: the entry read as a decimal, kept in range.
std::u16string commitInteger(const CellEditor& editor, std::u16string_view entry);
/// The text a real editor commits, kept in range, with the row's decimals.
std::u16string commitReal(const CellEditor& editor, std::u16string_view entry);
/// Signed decimal at the start of a text (after blanks); 0 when there is none.
long long leadingInteger(std::u16string_view text, bool* found = nullptr);

/// Shown text of a font value: "face, size".
std::u16string fontText(const CellEditor& editor);
/// Multi-line value as shown (every "\n" sequence as the character « ) and back.
std::u16string multilineShown(std::u16string_view value);
std::u16string multilineStored(std::u16string_view shown);

/// Position of the shown choice among the row's choices (list order), -1 for none.
int choiceIndex(const ListRow& row);

} // namespace qvx

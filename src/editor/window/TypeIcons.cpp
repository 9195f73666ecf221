/*
 * Paints the small type icons of value cells on demand. typeIcon returns an empty icon for None
 * and otherwise wraps a fresh 16 by 16 pixmap from drawIcon. Colour gets a four-square swatch;
 * other types are looked up in kLooks and drawn as a white bold glyph on a rounded tile of the
 * entry's colour. A type found in neither gives a transparent pixmap. Nothing is cached, so each
 * call paints again.
 */
#include "editor/window/TypeIcons.h"

#include <QPainter>
#include <QPixmap>

namespace qvx {

namespace {

/// One icon: a letter on a rounded tile of its colour.
struct IconLook {
    TypeIcon icon;
    QChar glyph;
    QRgb tile;
};

constexpr QRgb kBlue = 0xFF406080;
// Tile colours are 0xAARRGGBB with full alpha.
const IconLook kLooks[] = {
    {TypeIcon::Font, u'A', kBlue},        {TypeIcon::File, u'F', 0xFF5A7F9E},
    {TypeIcon::Folder, u'D', 0xFFC8963C}, {TypeIcon::Select, u'\u25BE', 0xFF4F8F6F},
    {TypeIcon::Toggle, u'\u25D0', 0xFF7A6AA8}, {TypeIcon::Date, u'd', 0xFFB0584E},
    {TypeIcon::Time, u't', 0xFFB0584E},   {TypeIcon::Multiline, u'\u00B6', 0xFF5C6B73},
    {TypeIcon::Window, u'W', 0xFF5C6B73}, {TypeIcon::Image, u'I', 0xFF3F8FA8},
    {TypeIcon::Email, u'@', 0xFF3F8FA8},  {TypeIcon::Drive, u'H', 0xFF6E6E6E},
    {TypeIcon::Removable, u'R', 0xFF6E6E6E}, {TypeIcon::Cdrom, u'O', 0xFF6E6E6E},
};

QPixmap drawIcon(TypeIcon icon)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (icon == TypeIcon::Colour) {
        const QRgb quarters[4] = {0xFFE05050, 0xFF50B050, 0xFF5070E0, 0xFFE0C040};
        for (int i = 0; i < 4; ++i)
            painter.fillRect(QRect(1 + (i % 2) * 7, 1 + (i / 2) * 7, 7, 7), QColor::fromRgba(quarters[i]));
        painter.setPen(QColor(80, 80, 80));
        // The half-pixel offsets put a one-pixel pen on pixel centres, so the frame is drawn
        // sharp.
        painter.drawRect(QRectF(1.5, 1.5, 13, 13));
        return pixmap;
    }
    // Draws every entry that matches; the table has one entry per type.
    for (const auto& look : kLooks) {
        if (look.icon != icon)
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(look.tile));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font = painter.font();
        // An 11-pixel bold glyph fits inside the 15-pixel tile.
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(look.glyph));
    }
    return pixmap;
}

} // namespace

QIcon typeIcon(TypeIcon icon)
{
    if (icon == TypeIcon::None)
        return {};
    return QIcon(drawIcon(icon));
}

} // namespace qvx

/*
 * Adapts the Fusion style to a look and produces that look's style sheet. The look is fixed at
 * construction and decides the sheet, the colour table, the menu check mark and the MDI
 * background. Colours from the tables pass through correctGamma on their way out, both singly in
 * colorWithName and as text in getStyleSheet. Drawing calls that need no change go straight to the
 * proxied style.
 */
#include "ekvinternal/gui/EkvStyle.h"

#include "ekvinternal/gui/EkvStyleColorTable.h"
#include "platform/display/DisplayPreferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOption>

#include <cstdio>
#include <optional>
#include <span>

// The style sheets and control images are linked into the library that uses them; naming their
// registration here keeps the linker from dropping them. The registration names a function of the
// global namespace, so this cannot sit in an unnamed one.
static void RegisterLookResources()
{
    // A static initialised by a lambda runs the registration once, however many styles are
    // created.
    static const bool registered = []
    {
        Q_INIT_RESOURCE(ekvapplication);
        return true;
    }();
    (void)registered;
}

namespace
{
const char* const kColorSyncDomain = "com.apple.ColorSyncCalibrator";
const char* const kSlateCheckMark = ":/ekvapp/media/slate/checkmark.png";
} // namespace

EkvStyle::EkvStyle() : EkvStyle(EkvStyleLook_Dark) {}

EkvStyle::EkvStyle(EkvStyleLook look)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), mLook(look)
{
    // Has to come before the sheet or the check mark image is opened, since both are read from
    // these resources.
    RegisterLookResources();
}

EkvStyle::~EkvStyle() = default;

void EkvStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (mLook != EkvStyleLook_Dark && mLook != EkvStyleLook_Slate)
    {
        return;
    }
    if (QMdiArea* area = qobject_cast<QMdiArea*>(widget))
    {
        // The same colour as ekvdark_defaultWindowBackground in the colour tables, used for slate
        // too.
        area->setBackground(QBrush(correctGamma(QColor(50, 57, 60))));
    }
}

void EkvStyle::polish(QPalette& palette)
{
    QProxyStyle::polish(palette);
}

void EkvStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    if (element == PE_FrameFocusRect)
    {
        // No look shows a focus rectangle.
        return;
    }
    if (element == PE_IndicatorMenuCheckMark && mLook == EkvStyleLook_Slate)
    {
        const QPixmap checkMark(QString::fromLatin1(kSlateCheckMark));
        // Drawn in the image's own size, 5 right of and 2 below the option's corner.
        painter->drawPixmap(option->rect.left() + 5, option->rect.top() + 2, checkMark);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void EkvStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
}

void EkvStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int EkvStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int EkvStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const
{
    if (hint == SH_EtchDisabledText)
    {
        // Disabled text is drawn flat, without the etched second copy.
        return 0;
    }
    if (hint == SH_ComboBox_Popup)
    {
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QColor EkvStyle::correctGamma(QColor color)
{
    // The window thread is the only caller, so the value needs no lock.
    static float gammaValue = 0.0f;
    // Zero stands for "not read yet".
    if (gammaValue == 0.0f)
    {
        char key[32];
        // The display's id as eight hex digits begins the key: id 26 gives "0000001A-targetGamma",
        // 20 characters, well within the buffer.
        std::snprintf(key, sizeof(key), "%08X-targetGamma",
                      static_cast<unsigned>(DisplayPreferences::MainDisplayID()));
        const std::optional<float> target = DisplayPreferences::CopyFloatValue(key, kColorSyncDomain);
        if (!target.has_value())
        {
            // Remembering a default keeps later calls from asking the preferences again; being
            // above 2, it leaves colours as they are.
            gammaValue = 2.2f;
            return color;
        }
        gammaValue = *target;
    }
    if (gammaValue < 2.0f)
    {
        // A factor of 115 raises the brightness by 15 percent: a grey of 100 becomes 115.
        return color.lighter(115);
    }
    return color;
}

QColor EkvStyle::colorWithName(QString lookName, QString colorName)
{
    std::span<const EkvStyleColor> table;
    // The look names are compared in their translated form, so callers have to pass the translated
    // name. Any other name leaves the table empty and the result invalid.
    if (lookName == QCoreApplication::translate("EkvStyle", "dark"))
    {
        table = EkvStyleLookDarkColorTable;
    }
    else if (lookName == QCoreApplication::translate("EkvStyle", "slate"))
    {
        table = EkvStyleLookSlateColorTable;
    }
    for (const EkvStyleColor& entry : table)
    {
        if (colorName == QLatin1String(entry.name))
        {
            return correctGamma(entry.color);
        }
    }
    return QColor();
}

QString EkvStyle::getStyleSheet()
{
    const char* path = nullptr;
    std::span<const EkvStyleColor> table;
    switch (mLook)
    {
    case EkvStyleLook_Grey:
        // Grey has no colour table, so its sheet is returned without replacements.
        path = ":/ekvapp/styles/grey.css";
        break;
    case EkvStyleLook_Dark:
        path = ":/ekvapp/styles/dark.css";
        table = EkvStyleLookDarkColorTable;
        break;
    case EkvStyleLook_Slate:
        path = ":/ekvapp/styles/slate.css";
        table = EkvStyleLookSlateColorTable;
        break;
    default:
        return QString();
    }

    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        return QString();
    }
    QByteArray bytes = file.readAll();
    // The sheet ends at the first null byte; anything behind it is dropped.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
    {
        bytes.truncate(end);
    }
    QString sheet = QString::fromUtf8(bytes);

    // The table's order matters, because replace() also hits a name inside a longer one. Were
    // ekvdark_defaultTextColor replaced first, ekvdark_defaultTextColorBright would turn into
    // "rgb(135,150,166)Bright".
    for (const EkvStyleColor& entry : table)
    {
        const QColor color = correctGamma(entry.color);
        QString text;
        if (color.alpha() == 255)
        {
            text = QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
        }
        else
        {
            // Alpha is written on the scale of 0 to 255: ekvdark_charcoalGreyColorAlpha100 becomes
            // rgba(27,32,36,100) when gamma changes nothing.
            text = QStringLiteral("rgba(%1,%2,%3,%4)")
                       .arg(color.red())
                       .arg(color.green())
                       .arg(color.blue())
                       .arg(color.alpha());
        }
        sheet.replace(QLatin1String(entry.name), text, Qt::CaseSensitive);
    }
    return sheet;
}

QString EkvStyle::getEkvLookName(QString styleSheet)
{
    const QStringList lines = styleSheet.split(QStringLiteral("\n"));
    if (lines.size() > 2)
    {
        return QString(lines.at(1)).remove(QStringLiteral("NAME="));
    }
    return QString();
}

#include "platform/message_text.h"

#include <QMessageBox>

namespace bm {

void SetUnbrokenText(QMessageBox& box, const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Rich text with white-space:pre: lines end only where the text ends
    // them, and runs of blanks stay as wide as they are.
    QString html = lines.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    box.setTextFormat(Qt::RichText);
    box.setText(QStringLiteral("<p style=\"white-space:pre\">") + html + QStringLiteral("</p>"));
}

}  // namespace bm

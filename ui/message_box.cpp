// SPDX-License-Identifier: MIT
#include "ui/message_box.h"

#include <QMessageBox>
#include <QString>

#include "ui/qt_text.h"

// Turns a core message into a QMessageBox: the texts become QStrings, the style picks icon and
// buttons, and exec() blocks until the player closes the box. Which button closed it is not passed
// back, so a caller cannot tell Cancel from OK.
void ShowMessageBox(QWidget* parent, std::string_view text, MessageStyle style,
                    std::string_view title) {
    QString body = Utf8ToQString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString caption = Utf8ToQString(title);

    // OkOnly keeps these starting values, no icon and a lone OK button; the other styles change
    // only what differs.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (style) {
        case MessageStyle::OkOnly:
            break;
        case MessageStyle::OkOnlyCritical:
            icon = QMessageBox::Critical;
            break;
        case MessageStyle::OkCancelExclamation:
            icon = QMessageBox::Warning;
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
    }

    QMessageBox box(icon, caption, body, buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Messages carry file names from the data; markup in them is shown, never rendered.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

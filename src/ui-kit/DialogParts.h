#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Building blocks shared by the fixed-size dialogs: the segment dialog, the settings dialogs
// and the update window.
namespace DialogParts {

// A fixed-size, application-modal dialog with only a close button in its title bar,
// destroyed when it closes so the next reference builds a fresh one.
void setUpFixedDialog(QDialog* dialog, const char* name, const QString& title, QSize size);

// A label that shows its text as plain text.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& place);

} // namespace DialogParts

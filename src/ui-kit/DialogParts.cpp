/*
 * Creates the pieces of fixed-size dialogs at explicit positions, without layouts. Labels and
 * buttons belong to the parent they are given, and their object names let them be found by name.
 */
#include "ui-kit/DialogParts.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace DialogParts {

void setUpFixedDialog(QDialog* dialog, const char* name, const QString& title, QSize size) {
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    // CustomizeWindowHint switches off the default title bar hints, so the title and close button
    // have to be requested explicitly.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setFixedSize(size);
    dialog->setWindowModality(Qt::ApplicationModal);
    // The dialog must be created with new, and pointers to it dangle after closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Labels show names from documents and versions from the update feed: as written, never as
    // markup that could break lines or load pictures.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setAlignment(alignment);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    // Buttons in a QDialog are auto-default otherwise, and Enter would press one that nobody
    // chose.
    button->setAutoDefault(false);
    return button;
}

} // namespace DialogParts

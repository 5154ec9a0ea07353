#pragma once

#include <QVariantMap>
#include <QWidget>
#include <optional>

class ColorSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A segment as the inspector holds it: "seconds", "description", "annotation", "notes",
// "useAnnotation", "colorBackground", "colorText". No value stands for none.
using SegmentDictionary = std::optional<QVariantMap>;

// The side-panel inspector: edits the selected segment in place beside the clock.
class contInspector : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{400, 686};

    explicit contInspector(QWidget* parent = nullptr);

    // Equal when both are none, or both hold the same keys with equal values (numbers by value).
    static bool CompareDictionaries(const SegmentDictionary& first,
                                    const SegmentDictionary& second);

    // Takes the inspector out of the main window and ends it (no question asked).
    void Close();
    // Applies the inspector's values to the list's selected row; false when refused.
    bool saveSegment();

    SegmentDictionary originalData;
    SegmentDictionary newData;

    QComboBox* popMins = nullptr;
    QComboBox* popSecs = nullptr;
    QLineEdit* txtDescription = nullptr;
    QPlainTextEdit* txtAnnotation = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QCheckBox* chkShowAnnotation = nullptr;
    ColorSwatch* btnColor = nullptr;
    ColorSwatch* btnTextColor = nullptr;
    QLabel* lblClose = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnUpdate = nullptr;
};

// Keyboard filter of the number fields: digits and backspace, nothing else that types a character.
#pragma once
#include <QObject>

// Whether a typed character reaches the field (backspace and '0'..'9').
bool numericFilterAccepts(char16_t c);

class NumericEntryFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Where each parameter lives in the main window: its field and its caption label, by parameter
// (an index into the parameter table, which names parameters by block and key only). The one
// place outside the designer's file that knows these names.
#pragma once
#include "core/params/paramtable.h"
#include <QHash>
#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class QPushButton;

// Every named control, menu and menu entry of a window, by its designer name.
class ControlIndex : public QObject
{
    Q_OBJECT
public:
    explicit ControlIndex(QObject &window);
    QObject *object(const QString &name) const { return byName_.value(name); }
    QWidget *widget(const QString &name) const;
    QLineEdit *edit(const char *name) const;
    QComboBox *combo(const char *name) const;

private:
    QHash<QString, QObject *> byName_;
};

namespace controlmap {

// The designed help icons Image1..Image23 and number fields Edit1..Edit31.
inline constexpr int HelpIcons = 23;
inline constexpr int NumberFields = 31;

} // namespace controlmap

// Help number shown by the help icon ImageN (N = 1..HelpIcons).
int helpIconNumber(int image);

namespace controlmap {

// The designer's name of the parameter's field ("Edit1", "ComboBox3").
const char *fieldName(int parameter);
inline const char *fieldName(const params::Parameter &p) { return fieldName(int(&p - params::Parameters.data())); }
// The field itself.
QWidget *field(const ControlIndex &controls, int parameter);
// The label that names the field (an assist level: its row's label); nullptr for a level's
// speed limit, which shares its row's.
QLabel *captionLabel(const ControlIndex &controls, int parameter);
// The parameter whose field is this widget or holds it (a list's own line edit); -1 for none.
int parameterOf(const ControlIndex &controls, const QWidget *widget);

// The parameter's caption as its page shows it now, in the current language, without the
// closing colon: "Limited Current(A)", for an assist level "Assit3 Limit Current(%)".
QString caption(const ControlIndex &controls, int parameter);

// The three blocks with their pages' Read and Write buttons (the page itself is
// params::pageIndex), and the buttons of all three: the one table of which button moves
// which block.
struct BlockControls {
    std::uint8_t block;
    const char *read;  // the page's Read button
    const char *write; // the page's Write button
    const char *panel; // the panel that fills the page
};
extern const BlockControls BlockButtons[3];
inline constexpr const char ReadFlashButton[] = "BitBtn2";
inline constexpr const char WriteFlashButton[] = "BitBtn3";
// The row of a block; nullptr for another code.
const BlockControls *blockControls(std::uint8_t block);
// Every button that starts a transfer: the pages' Read and Write, Read Flash and Write Flash.
QList<QPushButton *> transferButtons(const ControlIndex &controls);

} // namespace controlmap

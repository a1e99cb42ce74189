/*
 * Ties the protocol's parameters and blocks to the widgets of the window through their object
 * names. ControlIndex gathers the window's named children once, when it is built, and the
 * controlmap functions look fields, labels and buttons up in it. A parameter's index leads to a
 * Place row, the row to an object name, and the name to a widget; parameterOf goes the other way
 * by trying the fields in turn. The tables are constant, so the index is the one thing that must
 * exist first, after the form's widgets have been created and named.
 */
#include "window/params/controlmap.h"
#include "core/link/frames.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

// Being a child of the window, the index is destroyed with it. Children without a name are
// skipped, and of several with the same name the first one found stays.
ControlIndex::ControlIndex(QObject &window) : QObject(&window)
{
    const auto named = window.findChildren<QObject *>();
    for (QObject *o : named)
        if (!o->objectName().isEmpty() && !byName_.contains(o->objectName()))
            byName_.insert(o->objectName(), o);
}

QWidget *ControlIndex::widget(const QString &name) const { return qobject_cast<QWidget *>(object(name)); }

// The cast yields null when the named object is of another class, so a combo box asked for here is
// not returned as an edit.
QLineEdit *ControlIndex::edit(const char *name) const { return qobject_cast<QLineEdit *>(object(QLatin1String(name))); }

QComboBox *ControlIndex::combo(const char *name) const
{
    return qobject_cast<QComboBox *>(object(QLatin1String(name)));
}

namespace controlmap {

namespace {
// Block and key together identify the parameter; field and label are object names matched as text
// at run time, so renaming a widget in the form needs the same change here.
struct Place {
    std::uint8_t block;
    const char *key;
    const char *field;
    const char *label; // nullptr: the assist levels' speed limits
};

constexpr std::uint8_t B = 0x52, P = 0x53, T = 0x54;
// The key alone is not enough: DA, SL and SC each occur under both P and T. The ALBP rows carry no
// label because each shares its level's row label with the ALC row.
constexpr Place Places[] = {
    {B, "LBP", "ComboBox3", "Label12"}, {B, "LC", "Edit1", "Label13"},      {B, "ALC0", "Edit2", "Label16"},
    {B, "ALC1", "Edit3", "Label17"},    {B, "ALC2", "Edit4", "Label18"},    {B, "ALC3", "Edit5", "Label19"},
    {B, "ALC4", "Edit6", "Label20"},    {B, "ALC5", "Edit7", "Label21"},    {B, "ALC6", "Edit8", "Label22"},
    {B, "ALC7", "Edit9", "Label23"},    {B, "ALC8", "Edit10", "Label24"},   {B, "ALC9", "Edit11", "Label25"},
    {B, "ALBP0", "Edit12", nullptr},    {B, "ALBP1", "Edit13", nullptr},    {B, "ALBP2", "Edit14", nullptr},
    {B, "ALBP3", "Edit15", nullptr},    {B, "ALBP4", "Edit16", nullptr},    {B, "ALBP5", "Edit17", nullptr},
    {B, "ALBP6", "Edit18", nullptr},    {B, "ALBP7", "Edit19", nullptr},    {B, "ALBP8", "Edit20", nullptr},
    {B, "ALBP9", "Edit21", nullptr},    {B, "WD", "ComboBox4", "Label26"},  {B, "SMM", "ComboBox5", "Label27"},
    {B, "SMS", "Edit22", "Label28"},    {P, "PT", "ComboBox6", "Label29"},  {P, "DA", "ComboBox7", "Label30"},
    {P, "SL", "ComboBox8", "Label31"},  {P, "SSM", "ComboBox9", "Label33"}, {P, "WM", "ComboBox10", "Label35"},
    {P, "SC", "Edit23", "Label32"},     {P, "SDN", "Edit24", "Label34"},    {P, "TS", "Edit25", "Label36"},
    {P, "CD", "Edit26", "Label37"},     {P, "SD", "Edit27", "Label38"},     {P, "KC", "Edit31", "Label45"},
    {T, "SV", "Edit28", "Label39"},     {T, "EV", "Edit29", "Label40"},     {T, "MODE", "ComboBox11", "Label41"},
    {T, "DA", "ComboBox12", "Label42"}, {T, "SL", "ComboBox13", "Label43"}, {T, "SC", "Edit30", "Label44"},
};

const Place *placeOf(int parameter) { return params::rowFor(std::span<const Place>(Places), parameter); }

QString labelText(const ControlIndex &controls, const QString &name)
{
    const auto *label = qobject_cast<QLabel *>(controls.widget(name));
    QString text = label ? label->text().simplified() : QString();
    // Trimming comes after the colons are gone, since "Level :" would otherwise keep its space.
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}
} // namespace

const char *fieldName(int parameter)
{
    const Place *place = placeOf(parameter);
    return place ? place->field : "";
}

QWidget *field(const ControlIndex &controls, int parameter)
{
    return controls.widget(QLatin1String(fieldName(parameter)));
}

QLabel *captionLabel(const ControlIndex &controls, int parameter)
{
    const Place *place = placeOf(parameter);
    return place && place->label ? qobject_cast<QLabel *>(controls.widget(QLatin1String(place->label))) : nullptr;
}

// The ancestor test lets a widget inside a field count as the field, such as the line edit within
// an editable combo box. Null or an unrelated widget gives -1.
int parameterOf(const ControlIndex &controls, const QWidget *widget)
{
    for (int i = 0; widget && i < int(params::Parameters.size()); ++i) {
        const QWidget *f = field(controls, i);
        if (f && (f == widget || f->isAncestorOf(widget)))
            return i;
    }
    return -1;
}

QString caption(const ControlIndex &controls, int parameter)
{
    const params::Parameter &p = params::Parameters[parameter];
    const bool current = std::strncmp(p.key, "ALC", 3) == 0, speed = std::strncmp(p.key, "ALBP", 4) == 0;
    if (!current && !speed) {
        const QLabel *label = captionLabel(controls, parameter);
        const QString text = label ? labelText(controls, label->objectName()) : QString();
        return text.isEmpty() ? QString::fromLatin1(p.name) : text;
    }
    // The assist levels: the level's row and the column, current or speed.
    const int level = QByteArray(p.key + (current ? 3 : 4)).toInt();
    const QString row = labelText(controls, QStringLiteral("Label%1").arg(16 + level));
    const QString column = labelText(controls, current ? QStringLiteral("Label14") : QStringLiteral("Label15"));
    return row.isEmpty() ? QString::fromLatin1(p.name) : row + QLatin1Char(' ') + column;
}

// Read comes before write in each row, and the button numbers do not follow that order: 5 reads
// and 4 writes, but 6 reads and 7 writes.
const BlockControls BlockButtons[3] = {
    {frames::BasicCode, "BitBtn5", "BitBtn4", "Panel3"},
    {frames::PedalAssistCode, "BitBtn6", "BitBtn7", "Panel4"},
    {frames::ThrottleCode, "BitBtn8", "BitBtn9", "Panel5"},
};

const BlockControls *blockControls(std::uint8_t block)
{
    for (const BlockControls &row : BlockButtons)
        if (row.block == block)
            return &row;
    return nullptr;
}

// A name that finds no push button stays in the list as null, and Transfers::updateControls uses
// each entry directly, so all these names must exist in the form.
QList<QPushButton *> transferButtons(const ControlIndex &controls)
{
    auto button = [&controls](const char *name) {
        return qobject_cast<QPushButton *>(controls.widget(QLatin1String(name)));
    };
    QList<QPushButton *> buttons;
    for (const BlockControls &row : BlockButtons)
        buttons << button(row.read) << button(row.write);
    buttons << button(ReadFlashButton) << button(WriteFlashButton);
    return buttons;
}

} // namespace controlmap

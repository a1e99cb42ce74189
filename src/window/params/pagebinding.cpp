// Between the page controls and the parameter table: what a control holds, and setting it.
#include "window/params/pagebinding.h"
#include "window/params/controlmap.h"
#include <QComboBox>
#include <QLineEdit>

namespace pagebinding {

int selectedIndex(const QComboBox *c)
{
    if (!c->isEditable())
        return c->currentIndex();
    // Typing in an editable list changes its text but can leave currentIndex at the entry chosen
    // before, so that index counts only while its entry's text equals the text shown.
    const QString text = c->currentText();
    if (c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == text)
        return c->currentIndex();
    // The whole text must match, in upper or lower case alike. If "20" is an entry and "17" is
    // not, typing "20" gives its index and "17" gives -1.
    return c->findText(text, Qt::MatchFixedString);
}

params::FieldValue readField(const ControlIndex &controls, const params::Parameter &p)
{
    if (p.kind == params::Kind::Number)
        return {controls.edit(controlmap::fieldName(p))->text(), -1};
    const QComboBox *c = controls.combo(controlmap::fieldName(p));
    return {c->currentText(), selectedIndex(c)};
}

void writeField(const ControlIndex &controls, const params::Parameter &p, const params::FieldValue &v)
{
    if (p.kind == params::Kind::Number) {
        controls.edit(controlmap::fieldName(p))->setText(v.text);
        return;
    }
    QComboBox *c = controls.combo(controlmap::fieldName(p));
    if (p.kind == params::Kind::ListByText && p.coding == params::Coding::Plain) {
        // Selecting an entry also rewrites the edit text, so the text is set last. A text that is
        // no entry gives -1 here and still shows in an editable list.
        c->setCurrentIndex(c->findText(v.text));
        c->setEditText(v.text);
        return;
    }
    // An index outside the list selects nothing: in a list of three entries, 3 becomes -1.
    c->setCurrentIndex(v.index >= 0 && v.index < c->count() ? v.index : -1);
    // Leaves no typed text behind that readField would return along with -1.
    if (c->currentIndex() < 0 && c->isEditable())
        c->setEditText(QString());
}

params::EncodedBlock encodePage(const ControlIndex &controls, std::uint8_t block)
{
    return params::encodeBlock(block, [&controls](const params::Parameter &p) { return readField(controls, p); });
}

void decodePage(const ControlIndex &controls, std::uint8_t block, const QByteArray &data)
{
    params::decodeBlock(block, data, [&controls](const params::Parameter &p, const params::FieldValue &v) {
        writeField(controls, p, v);
    });
}

params::ParameterSet pageSet(const ControlIndex &controls)
{
    params::ParameterSet set;
    // The loop index is both the place in the table and the key in the set; showSet relies on the
    // same numbering.
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        set.set(i, readField(controls, params::Parameters[i]));
    return set;
}

void showSet(const ControlIndex &controls, const params::ParameterSet &set)
{
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        writeField(controls, params::Parameters[i], set.value(i));
}

} // namespace pagebinding

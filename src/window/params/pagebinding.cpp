// Between the page controls and the parameter table: what a control holds, and setting it.
#include "window/params/pagebinding.h"
#include "window/params/controlmap.h"
#include "window/app/tform1.h"
#include <QComboBox>
#include <QLineEdit>

namespace pagebinding {

int selectedIndex(const QComboBox *c)
{
    if (!c->isEditable())
        return c->currentIndex();
    const QString text = c->currentText();
    // Typing in an editable list can leave the current index on the old entry, so the index counts
    // only while its text is still the one shown. This also keeps the chosen entry when two have
    // the same text.
    if (c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == text)
        return c->currentIndex();
    // MatchFixedString ignores case, so "abc" selects an entry "ABC"; no match gives -1.
    return c->findText(text, Qt::MatchFixedString);
}

params::FieldValue readField(const TForm1 &form, const params::Parameter &p)
{
    // A number has no list entry, hence the index -1; its text goes on as typed, unchecked.
    if (p.kind == params::Kind::Number)
        return {form.parts().controls().edit(controlmap::fieldName(p))->text(), -1};
    const QComboBox *c = form.parts().controls().combo(controlmap::fieldName(p));
    return {c->currentText(), selectedIndex(c)};
}

void writeField(TForm1 &form, const params::Parameter &p, const params::FieldValue &v)
{
    if (p.kind == params::Kind::Number) {
        form.parts().controls().edit(controlmap::fieldName(p))->setText(v.text);
        return;
    }
    QComboBox *c = form.parts().controls().combo(controlmap::fieldName(p));
    // Here the text is the value and need not be in the list. Selecting comes first, since it
    // replaces the text of an editable list; setEditText then shows a value that findText answered
    // with -1.
    if (p.kind == params::Kind::ListByText && p.coding == params::Coding::Plain) {
        c->setCurrentIndex(c->findText(v.text));
        c->setEditText(v.text);
        return;
    }
    // An index outside the list selects nothing: with 5 entries, 0 to 4 are taken and 5 becomes
    // -1.
    c->setCurrentIndex(v.index >= 0 && v.index < c->count() ? v.index : -1);
    // Emptied, so that text typed earlier cannot be read back as the value.
    if (c->currentIndex() < 0 && c->isEditable())
        c->setEditText(QString());
}

params::EncodedBlock encodePage(const TForm1 &form, std::uint8_t block)
{
    return params::encodeBlock(block, [&form](const params::Parameter &p) { return readField(form, p); });
}

void decodePage(TForm1 &form, std::uint8_t block, const QByteArray &data)
{
    params::decodeBlock(block, data, [&form](const params::Parameter &p, const params::FieldValue &v) { writeField(form, p, v); });
}

params::ParameterSet pageSet(const TForm1 &form)
{
    params::ParameterSet set;
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        set.set(i, readField(form, params::Parameters[i]));
    return set;
}

void showSet(TForm1 &form, const params::ParameterSet &set)
{
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        writeField(form, params::Parameters[i], set.value(i));
}

} // namespace pagebinding

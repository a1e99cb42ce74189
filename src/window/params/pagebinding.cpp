// Between the page controls and the parameter table: what a control holds, and setting it.
#include "window/params/controlmap.h"
#include "window/app/tform1.h"
#include "ui_tform1.h"

namespace {
// The selected entry as the user sees it: typing an entry's text selects that entry,
// typing anything else selects none.
int comboIndex(const QComboBox *c)
{
    if (!c->isEditable())
        return c->currentIndex();
    const QString text = c->currentText();
    if (c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == text)
        return c->currentIndex();
    return c->findText(text, Qt::MatchFixedString);
}
} // namespace

int TForm1::languageIndex() const
{
    return comboIndex(ui()->cl_box);
}

params::FieldValue TForm1::readField(const params::Parameter &p) const
{
    if (p.kind == params::Kind::Number)
        return {edit(controlmap::fieldName(p))->text(), -1};
    const QComboBox *c = combo(controlmap::fieldName(p));
    return {c->currentText(), comboIndex(c)};
}

void TForm1::writeField(const params::Parameter &p, const params::FieldValue &v)
{
    if (p.kind == params::Kind::Number) {
        edit(controlmap::fieldName(p))->setText(v.text);
        return;
    }
    QComboBox *c = combo(controlmap::fieldName(p));
    if (p.kind == params::Kind::ListByText && p.coding == params::Coding::Plain) {
        c->setCurrentIndex(c->findText(v.text));
        c->setEditText(v.text);
        return;
    }
    c->setCurrentIndex(v.index >= 0 && v.index < c->count() ? v.index : -1);
    if (c->currentIndex() < 0 && c->isEditable())
        c->setEditText(QString());
}

params::EncodedBlock TForm1::encodePage(std::uint8_t block) const
{
    return params::encodeBlock(block, [this](const params::Parameter &p) { return readField(p); });
}

void TForm1::decodePage(std::uint8_t block, const QByteArray &data)
{
    params::decodeBlock(block, data, [this](const params::Parameter &p, const params::FieldValue &v) { writeField(p, v); });
}

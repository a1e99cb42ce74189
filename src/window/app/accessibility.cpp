#include "window/app/accessibility.h"
#include "core/link/frames.h"
#include "core/params/paramtable.h"
#include "ui_tform1.h"
#include "window/app/clickableimage.h"
#include "window/app/keyboard.h"
#include "window/app/notebook.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <cstring>

namespace accessibility {

namespace {
// A picture that takes the focus is a button to a screen reader, with "Press" as its action.
class PictureButton : public QAccessibleWidget
{
public:
    explicit PictureButton(QWidget *w) : QAccessibleWidget(w, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    // A picture that takes no focus is only a picture.
    QAccessible::Role role() const override
    {
        return widget()->focusPolicy() != Qt::NoFocus ? QAccessible::Button : QAccessible::Graphic;
    }
    QStringList actionNames() const override
    {
        return widget()->focusPolicy() != Qt::NoFocus ? QStringList{pressAction()} : QStringList{};
    }
    // The designed tooltips ("Nr.1 Low Battery", "Help picture") are English whatever the
    // language: the description is only the one given in the current language.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && widget()->focusPolicy() != Qt::NoFocus)
            emit static_cast<ClickableImage *>(widget())->clicked();
    }
};

// A list is named by its caption (its accessible name) and shows its entry as Qt's own combo
// box interface does: as its value, with the popup list (the entry selected in it) and, for a
// list that takes typed text, its line edit as children. Qt's own interface on this platform
// reads the entry as the name, so the caption would never be heard.
class NamedList : public QAccessibleWidget
{
public:
    // Made when assistive technology first asks: from then on the popup's list follows each new
    // entry at once, so that its selection is announced.
    explicit NamedList(QWidget *w) : QAccessibleWidget(w, QAccessible::ComboBox)
    {
        auto *box = static_cast<QComboBox *>(w);
        QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] { selectEntry(box); });
    }
    QComboBox *list() const { return static_cast<QComboBox *>(widget()); }
    static void selectEntry(QComboBox *box)
    {
        QItemSelectionModel *selection = box->view()->selectionModel();
        const QModelIndex current = box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex());
        if (!selection)
            return;
        if (!current.isValid())
            selection->clearSelection();
        else if (!selection->isSelected(current) || selection->currentIndex() != current)
            selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !list()->accessibleName().isEmpty())
            return list()->accessibleName();
        if (t == QAccessible::Value || t == QAccessible::Name)
            return entry();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.editable = list()->isEditable();
        return s;
    }
    int childCount() const override { return list()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0) {
            // The popup's list holds the entry as its selected item, also while it is closed.
            selectEntry(list());
            return QAccessible::queryAccessibleInterface(list()->view());
        }
        if (index == 1 && list()->isEditable())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (list()->isEditable() && child->object() == list()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (list()->isEditable()
            && list()->lineEdit()->rect().contains(list()->lineEdit()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }
    // An editable list is its line edit's focus proxy: the line edit is what has the focus.
    QAccessibleInterface *focusChild() const override
    {
        return list()->isEditable() ? QAccessible::queryAccessibleInterface(list()->lineEdit()) : nullptr;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == showMenuAction() || action == pressAction())
            return {QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText)};
        return {};
    }

private:
    QString entry() const { return list()->isEditable() ? list()->lineEdit()->text() : list()->currentText(); }
};

// A label is read by its caption. Its tooltip is the designer's hint ("Label 26") and never
// its description; Qt's own interface would read it as one.
class CaptionLabel : public QAccessibleWidget
{
public:
    explicit CaptionLabel(QWidget *w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        auto *label = static_cast<QLabel *>(widget());
        if (t == QAccessible::Description)
            return label->accessibleDescription();
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (!label->accessibleName().isEmpty())
            return label->accessibleName();
        QString shown = label->text();
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown))) {
            QTextDocument doc;
            doc.setHtml(shown);
            shown = doc.toPlainText();
        }
        return withoutAccelerator(shown).trimmed();
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto rels = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            if (QWidget *buddy = static_cast<QLabel *>(widget())->buddy())
                rels.append({QAccessible::queryAccessibleInterface(buddy), QAccessible::Labelled});
        return rels;
    }
};

// The Save and Load windows are dialogs to a screen reader, named by their title.
class FileDialogWindow : public QAccessibleWidget
{
public:
    explicit FileDialogWindow(QWidget *w) : QAccessibleWidget(w, QAccessible::Dialog) {}
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Made when first asked for, perhaps before the list has its name: it reads the name then.
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new NamedList(static_cast<QWidget *>(object));
    // Made whatever its focus is now: an interface lives as long as its widget.
    if (className == QLatin1String("ClickableImage") && object && object->isWidgetType())
        return new PictureButton(static_cast<QWidget *>(object));
    if (className == QLatin1String("QLabel") && object && object->isWidgetType())
        return new CaptionLabel(static_cast<QWidget *>(object));
    if (className == QLatin1String("FileWindow") && object && object->isWidgetType())
        return new FileDialogWindow(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installFactory()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(factory);
    installed = true;
}

void nameControls(const Controls &form)
{
    form.window.setAccessibleName(QStringLiteral("Ostrel QRDxx Controller System"));
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        QWidget *field = controlmap::field(form.controls, i);
        if (!field)
            continue;
        const QString caption = controlmap::caption(form.controls, i);
        field->setAccessibleName(caption);
        if (auto *list = qobject_cast<QComboBox *>(field); list && list->lineEdit())
            list->lineEdit()->setAccessibleName(caption);
        if (QLabel *label = controlmap::captionLabel(form.controls, i))
            label->setBuddy(field);
    }
    // The help icons by the parameter they explain, the cameras by what they do.
    for (int image = 1; image <= controlmap::HelpIcons; ++image) {
        auto *icon = qobject_cast<ClickableImage *>(form.controls.widget(QStringLiteral("Image%1").arg(image)));
        if (!icon)
            continue;
        const int help = helpIconNumber(image);
        QString about;
        for (int i = 0; i < int(params::Parameters.size()) && about.isEmpty(); ++i)
            if (params::Parameters[i].help == help)
                about = controlmap::caption(form.controls, i);
        if (help == 3) // the assist levels: both columns
            about = form.text("ui_assist_levels");
        icon->setFocusPolicy(Qt::StrongFocus);
        icon->setAccessibleName(form.text("ui_help_for").arg(about));
        icon->setAccessibleDescription(form.language.helpText(help).section(QLatin1Char('\n'), 0, 0).trimmed());
    }
    // The cameras by what they do, and of which page (their designed tooltip is English).
    const char *const cameras[] = {"Image24", "Image25", "Image26"};
    for (int page = 0; page < 3; ++page)
        if (QWidget *w = form.controls.widget(QLatin1String(cameras[page]))) {
            w->setFocusPolicy(Qt::StrongFocus);
            w->setAccessibleName(form.text("ui_screenshot"));
            w->setAccessibleDescription(form.notebook.blockCaption(frames::Blocks[page]));
        }
    // The pages' own panels take the focus for the wheel: named by their page.
    for (int page = 0; page < 3; ++page)
        if (QWidget *panel = form.controls.widget(QStringLiteral("Panel%1").arg(page + 3)))
            panel->setAccessibleName(form.notebook.blockCaption(frames::Blocks[page]));
    // The lists of the right-hand panel by the labels beside them (not by the entry they show).
    Ui::TForm1 &u = form.ui;
    const std::pair<QLabel *, QComboBox *> panelLists[] = {{u.Label46, u.cl_box},
                                                           {u.Label4, u.ComboBox1},
                                                           {u.Label5, u.ComboBox2}};
    for (const auto &[label, list] : panelLists) {
        QString caption = withoutAccelerator(label->text()).simplified();
        while (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        label->setBuddy(list);
        list->setAccessibleName(caption.trimmed());
        if (list->lineEdit())
            list->lineEdit()->setAccessibleName(caption.trimmed());
    }
    u.Memo1->setAccessibleName(form.text("ui_help_text"));
    u.Button4->setAccessibleName(form.text("ui_next_help"));
    if (QWidget *picture = form.controls.widget(QStringLiteral("Image27"))) {
        picture->setFocusPolicy(Qt::StrongFocus);
        picture->setAccessibleName(form.text("ui_help_picture"));
    }
}

} // namespace accessibility

// The help area on the Help page (Memo1): whether it is on show, what it shows, and the help and
// FAQ texts of the current language. The one owner of the area's visibility: a transfer that
// wants the pages seen hides it, a help text asked for shows it; the others ask here.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class QPlainTextEdit;
class QWidget;

class HelpArea : public QObject
{
    Q_OBJECT
public:
    static constexpr int HelpTexts = 23; // help texts 1..23, one for each help icon
    static constexpr int FaqTexts = 4;   // FAQ entries 1..4

    // saveButton: the "Save" of the text export, on show only with it.
    HelpArea(QPlainTextEdit *memo, QWidget *saveButton, QObject *parent = nullptr);

    void show();
    void hide();
    bool shown() const;
    // A text asked for: shown, even after a transfer hid the area (CR LF read as one line end).
    void showText(const QString &text);
    // The area's text; on show or not as it was.
    void setText(const QString &text);
    void setLines(const QStringList &lines);
    void appendLine(const QString &line);
    QString text() const;
    // The text as typed, with the line ends of the document (for saving a help text).
    QString rawText() const;
    void clear();
    // The text export's Save button, on show with it.
    void offerSave(bool offered);
    void takeFocus();

    // The help and FAQ texts of the language, by number (1..23, 1..4).
    void setHelpText(int number, const QString &text) { help_[number] = text; }
    void setFaqText(int k, const QString &text) { faq_[k] = text; }
    const QString &helpText(int number) const { return help_[number]; }
    const QString &faqText(int k) const { return faq_[k]; }

private:
    QPlainTextEdit *memo_;
    QWidget *saveButton_;
    std::array<QString, HelpTexts + 1> help_;
    std::array<QString, FaqTexts + 1> faq_;
};

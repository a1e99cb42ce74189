// The language directory beside the program: which folder a language index reads,
// the stored language choice, and the two ways a text file becomes one text.
#pragma once
#include "core/paths/places.h"
#include <QByteArray>
#include <QList>
#include <QString>

namespace lang {

// Folder name of a language index; anything outside 0..8 reads the German folder.
QString LanguageFolder(int languageIndex);

// Each line stripped of codes 0..32 at both ends, the lines joined with nothing between.
QString oneLineText(const QByteArray &bytes);
// Each line unchanged, followed by CR LF (the last line too).
QString blockText(const QByteArray &bytes);

// A help or FAQ text file as the Help page edits it: its lines joined by LF (a byte-order
// mark dropped), and the line end of each line ("" for a last line without one).
struct EditableText {
    QString text;
    QList<QByteArray> lineEnds;
};
EditableText editableText(const QByteArray &bytes);
// What saving an edited text writes: the byte-order mark, then each line with the line end
// the loaded file had at that line. Lines beyond the loaded ones end like its first line
// (CR LF when it had none); the last line ends as the file's last line did. So a file
// loaded and saved unedited keeps its text and line ends, and an empty one gets nothing
// but the mark.
QByteArray savedTranslationFile(const QString &text, const QList<QByteArray> &lineEnds);

// File bytes, or empty when there is no such file. An existing file that cannot be
// read raises InOutError. A UTF-8 byte-order mark at the start is dropped.
QByteArray readTextFile(const QString &path);

// The language pack's files are looked up through the program's places: a user's edited
// copy first, then the installed one.
int ReadLanguageIndex(const places::Places &places);              // 1 when there is no file or no index 0..8 in it
void WriteLanguageIndex(const places::Places &places, int index); // InOutError on failure
QString ReadPackVersion(const places::Places &places);
QString ReadLabelText(const places::Places &places, int languageIndex, int n);
QString ReadKeyText(const places::Places &places, const QString &key, int languageIndex);
// A text of the window's additions in the language (its file "<key>.txt"); the built-in
// English for "org. English" and where the pack has no such text. Read once, then kept until
// forgetTexts().
QString uiText(const places::Places &places, const char *key, int languageIndex);
// The next uiText() reads its file again.
void forgetTexts();
// number < 100: help text nr<number>; number >= 100: FAQ text faq_nr<number - 100>.
QString ReadHelpText(const places::Places &places, int languageIndex, int number);

} // namespace lang

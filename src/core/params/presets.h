// Presets: a few values of a few blocks with a title, a description, an author and the
// controllers they fit, in a small file of their own (".qrdpreset"). Its sections are named
// "[Preset Basic]", "[Preset Pedal Assist]", "[Preset Throttle Handle]", so that a ".el"
// reader finds none of its own and takes it for no parameter file; a preset is never a full
// set. The values are written as a ".el" file stores them (a list by its position).
#pragma once
#include "core/params/parameterset.h"
#include "core/paths/places.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct ControllerIdentity;

namespace presets {

constexpr const char *Suffix = ".qrdpreset";
// A preset file is small; anything larger is something else.
constexpr qint64 MaxFileSize = qint64(64) * 1024;

// A preset's words in one language: its file may give each of them per language, as
// "Title[ger]=", "Description[french]=", "Author[tuerkisch]=" (the language pack's folders).
struct Words {
    QString title;
    QString description;
    QString author;
};

struct Preset {
    QString name; // the file's name without its suffix: what qrdctl apply takes
    QString path;
    bool shipped = false; // from the program's data, not the user's folder
    QString title;
    QString description;
    QString author;
    // Which controllers it fits; empty: any.
    QStringList models;   // "QR01"
    QStringList voltages; // the classes as the identity names them: "36V", "48V", "24-48V"
    int minCurrent = 0;   // the controller's maximum current, in A; 0: any
    int maxCurrent = 0;
    QList<int> parameters;            // the keys it sets, as indexes into params::Parameters, in file order
    params::ParameterSet values;      // their values (the others are of no meaning)
    QHash<QString, Words> translated; // by the language's folder ("ger"); an empty word: none given

    // Its words in the language of that folder: each one the file gives for it, the others as
    // written without a language.
    Words words(const QString &languageFolder) const;
};

struct LoadResult {
    std::optional<Preset> preset;
    QStringList problems; // why the file is refused, one reason a line
};

// Reads and checks a preset file: the [Preset] section, known sections and keys only, values
// that are numbers the controller takes and that pass the range checks, not every key.
LoadResult load(const QString &path);

// The folders looked in: the program's own presets, then the user's (in the data folder,
// beside the backups).
QString shippedFolder(const places::Places &places);
QString userFolder(const places::Places &places);

// Every preset that loads, the program's first, each group by name; a user's preset of the
// same name as a shipped one comes after it. refused, when given, gets the others' problems.
QList<Preset> list(const places::Places &places, QStringList *refused = nullptr);

// A preset by its name (the user's wins over a shipped one of that name) or by its file.
LoadResult find(const places::Places &places, const QString &nameOrFile);

// Why the preset does not fit that controller (its model, voltage class or maximum current,
// or a value the controller's limits refuse); empty when it fits.
QStringList misfits(const Preset &preset, const ControllerIdentity &identity);

// The base set with the preset's values put in; nothing else changes.
params::ParameterSet applied(const Preset &preset, const params::ParameterSet &base);

} // namespace presets

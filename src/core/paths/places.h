// Where every file of the program lives. Decided once at start:
//  - portable: the program's folder is writable, and everything (language pack, pictures,
//    settings, system.el, language.txt, screenshots) is beside the program;
//  - installed: the program's folder is not writable; read-only data comes from the install's
//    data folder, and what the program writes goes to the user's XDG folders.
// Backups of controller values always go to the user's data folder, so that removing or
// rebuilding a portable folder never takes them along.
#pragma once
#include <QString>

namespace places {

enum class Mode {
    Portable,
    Installed
};

struct Places {
    Mode mode = Mode::Portable;
    // Every folder ends with '/'.
    QString programDir;  // the program file's folder
    QString dataDir;     // read-only data: language/, pictures/, settings.ini, the default system.el
    QString configDir;   // the user's language.txt, system.el and settings.ini
    QString userDataDir; // the user's edited help texts (language/...)
    QString screenshotDir;
    QString backupDir; // empty when no home folder is known: no backups then
    QString homeDir;   // where the Save and Load windows start when installed

    // Everything beside the program.
    static Places portable(const QString &programDir, const QString &backupDir = {});
    // The install's data with the user's folders as QStandardPaths gives them.
    static Places installed(const QString &programDir, const QString &dataDir);
    // Portable when the language pack is beside the program and a file can be created there;
    // else installed, with the data folder <program>/../share/qrdcontroller (or the program's
    // own folder when only that holds the data).
    static Places decide(const QString &programDir);

    bool portableMode() const { return mode == Mode::Portable; }

    QString languageIndexFile() const { return configDir + QStringLiteral("language.txt"); }
    // The installed settings, then the user's (whose keys win); one file when portable.
    QString settingsFile() const { return dataDir + QStringLiteral("settings.ini"); }
    QString userSettingsFile() const;
    // The user's system.el when there is one, else the installed default.
    QString systemSetToRead() const;
    // A file of the language pack, relative to language/: the user's edited copy when there
    // is one, else the installed one.
    QString languageFile(const QString &relative) const;
    QString languageRoot() const { return dataDir + QStringLiteral("language/"); }
    QString userLanguageRoot() const { return userDataDir + QStringLiteral("language/"); }
    // Where a language file chosen from the pack is saved: the user's copy when installed.
    QString languageFileForWriting(const QString &chosen) const;
    // Where a set saved under a path is written: when installed, "system.el" saved in the
    // home folder or in the program's folders is the user's system.el in the config folder.
    QString parameterFileForWriting(const QString &chosen) const;
    QString picture(const QString &name) const { return dataDir + QStringLiteral("pictures/") + name; }
};

// Whether a new file can be created in the folder (nothing is left behind).
bool folderWritable(const QString &dir);

} // namespace places

// The program's settings ("settings.ini"), read by the window and by qrdctl alike.
#pragma once
#include "core/paths/places.h"
#include <QString>
#include <QStringList>

// The program's settings ("settings.ini"; when installed, the user's file overrides the
// installed one key by key), with built-in defaults.
struct ProgramSettings {
    QString linkCaption[4];
    QString linkAddress[4];
    QStringList extraPorts; // listed before the system's ports while they exist
    // An answer that has not come after this long ends the transfer (0: wait for ever).
    int answerTimeoutMs = 3000;
    bool answerTimeoutGiven = false; // the files name one
    // Ask before writing a block whose controller values were never read.
    bool confirmUnreadWrite = true;
    // Ask before closing with edits that were neither saved nor written.
    bool confirmDiscard = true;
    // List what a write will change and ask, when the controller's values are known.
    bool reviewBeforeWrite = true;
    // Read each acknowledged block back and compare it before the write counts.
    bool verifyAfterWrite = true;
    // Hold every answer to the framing learned from this controller; 0 takes them unchecked.
    bool checkAnswers = true;
    // Take an answer at its last byte once the controller's framing is known; 0 always waits
    // for the 100 ms of silence that end a chunk.
    bool endAtLastByte = true;
    // Read the blocks to write once more right before writing and write nothing when the
    // controller holds other values than the review compared against.
    bool recheckBeforeWrite = true;
    // The rider's region for the legal-limits guard ("eu", "us-20", ...; empty: none).
    QString region;

    static ProgramSettings load(const places::Places &places);
};

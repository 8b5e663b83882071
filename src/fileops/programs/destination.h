#pragma once

#include "programplace.h"

#include <QString>
#include <QStringList>

// Add's destination in the target folder: what is there before the copy, the spelling that is
// already on disk, and the undoing of a copy that failed.
namespace quenlo::programs {

// What of the destination was there before the copy, seen by walking down from the target
// folder without following links.
struct Destination {
    QString refusal; // a name on the way that is a link or a file
    bool categoryExisted = false;
    bool programExisted = false;
};

Destination inspectDestination(const ProgramPlace &place);

// What a failed copy created goes; a folder that was there before stays as it was.
void undoFailedCopy(const ProgramPlace &place, const Destination &before);

// Windows finds "Games" when "GAMES" is typed: the category and program folder as they are
// already spelt on disk, each by the one rule of names; the others as given.
ProgramPlace spelledAsOnDisk(const ProgramPlace &place);
// How `folder`, a real folder and not a link, already spells `name` by the one rule of names;
// `name` itself when nothing there answers to it.
QString spellingIn(const QString &folder, const QString &name);

// The record's file, copied under the name its source gives it, takes the name the record holds
// (NFC where the source was decomposed), so that the record and the disc agree byte for byte.
// False when the copied file is not there as a plain file or the record's name is taken.
bool renameCopiedFile(const ProgramPlace &place, const QString &copiedName, const QString &recordName);

} // namespace quenlo::programs

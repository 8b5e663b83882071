#pragma once

class QFileDialog;
class QModelIndex;
class QString;

// Qt's own file dialogs as a Russian user reads them: what Qt's translation leaves in English
// (a folder's type, sizes in "KiB") in Russian, and columns wide enough for the longer words.
namespace quenlo::filedialoglook {

// Once, when the dialog is made: types and sizes in Russian under a Russian locale.
void speakTheLocale(QFileDialog *dialog);
// What the size column shows for a row of the dialog's file model under a Russian locale.
QString shownSize(const QModelIndex &index);
// Each time a folder has been listed: the detail view's size, type and date columns as wide as
// their texts.
void fitColumns(QFileDialog *dialog);

// Both: the locale now, the columns after each listing.
void lookAfter(QFileDialog *dialog);

} // namespace quenlo::filedialoglook

#pragma once

#include "disc/burn/burnmedium.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace quenlo {

// What the user chose for writing the disc.
struct BurnChoice {
    QString drive;     // its address
    int speedKBps = 0; // 0: the fastest
    bool simulate = false;
    bool verify = true;
    QString label;
};

// The drive (with what it holds), the speed, a test write, the verify and the volume label.
class BurnDialog : public QDialog {
    Q_OBJECT
public:
    using Scan = std::function<QList<disc::DriveInfo>()>;
    BurnDialog(QWidget *parent, QList<disc::DriveInfo> drives, const QString &label, Scan rescan);

    // Empty when cancelled.
    static std::optional<BurnChoice> ask(QWidget *parent, const QList<disc::DriveInfo> &drives, const QString &label,
                                         Scan rescan);

    void accept() override;
    BurnChoice choice() const;

    // "stdio:/tmp/disc.iso — CD-R, чистый, свободно 703 МБ"
    static QString driveText(const disc::DriveInfo &drive);

private:
    void fillDrives();
    void driveChosen();

    QList<disc::DriveInfo> m_drives;
    Scan m_rescan;
    QComboBox *m_drive;
    QComboBox *m_speed;
    QCheckBox *m_simulate;
    QCheckBox *m_verify;
    QLineEdit *m_label;
};

// Test seam: the next ask answers this without showing the dialog.
namespace BurnDialogs {
void setNextChoice(std::optional<BurnChoice> answer);
void reset();
} // namespace BurnDialogs

} // namespace quenlo

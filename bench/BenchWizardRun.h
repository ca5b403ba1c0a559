#pragma once

#include "BenchRun.h"

#include <kantrel/kantrel.h>

// The wizard through the library's entry function, in a host that loaded it as hosts do. Its
// window's view is found when it shows; message boxes are answered "Yes", the print dialog
// prints to this run's PDF file.
class BenchWizardRun : public BenchRun
{
    Q_OBJECT

public:
    BenchWizardRun(OploAppData* record, int changes, const QString& workFolder);
    bool exec() override;
    int result() const { return m_nResult; }
    // The files of the run folder the pages read, as they were at the end of the run (with the
    // customer details entered).
    QJsonObject runFiles() const { return m_runFiles; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void print() override;
    void finish() override;
    void firstPageShown() override;

private:
    void captureRunFiles();

    OploAppData* m_pRecord = nullptr;
    int m_nResult = -1;
    QJsonObject m_runFiles;
};

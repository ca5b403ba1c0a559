#pragma once

#include "BenchRun.h"

#include <QEventLoop>

// A plain dialog holding nothing but a web view, loading the same sample pages from the same
// folder and following the same links; it prints through the page's own PDF output.
class BenchBareRun : public BenchRun
{
    Q_OBJECT

public:
    // runFiles: the wizard's run folder, recreated so that the pages read the same files.
    // deferring: the view's page refuses and repeats each navigation as the wizard's does.
    BenchBareRun(const QString& webdepot, const QSize& size, const QJsonObject& runFiles, bool deferring,
                 int changes, const QString& workFolder);
    bool exec() override;

protected:
    void print() override;
    void finish() override;

private:
    QString m_szWebdepot;
    QSize m_size;
    QJsonObject m_runFiles;
    bool m_bDeferring = false;
    QEventLoop m_loop;
};

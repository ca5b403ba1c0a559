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
    BenchBareRun(const QString& webdepot, const QSize& size, const QJsonObject& runFiles, int changes,
                 const QString& workFolder);
    bool exec() override;

protected:
    void print() override;
    void finish() override;

private:
    QString m_szWebdepot;
    QSize m_size;
    QJsonObject m_runFiles;
    QEventLoop m_loop;
};

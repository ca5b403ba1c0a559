#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

class CBERErrorRecord;

// Appends records to the per-user error-report log, one XML document that always ends with
// its closing root tag. Writers are serialised by one mutex in the process and a lock file
// beside the log between processes.
class CBERErrorLog : public QObject
{
    Q_OBJECT
public:
    enum Result { Written = 0, OpenFailed = 1, WriteFailed = 2 };

    CBERErrorLog() = delete;

    static QString LogLocation();
    static QString LogPath();
    static int Log(CBERErrorRecord& record);

    static QMutex m_fileMutex;
    static QString m_szBERLogLocation;
};

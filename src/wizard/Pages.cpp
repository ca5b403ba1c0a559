#include "wizard/Pages.h"

#include "data/KTConstants.h"

#include <QRegularExpression>
#include <QUrl>

QStringList Pages::GetPagesIn(const QString& text, const QString& pattern)
{
    QStringList pages;
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return pages;
    qsizetype position = 0;
    while (position <= text.size()) {
        const QRegularExpressionMatch match = expression.match(text, position);
        if (!match.hasMatch())
            break;
        QString page = match.captured(1);
        if (page.startsWith(QLatin1Char('\\')))
            page.remove(0, 1);
        pages.append(page);
        // An empty match would never advance.
        position = match.capturedEnd(0) > position ? match.capturedEnd(0) : position + 1;
    }
    return pages;
}

QString Pages::FindHTMLPage(QString url)
{
    static const QString* const knownPages[] = {
        &BeginRegPage, &BeginVoluntaryPage, &CountryPage, &UserInfoPage, &ConfirmInfoPage,
        &KTRegConfirmed, &EndingPage, &SavedInfoPage, &ConnectPage, &PlaceHolderPage,
        &QuitPage, &PrintPage, &RunNowPage, &CancelPage, &CancelWithoutAskingPage,
        &BackPage, &SendEmailPage, &PrintRequestFormPage, &KTProcessingError, &KTTimeout,
    };
    for (const QString* page : knownPages) {
        if (url.contains(*page, Qt::CaseInsensitive))
            return *page;
    }
    return url;
}

QString Pages::GetTargetPage(const QString& url)
{
    const QStringList pages = GetPagesIn(url, kPageNamePattern);
    for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
        if (it->compare(PlaceHolderPage, Qt::CaseInsensitive) != 0)
            return *it;
    }
    return QString();
}

QString Pages::LocalPageURL(const QString& fullPath, const QString& key, const QString& value)
{
    QUrl url = QUrl::fromLocalFile(fullPath);
    url.setQuery(key + QLatin1Char('=') + value, QUrl::TolerantMode);
    return url.toString(QUrl::FullyEncoded);
}

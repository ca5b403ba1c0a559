/*
 * Resolves a help link to a local page and shows it in a window with its own browser. The link's
 * query names the target file and the window size. The address is resolved first, so a refused
 * link creates no window.
 */
#include "platform/CHelpDialog.h"

#include "data/KTConstants.h"
#include "platform/CWebEngineBrowserWidget.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

int sizeItem(const QUrlQuery& query, const QString& key, int fallback)
{
    bool ok = false;
    const int value = query.queryItemValue(key).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

CHelpDialog::CHelpDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint)
{
    // Closing deletes the dialog, so it must live on the heap and callers must not keep a bare
    // pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* browser = new CWebEngineBrowserWidget(this, false);
    layout->addWidget(browser);
    m_browser = browser;
    setWindowTitle(QCoreApplication::translate("QObject", "Help", "IDS_Help"));
}

QUrl CHelpDialog::helpPageAddress(const QUrl& helpLink)
{
    const QUrlQuery query(helpLink);
    const QString target = query.queryItemValue(KTHelpTargetKey, QUrl::FullyDecoded);
    const QString folder = QString(WebdepotFolder).remove(QLatin1Char('/'));
    const QFileInfo linkFile(helpLink.path(QUrl::FullyDecoded));
    // The target was decoded first, so an encoded slash is caught too: "a.htm" passes, "../a.htm"
    // and "..%2Fa.htm" do not.
    const bool plainName = !target.isEmpty() && !target.contains(QLatin1Char('/'))
                           && !target.contains(QLatin1Char('\\')) && target != QLatin1String(".")
                           && target != QLatin1String("..");
    if (!helpLink.isLocalFile() || !plainName || linkFile.dir().dirName() != folder) {
        platformLog(QStringLiteral("Help page refused: %1").arg(logAddress(helpLink)));
        return {};
    }
    QString path = helpLink.path(QUrl::FullyDecoded);
    path.replace(KTHelpPage, target);
    // The replacement touches every match in the path, folder names included; a result in another
    // folder is refused here.
    if (QFileInfo(path).dir() != linkFile.dir()) {
        platformLog(QStringLiteral("Help page refused: %1").arg(logAddress(helpLink)));
        return {};
    }
    QUrl address = QUrl::fromLocalFile(path);
    QUrlQuery pageQuery;
    // The value stays encoded, so that an escaped "&" in it cannot split the new query.
    pageQuery.addQueryItem(KTTempPathKey, query.queryItemValue(KTTempPathKey, QUrl::FullyEncoded));
    address.setQuery(pageQuery);
    return address;
}

CHelpDialog* CHelpDialog::open(QWidget* parent, const QUrl& helpLink)
{
    const QUrl address = helpPageAddress(helpLink);
    if (address.isEmpty())
        return nullptr;
    const QUrlQuery query(helpLink);
    auto* dialog = new CHelpDialog(parent);
    dialog->resize(sizeItem(query, KTHelpDialogWidthKey, 500), sizeItem(query, KTHelpDialogHeightKey, 300));
    dialog->m_browser->navigate(address.toString(QUrl::FullyEncoded));
    dialog->show();
    return dialog;
}

#pragma once

#include "platform/IContentController.h"

#include <QJsonArray>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class CBrowserPage;

// The content object on one document of a web engine page. Operations run in the scripts' world
// (ScriptWorld.h) with their arguments as JSON. Once the page shows another document, gets read as
// empty and sets change nothing.
//
// Each script call costs a round trip to the renderer, so while a Batch is open (one browser
// event handed to the wizard) reads by name are answered from one snapshot of the document's
// named elements, and sets are queued. The snapshot is the one the page sent with the navigation
// being decided (CBrowserPage::takeDecisionSnapshot), or else one taken at the first such read.
// Whatever cannot be answered from the snapshot first sends the queued sets; a set drops the
// snapshot, so a get after a set still reads the page. The end of the batch sends what is queued
// and forgets every snapshot. Without a batch every operation is one call, as it happens.
class CWebEngineContentController : public IContentController
{
public:
    // A new object on the page's current main-frame document; never null.
    static CWebEngineContentController* attach(CBrowserPage* page);
    ~CWebEngineContentController() override;

    QString getTextValue(const QString& form, const QString& name, long idx) override;
    void setTextValue(const QString& form, const QString& name, const QString& value, long idx) override;
    QString getSelectValue(const QString& form, const QString& name, QString& text, long* index) override;
    void setSelectValue(const QString& form, const QString& name, const QString& value, long idx) override;
    QString getMultiChoices(const QString& form, const QString& name, long idx) override;
    void setMultiChoices(const QString& form, const QString& name, const QString& values, long idx) override;
    QString getDivContent(QString id, long idx) override;
    void setDivContent(const QString& id, const QString& html, long idx) override;
    void setAnchorHref(const QString& form, const QString& name, const QString& href) override;
    void setAnchorContent(const QString& form, const QString& name, const QString& html) override;
    void setStyle(const QString& form, const QString& id, const QString& css) override;
    void getPageTitle(QString& title) override;
    bool findElementbyName(const QString& name) override;
    bool submitForm(const QString& name) override;
    IContentController* getFrameContent(const QString& name) override;
    QString getPageSource() override;

    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
    // Sends the queued sets of every content object now.
    static void flushAll();

private:
    struct Snapshot;

    CWebEngineContentController(CBrowserPage* page, const QString& token, const QStringList& framePath);

    // The answer of op, sent after the queued sets in one call; empty when the page did not
    // answer or the document is gone.
    QVariantMap call(const QString& op, const QJsonArray& args);
    void set(const QString& op, const QJsonArray& args);
    // Null outside a batch.
    const Snapshot* snapshot();
    void flush();
    QVariantMap send(const QJsonArray& calls);
    static void flushOthers(const CWebEngineContentController* except);
    static void dropSnapshots();

    QPointer<CBrowserPage> m_page;
    QString m_token;
    QStringList m_framePath;
    QJsonArray m_pending;
    std::unique_ptr<Snapshot> m_snapshot;
    // False once the page may show another document than the one this object was made for.
    std::shared_ptr<bool> m_sameDocument;
    QList<QMetaObject::Connection> m_watches;
};

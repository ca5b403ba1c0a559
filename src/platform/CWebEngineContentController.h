#pragma once

#include "platform/IContentController.h"

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class CBrowserPage;
class DocumentModel;

// The content object on one document of a web engine page. Reads by name are answered from the
// library's copy of the document (CBrowserPage::model): the fields the document sent with the
// navigation being decided, at its load end or at the user's last change, with the library's own
// changes applied. Where the page may have changed since it last told the library (a queued
// decision, a task, no batch), the main document is asked once first. Sets change the copy at once
// and reach the page in order, without waiting: while a Batch is open (one browser event handed to
// the wizard) at its end, else at once. Once the page shows another document, gets read as empty
// and sets change nothing.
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
    CWebEngineContentController(CBrowserPage* page, const QString& document, const QString& frameKey);

    // The copy to answer from; null when the document is gone or told nothing.
    DocumentModel* readable();
    // The answer of op, run on the page after the sets before it; empty where the page cannot be
    // asked or the document is gone.
    QVariantMap call(const QString& op, const QJsonArray& args);
    void set(const QString& op, const QJsonArray& args);

    QPointer<CBrowserPage> m_page;
    QString m_document;
    QString m_frameKey;
};
